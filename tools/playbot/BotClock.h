#pragma once

// BotClock: keeps the bot from running ahead of the story. The text player's commands take
// no time and the plan's waits are cut to the last thing each brought; the bot's taps take
// time of their own. A wait cut short on its own terms can end before something the
// transcript shows in it is due: a conversation that starts a minute after the last one
// ended, when that ending came late in an earlier, cut wait. So a wait lasts until the
// transcript's clock reaches its last event, on the bot's clock shifted by the most the bot
// has ever lagged behind the transcript: every line the transcript shows by then has been
// sent, however late the deed that caused it.
#include "BotPlan.h"

namespace fog {

class BotClock {
public:
    // Play begins (or resumes after a restart) with `step` at `now`, the bot's own seconds
    // of game time: the transcript's clock is set against the bot's there.
    void Begin(const BotStep& step, double now);
    // A step begins at `now`; the bot may have fallen further behind.
    void Step(const BotStep& step, double now);
    // How long the wait step begun at `now` lasts.
    double WaitSeconds(const BotStep& wait, double now) const;
    // How far the bot's clock runs behind the transcript's, at most so far.
    double Lag() const { return m_lag; }

private:
    double m_lag = 0;
};

}  // namespace fog
