/*
 * Wraps delayed callbacks so that each holds its own share of m_alive, which therefore stays
 * readable after the owner is destroyed.
 */
#include "ui/story/StoryTasks.h"

#include <algorithm>

#include "platform/runtime/App.h"

namespace fog {

StoryTasks::~StoryTasks() {
    CancelAll();
    *m_alive = false;
}

Timers::TimerId StoryTasks::After(double seconds, std::function<void()> fn, TimeKind kind) {
    // The id exists only once Timers::After returns, so the callback captures a shared slot that
    // is filled afterwards.
    auto id = std::make_shared<Timers::TimerId>(0);
    *id = Timers::After(
        seconds,
        [this, alive = m_alive, id, fn = std::move(fn)] {
            if (!*alive)
                return;
            // The id leaves the list before fn runs, so fn can start or cancel timers while
            // m_timers holds just the pending ones.
            std::erase(m_timers, *id);
            fn();
        },
        kind);
    m_timers.push_back(*id);
    return *id;
}

void StoryTasks::Cancel(Timers::TimerId id) {
    Timers::Cancel(id);
    std::erase(m_timers, id);
}

void StoryTasks::AtEndOfFrame(std::function<void()> fn) {
    App::AtEndOfFrame(Guard(std::move(fn)));
}

std::function<void()> StoryTasks::Guard(std::function<void()> fn) const {
    return [alive = m_alive, fn = std::move(fn)] {
        if (*alive && fn)
            fn();
    };
}

void StoryTasks::CancelAll() {
    for (Timers::TimerId id : m_timers)
        Timers::Cancel(id);
    m_timers.clear();
}

}  // namespace fog
