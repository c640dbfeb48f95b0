#pragma once

#include <functional>

#include "platform/base/Timers.h"
#include "platform/math/Geometry.h"
#include "platform/scene/Component.h"
#include "ui/story/StoryTasks.h"

namespace fog {

class Animator;
class Node;

// The scan ripple: a ring that marks where a scan happens. 0.8 s after every Play it runs the
// callback of the latest Play (that is when the scan takes effect); 1.2 s after the latest
// Play it hides. Both on real time.
class StoryTermScanEffect : public Component {
public:
    static constexpr float kCallbackDelay = 0.8f;
    static constexpr float kHideDelay = 1.2f;
    static constexpr float kFullScreenScale = 22.0f;
    static constexpr Vector2 kFullScreenPosition{0.0f, -140.0f};
    static constexpr const char* kStillState = "Still";

    void Awake() override;

    // `position` in the reader's local coordinates; the ring is scaled by `lines`.
    void Play(float lines, Vector2 position, std::function<void()> callback);
    void PlayFullScreen(std::function<void()> callback);
    bool IsShowing() const;

private:
    Animator* m_animator = nullptr;
    Node* m_effectObj = nullptr;
    Timers::TimerId m_finishTween = 0;
    std::function<void()> m_callback;
    StoryTasks m_tasks;
};

}  // namespace fog
