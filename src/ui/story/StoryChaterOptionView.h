#pragma once

#include "core/GameEnums.h"
#include "platform/scene/Component.h"
#include "ui/story/StoryTasks.h"

namespace fog {

class Button;
class Image;

// One chapter type on the chapter list: its cover, a "new" dot and, when every article of the
// type is still locked, a lock that shakes when tapped. Types 4 and 5 open even then.
class StoryChaterOptionView : public Component {
public:
    static constexpr float kShakeTime = 0.8f;
    static constexpr float kShakeStrength = 60.0f;
    static constexpr int kShakeVibrato = 10;
    static constexpr float kShakeRandomness = 0.0f;
    static constexpr float kShakeGuard = 1.0f;

    void Awake() override;
    void UpdateView();
    void OnClick();

    ChapterType ChaterType = ChapterType::CHAPTER_INVALID;
    bool IsLocked() const { return m_bLock; }
    bool IsShaking() const { return m_bShake; }
    Image* LockImage() const { return m_lockImage; }

private:
    bool OpensWhileLocked() const;

    Image* m_cover = nullptr;
    Image* m_updateIndictor = nullptr;
    Image* m_lockImage = nullptr;
    Button* button = nullptr;
    bool m_bLock = false;
    bool m_bShake = false;
    StoryTasks m_tasks;
};

}  // namespace fog
