/*
 * Places, scales and animates the ring, then starts two timers through m_tasks, one for the
 * callback and one for hiding. A new Play cancels the pending hide but leaves earlier callback
 * timers running, and they read m_callback at the moment they fire.
 */
#include "ui/story/StoryTermScanEffect.h"

#include "platform/prefab/ViewBinder.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Animator.h"
#include "services/PlayerSettings.h"

namespace fog {

void StoryTermScanEffect::Awake() {
    ViewBinder bind(GetNode());
    m_animator = bind.Field<Animator>("m_animator");
    m_effectObj = bind.FieldNode("m_effectObj");
    if (m_animator)
        m_animator->StopPlayback();
    if (m_effectObj)
        m_effectObj->SetActive(false);
}

bool StoryTermScanEffect::IsShowing() const {
    return m_effectObj && m_effectObj->ActiveSelf();
}

void StoryTermScanEffect::Play(float lines, Vector2 position, std::function<void()> callback) {
    // With Plays at 0 s and 1.0 s, the first hide would cut the second ring off at 1.2 s;
    // cancelling it moves the hide to 2.2 s.
    if (m_finishTween != 0) {
        m_tasks.Cancel(m_finishTween);
        m_finishTween = 0;
    }
    m_callback = std::move(callback);
    if (m_effectObj)
        m_effectObj->SetActive(true);
    Rect().SetLocalScale(lines);
    Rect().SetLocalPosition({position.x, position.y, 0.0f});
    // Under reduced motion the ring does not grow: it is a plain highlight that fades.
    if (m_animator) {
        // An animator without the still state falls back to "Wait" even under reduced motion.
        const bool still = PlayerSettings::Instance().Get().reducedMotion &&
                           m_animator->HasState(kStillState, Animator::kBaseLayer);
        m_animator->Play(still ? kStillState : "Wait", Animator::kBaseLayer);
    }
    // The callback read when the call fires is the latest Play's.
    m_tasks.After(kCallbackDelay, [this] {
        // The local copy keeps the running function alive if it calls Play and so replaces
        // m_callback.
        if (auto callback = m_callback)
            callback();
    });
    m_finishTween = m_tasks.After(kHideDelay, [this] {
        m_finishTween = 0;
        if (m_effectObj)
            m_effectObj->SetActive(false);
    });
}

void StoryTermScanEffect::PlayFullScreen(std::function<void()> callback) {
    Play(kFullScreenScale, kFullScreenPosition, std::move(callback));
}

}  // namespace fog
