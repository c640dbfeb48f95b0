/*
 * Shows one chapter type as a card and opens its sections when tapped. Awake takes the type, words
 * and picture from the instance's bound values and connects the button. UpdateView then asks the
 * story manager for the unread and lock states and stores the lock in m_bLock. OnClick relies on
 * that stored value, which is false until the first refresh.
 */
#include "ui/story/StoryChaterOptionView.h"

#include "platform/motion/NodeTweens.h"
#include "platform/prefab/ViewBinder.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Material.h"
#include "platform/widgets/Text.h"
#include "rules/GameplayManager.h"
#include "rules/StoryStateManager.h"
#include "services/PlayerSettings.h"
#include "ui/story/StoryInterface.h"

namespace fog {

void StoryChaterOptionView::Awake() {
    ViewBinder bind(GetNode());
    ChaterType = static_cast<ChapterType>(bind.Int("ChaterType", 0));
    m_cover = bind.Field<Image>("m_cover");
    m_updateIndictor = bind.Field<Image>("m_updateIndictor");
    // The lock is bound only when the instance lists that field; otherwise it stays null, and the
    // code that uses it checks for that.
    const auto* fields = GetNode().GetComponent<ViewFields>();
    if (fields && fields->fields.count("m_lockImage"))
        m_lockImage = bind.Field<Image>("m_lockImage");
    // The card's words and picture are the instance's own values.
    if (auto* heading = bind.Field<Text>("m_heading"))
        heading->SetText(bind.String("Heading"));
    if (auto* caption = bind.Field<Text>("m_caption"))
        caption->SetText(bind.String("Caption"));
    if (m_cover)
        m_cover->SetSprite(bind.String("Cover"));
    button = GetNode().GetComponent<Button>();
    if (button)
        button->OnClick().Add([this] { OnClick(); });
}

bool StoryChaterOptionView::OpensWhileLocked() const {
    return ChaterType == ChapterType::CHAPTER_EVERYONE ||
           ChaterType == ChapterType::CHAPTER_NSECRET;
}

void StoryChaterOptionView::UpdateView() {
    const StoryStateManager& story = *GameplayManager::Instance()->StoryMgr;
    const int type = static_cast<int>(ChaterType);
    if (m_updateIndictor)
        m_updateIndictor->SetEnabled(story.IsChapterUnread(type));
    m_bLock = story.IsChapterTypeLock(type);
    if (m_lockImage)
        m_lockImage->SetEnabled(m_bLock);
    // These types keep a coloured cover and an enabled button even when locked. Other locked types
    // turn grey, but their button is not disabled here, so a tap can still reach OnClick and shake
    // the lock.
    if (OpensWhileLocked()) {
        if (button)
            button->SetInteractable(true);
        if (m_cover) {
            m_cover->SetMaterial(nullptr);
            m_cover->SetNativeSize();
        }
    } else if (m_cover) {
        // A type that refuses to open looks shut.
        m_cover->SetMaterial(m_bLock ? Material::Grey() : nullptr);
    }
}

void StoryChaterOptionView::OnClick() {
    if (!m_bLock || OpensWhileLocked()) {
        // The chapter is marked through ReadChapter before the section view is shown, even if no
        // StoryInterface is found above this node.
        GameplayManager::Instance()->StoryMgr->ReadChapter(static_cast<int>(ChaterType));
        if (auto* story = GetNode().GetComponentInParent<StoryInterface>())
            story->ShowSectionView(ChaterType);
        return;
    }
    // Under reduced motion the lock stays still.
    if (m_bShake || !m_lockImage || PlayerSettings::Instance().Get().reducedMotion)
        return;
    // Blocks a second shake while one is running.
    m_bShake = true;
    Node& lock = m_lockImage->GetNode();
    NodeTweens::ShakeRotation(lock, kShakeTime, kShakeStrength, kShakeVibrato, kShakeRandomness,
                              true);
    // The guard of 1.0 outlasts the 0.8 shake, so the rotation is zeroed after the tween has ended
    // and the next shake starts from an upright lock.
    m_tasks.After(kShakeGuard, [this] {
        m_lockImage->GetNode().Rect().SetLocalEulerAngles({0, 0, 0});
        m_bShake = false;
    });
}

}  // namespace fog
