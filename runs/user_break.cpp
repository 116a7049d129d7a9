// Asking the host whether the user stopped the run.
#include "runs/user_break.h"

#include "ed/editor.h"

namespace ozkpro {

UserBreakCheck::UserBreakCheck() : m_askedAt(std::chrono::steady_clock::now()) {}

void UserBreakCheck::beforeEntity()
{
    const auto now = std::chrono::steady_clock::now();
    if (++m_sinceAsked < kEntities && now - m_askedAt < kInterval)
        return;
    m_sinceAsked = 0;
    m_askedAt = now;
    if (acedUsrBrk() != 0)
        throw RunInterrupted{};
}

}  // namespace ozkpro
