#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/base/Timers.h"

namespace fog {

// The delayed calls and end-of-frame steps one story view starts. Each runs only while its
// owner lives; the owner's destruction cancels the pending timers and turns the rest into
// no-ops, so no callback outlives the view it points into.
class StoryTasks {
public:
    StoryTasks() = default;
    ~StoryTasks();
    StoryTasks(const StoryTasks&) = delete;
    StoryTasks& operator=(const StoryTasks&) = delete;

    Timers::TimerId After(double seconds, std::function<void()> fn,
                          TimeKind kind = TimeKind::Unscaled);
    void Cancel(Timers::TimerId id);
    // Runs `fn` after the current frame has been drawn.
    void AtEndOfFrame(std::function<void()> fn);
    // `fn` wrapped so that it does nothing once the owner is gone (tween callbacks).
    std::function<void()> Guard(std::function<void()> fn) const;
    void CancelAll();

private:
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::vector<Timers::TimerId> m_timers;
};

}  // namespace fog
