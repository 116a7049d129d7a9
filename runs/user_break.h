// The user's request to stop a run (Esc, Ctrl+C), asked of the host while the loops work.
#pragma once

#include <chrono>

namespace ozkpro {

// Thrown out of a loop the user stopped; the run ends as a run that cannot go on ends.
struct RunInterrupted {};

// Asks the host for a user break (acedUsrBrk) at least every kEntities entities and every kInterval
// of the loop, so a long run stops soon after Esc and the host's window stays alive meanwhile.
class UserBreakCheck {
public:
    static constexpr int kEntities = 1000;
    static constexpr std::chrono::milliseconds kInterval{100};

    UserBreakCheck();
    // Before each entity: throws RunInterrupted when the user has asked the run to stop.
    void beforeEntity();

private:
    int m_sinceAsked = 0;
    std::chrono::steady_clock::time_point m_askedAt;
};

}  // namespace ozkpro
