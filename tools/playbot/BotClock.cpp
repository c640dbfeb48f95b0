/*
 * Begin sets the lag outright, even negative; Step only raises it, and WaitSeconds shifts a wait's
 * end by it.
 */
#include "BotClock.h"

#include <algorithm>

namespace fog {

void BotClock::Begin(const BotStep& step, double now) {
    m_lag = now - step.at;
}

void BotClock::Step(const BotStep& step, double now) {
    m_lag = std::max(m_lag, now - step.at);
}

double BotClock::WaitSeconds(const BotStep& wait, double now) const {
    return std::max(0.0, wait.at + wait.seconds + m_lag - now);
}

}  // namespace fog
