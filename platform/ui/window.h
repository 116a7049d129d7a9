// Windows and the progress bar control: the parts of the dialog framework a conversion loop talks to.
#pragma once

#include <cstdint>

#include "ui/win_types.h"

class CWnd {
public:
    virtual ~CWnd() = default;
    // Delivers a message synchronously and returns the window's answer.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) { return windowProc(message, wParam, lParam); }
    virtual BOOL DestroyWindow();
    bool isWindow() const { return m_created; }

protected:
    virtual LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam);
    bool m_created = false;
};

// A progress bar: a range and a position inside it.
class CProgressCtrl : public CWnd {
public:
    CProgressCtrl() { m_created = true; }
    int lower() const { return m_lower; }
    int upper() const { return m_upper; }
    int pos() const { return m_pos; }
    void SetRange(short lower, short upper)
    {
        SendMessage(PBM_SETRANGE, 0, MAKELPARAM_LOW_HIGH(static_cast<std::uint16_t>(lower), static_cast<std::uint16_t>(upper)));
    }
    void SetRange32(int lower, int upper) { SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(lower), upper); }
    void GetRange(int& lower, int& upper)
    {
        PBRANGE r{};
        SendMessage(PBM_GETRANGE, 1, reinterpret_cast<LPARAM>(&r));
        lower = r.iLow;
        upper = r.iHigh;
    }
    int SetPos(int pos) { return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(pos))); }
    int GetPos() { return static_cast<int>(SendMessage(PBM_GETPOS)); }
    int OffsetPos(int delta) { return static_cast<int>(SendMessage(PBM_DELTAPOS, static_cast<WPARAM>(delta))); }
    int SetStep(int step) { return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(step))); }
    int StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT)); }

protected:
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int m_lower = 0, m_upper = 100, m_pos = 0, m_step = 10;
};
