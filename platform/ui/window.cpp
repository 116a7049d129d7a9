// Windows and the progress bar control.
#include "ui/window.h"

#include <algorithm>

BOOL CWnd::DestroyWindow()
{
    const bool was = m_created;
    m_created = false;
    return was ? 1 : 0;
}

LRESULT CWnd::windowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)message;
    (void)wParam;
    (void)lParam;
    // A window that does not handle a message answers 0, as the default window procedure does.
    return 0;
}

namespace {

// The previous range as PBM_SETRANGE answers it: minimum in the low word, maximum in the high word.
LRESULT packRange(int lower, int upper)
{
    return static_cast<LRESULT>(MAKELPARAM_LOW_HIGH(static_cast<std::uint16_t>(lower), static_cast<std::uint16_t>(upper)));
}

}  // namespace

LRESULT CProgressCtrl::windowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case PBM_SETRANGE: {
        // The two halves of lParam are unsigned 16-bit values.
        LRESULT previous = packRange(m_lower, m_upper);
        const auto bits = static_cast<std::uint32_t>(lParam);
        m_lower = static_cast<int>(bits & 0xFFFF);
        m_upper = static_cast<int>((bits >> 16) & 0xFFFF);
        m_pos = std::clamp(m_pos, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
        return previous;
    }
    case PBM_SETRANGE32: {
        LRESULT previous = packRange(m_lower, m_upper);
        m_lower = static_cast<int>(static_cast<std::intptr_t>(wParam));
        m_upper = static_cast<int>(lParam);
        m_pos = std::clamp(m_pos, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
        return previous;
    }
    case PBM_GETRANGE: {
        if (lParam) {
            auto* range = reinterpret_cast<PBRANGE*>(lParam);
            range->iLow = m_lower;
            range->iHigh = m_upper;
        }
        return wParam ? m_lower : m_upper;
    }
    case PBM_SETPOS: {
        const int previous = m_pos;
        m_pos = std::clamp(static_cast<int>(static_cast<std::intptr_t>(wParam)), std::min(m_lower, m_upper),
                           std::max(m_lower, m_upper));
        return previous;
    }
    case PBM_DELTAPOS: {
        const int previous = m_pos;
        m_pos = std::clamp(m_pos + static_cast<int>(static_cast<std::intptr_t>(wParam)), std::min(m_lower, m_upper),
                           std::max(m_lower, m_upper));
        return previous;
    }
    case PBM_SETSTEP: {
        const int previous = m_step;
        m_step = static_cast<int>(static_cast<std::intptr_t>(wParam));
        return previous;
    }
    case PBM_STEPIT: {
        // Past the end the bar starts over from the beginning.
        const int previous = m_pos;
        m_pos += m_step;
        if (m_pos > std::max(m_lower, m_upper))
            m_pos = std::min(m_lower, m_upper) + (m_pos - std::max(m_lower, m_upper));
        m_pos = std::clamp(m_pos, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
        return previous;
    }
    case PBM_GETPOS: return m_pos;
    default: return CWnd::windowProc(message, wParam, lParam);
    }
}
