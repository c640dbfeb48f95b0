// The reader's think tools: arming, the scans and what they find, collecting a scanned item
// and the tip think's reveal of a hidden clue.
#include <algorithm>

#include "platform/base/Random.h"
#include "platform/input/Input.h"
#include "platform/motion/NodeTweens.h"
#include "platform/pool/ViewPools.h"
#include "platform/runtime/App.h"
#include "platform/scene/Node.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Text.h"
#include "rules/GameplayManager.h"
#include "rules/ItemStateManager.h"
#include "rules/PlayerStateManager.h"
#include "services/PlayerSettings.h"
#include "ui/shell/UIRoot.h"
#include "ui/story/StoryArticleView.h"
#include "ui/story/StoryAudio.h"
#include "ui/story/StoryBigThink.h"
#include "ui/story/StoryLinkText.h"
#include "ui/story/StoryLinkUtilities.h"
#include "ui/story/StoryScannedItemEffect.h"
#include "ui/story/StorySmallThink.h"
#include "ui/story/StoryTermScanEffect.h"

namespace fog {

namespace {

// These two names go to StoryAudio::PlaySound: the first when a small or big think is used and
// when a reveal ends its scroll, the second when the reveal starts.
constexpr const char* kScanSound = "Ball-Explosion";
constexpr const char* kTipSound = "ThinkTipBtn";
constexpr float kRevealScroll = 2.0f;

// Dereferences the instance without a check, so a GameplayManager must exist before any handler
// below runs.
GameplayManager& Gameplay() {
    return *GameplayManager::Instance();
}

// A missing tool counts as recovering, which lets callers skip the null check.
bool Recovering(const StoryThinkTool* tool) {
    return !tool || tool->GetState() == StoryThinkTool::State::Recover;
}

// Leaves a recovering tool alone, so arming or disarming from here cannot cut its recovery short.
void SetUnlessRecovering(StoryThinkTool* tool, StoryThinkTool::State state) {
    if (!Recovering(tool))
        tool->SetState(state);
}

}  // namespace

// Works as a toggle: a tap on the armed tool disarms it and spends nothing. Otherwise it arms this
// tool and puts the big think on standby, so at most one is armed. m_opState records the choice
// for OnArticleClick, and the use is spent only when the article is tapped.
void StoryArticleView::OnSmallThinkBtnClick() {
    if (m_samllThink && m_samllThink->IsOn()) {
        m_samllThink->SetState(StoryThinkTool::State::Standby);
        m_opState = OperationState::Reading;
        return;
    }
    if (!Gameplay().PlayerMgr->IsSmallThinkOk())
        return;
    SetUnlessRecovering(m_samllThink, StoryThinkTool::State::On);
    SetUnlessRecovering(m_bigThink, StoryThinkTool::State::Standby);
    m_opState = OperationState::SmallThink;
}

void StoryArticleView::OnBigThinkBtnClick() {
    if (m_bigThink && m_bigThink->IsOn()) {
        m_bigThink->SetState(StoryThinkTool::State::Standby);
        m_opState = OperationState::Reading;
        return;
    }
    // Asked for on each arming tap, but not on the tap that disarms.
    RequestGuide(7);
    SetUnlessRecovering(m_samllThink, StoryThinkTool::State::Standby);
    SetUnlessRecovering(m_bigThink, StoryThinkTool::State::On);
    m_opState = OperationState::BigThink;
}

// The tip think has no armed state: the use is spent at once, and the reveal runs only if
// UseTipThink grants it.
void StoryArticleView::OnTipThinkBtnClick() {
    if (Gameplay().PlayerMgr->UseTipThink())
        FinHideItem();
}

void StoryArticleView::OnArticleClick() {
    switch (m_opState) {
        case OperationState::SmallThink:
            UseSmallThink(PointerWorld());
            break;
        case OperationState::BigThink:
            UseBigThink();
            break;
        case OperationState::Reading:
            break;
    }
}

Vector3 StoryArticleView::PointerWorld() const {
    App* app = App::Instance();
    // Without an App the result is the world origin.
    const Vector2 w = app ? app->Events().PixelToWorld(Input::PointerPosition()) : Vector2{};
    return {w.x, w.y, 0.0f};
}

void StoryArticleView::UseSmallThink(const Vector3& world) {
    // Disarming comes before the use is requested, so one arming gives one scan attempt, and the
    // next article tap does nothing even if the use is refused.
    SetUnlessRecovering(m_samllThink, StoryThinkTool::State::Standby);
    m_opState = OperationState::Reading;
    GameplayManager& gm = Gameplay();
    if (gm.PlayerMgr->UseSmallThink()) {
        const float lines = gm.GameplayConfig.ScanLines();
        if (m_scanEffect) {
            // The effect takes a point in this view's local space, while the link search below
            // takes the world point. The callback reads m_helpIntList when it runs, not when Play
            // is called, so the search must have filled the list by then.
            const Vector3 local = Rect().InverseTransformPoint(world);
            m_scanEffect->Play(lines, {local.x, local.y},
                               [this] { ScanItemsAndTerms(m_helpIntList); });
        }
        if (m_links) {
            // The radius grows with the configured line count: 3 lines give 3 * 21 = 63.
            StoryLinkUtilities::FindIntersectingStoryInCircle(
                *m_links, world, lines * kSmallThinkRadiusPerLine, m_helpIntList);
        }
    }
    // From here on the steps run whether or not the use was granted.
    StoryAudio::PlaySound(kScanSound);
    gm.PlayerMgr->SetUsedTinkCount(m_chapterId);
    UpdateTipThinkBtnState();
}

void StoryArticleView::UseBigThink() {
    SetUnlessRecovering(m_bigThink, StoryThinkTool::State::Standby);
    m_opState = OperationState::Reading;
    if (Gameplay().PlayerMgr->UseBigThink()) {
        // Searches the whole text rectangle instead of a circle, and fills the same shared list as
        // the small think. Here the list is ready before the effect starts.
        if (m_links)
            StoryLinkUtilities::FindIntersectingStoryInRect(*m_links, m_textRect, m_helpIntList);
        if (m_scanEffect)
            m_scanEffect->PlayFullScreen([this] { ScanItemsAndTerms(m_helpIntList); });
    }
    StoryAudio::PlaySound(kScanSound);
    UpdateTipThinkBtnState();
}

void StoryArticleView::ScanItemsAndTerms(const std::vector<int>& found) {
    if (!m_links)
        return;
    // Each scan's event refreshes the reader; the list is read once, as it was at the call.
    const std::vector<int> links = found;
    ItemStateManager& items = *Gameplay().ItemMgr;
    for (int index : links) {
        // Skips indices that no longer fit the link table, which may have changed between the
        // search and the end of the effect.
        if (index < 0 || index >= m_links->storyInfoCount)
            continue;
        // Copied, not referenced, so the id stays valid while the scan's event refreshes the
        // reader.
        const StoryLinkInfo link = m_links->storyInfo[index];
        // Only unlocked clues and terms react. The state is asked again for each index, so one
        // that has moved on since the search is passed over.
        if (link.TagType == StoryTagType::ITEM &&
            items.GetItemState(link.Id) == ItemAndTermState::UNLOCKED) {
            items.ScanItem(link.Id);
        } else if (link.TagType == StoryTagType::TERM &&
                   items.GetTermState(link.Id) == ItemAndTermState::UNLOCKED) {
            // The flash is built from the link's present layout before ScanTerm raises its event.
            CreateTermScannedEffect(index);
            items.ScanTerm(link.Id);
        }
    }
}

void StoryArticleView::CreateTermScannedEffect(int linkIndex) {
    // The flash only grows and fades; under reduced motion the term's new ink is enough.
    if (PlayerSettings::Instance().Get().reducedMotion)
        return;
    const StoryLinkInfo& link = m_links->storyInfo[linkIndex];
    std::vector<StoryLinkSegment> segments;
    link.GetSegments(segments);
    // Each segment gets its own pooled node, so a link split into 3 segments shows 3 flashes, each
    // with its own text, width and centre.
    for (const StoryLinkSegment& seg : segments) {
        Node* node = ViewPools::Spawn(kPool, kTermFlash);
        Text* text = node ? node->GetComponent<Text>() : nullptr;
        if (!text)
            continue;
        text->SetText(link.GetText(seg.start, seg.end));
        node->Rect().SetSizeWithCurrentAnchors(Axis::Horizontal,
                                               link.GetLength(seg.start, seg.end));
        node->Rect().SetLocalPosition(link.GetCenterPos(seg.start, seg.end));
        // A reused node still has the scale of 1.2 and alpha of 0 its last flash ended with, so
        // both are reset before the tweens start.
        node->Rect().SetLocalScale(1.0f);
        text->SetAlpha(1.0f);
        NodeTweens::Scale(*node, 1.2f, 0.5f);
        // The fade lasts 1.0 against 0.5 for the growth, so the node goes back to the pool only
        // after both have ended.
        NodeTweens::Fade(*text, 0.0f, 1.0f).OnComplete([node] { ViewPools::Despawn(kPool, node); });
    }
}

void StoryArticleView::OnItemScannedEffectBtnClick(int itemId) {
    float flight = 0.0f;
    // Runs backwards because erasing shifts the later entries down. An item may have several
    // markers; all of them explode, and the longest flight counts: 0.4 and 0.7 give 0.7.
    for (int i = static_cast<int>(m_avtiveScannedItemEffect.size()) - 1; i >= 0; --i) {
        StoryScannedItemEffect* marker = m_avtiveScannedItemEffect[i];
        if (marker->ItemId() != itemId)
            continue;
        flight = std::max(flight, marker->Explode());
        m_avtiveScannedItemEffect.erase(m_avtiveScannedItemEffect.begin() + i);
    }
    // The player waits for the clue to reach the notebook before tapping on.
    if (flight > 0.0f && UIRoot::Instance()) {
        UIRoot::Instance()->ShowHideMask(true);
        m_tasks.After(flight, [] {
            if (UIRoot::Instance())
                UIRoot::Instance()->ShowHideMask(false);
        });
    }
    // Collected at once, not after the flight, and even when no marker matched the id.
    Gameplay().ItemMgr->CollectItem(itemId);
}

void StoryArticleView::FinHideItem() {
    GameplayManager& gm = Gameplay();
    const int id = gm.GetHideItemIdByChapterId(m_chapterId);
    // An id of 0 means there is no hidden clue to reveal in this chapter.
    if (id == 0)
        return;
    // The link index is fixed before the scroll and captured for the scan at its end. Without a
    // link or scroll content nothing starts, so the mask is never raised.
    const int index = FirstLinkOf(id);
    if (index < 0 || !m_scrollRect || !m_scrollRect->Content())
        return;
    StoryAudio::PlaySound(kTipSound);
    Node& content = *m_scrollRect->Content();
    const float y = ContentYOfClue(id);
    const float h = m_scrollRect->Viewport()->Rect().Height();
    // Shifts the stopping point by up to about 300 either way, so the clue's position in the view
    // varies.
    const int r = Random::Range(-kHintSpread, kHintSpread - 1);
    // Kept within the scrollable range so the elastic ends do not pull it back.
    const float maxOffset = std::max(0.0f, content.Rect().Height() - h);
    // y is negative below the content's top, so -(y + r) is a depth, and taking off half the
    // viewport centres it. With y = -2000, r = 100 and h = 800 the target is 1900 - 400 = 1500. A
    // clue near the top gives a negative value and stops at 0.
    const float target = std::clamp(-(y + r) - h / 2.0f, 0.0f, maxOffset);
    if (UIRoot::Instance())
        UIRoot::Instance()->ShowHideMask(true);
    // Ends any leftover scrolling that would compete with the tween for the content's position.
    m_scrollRect->StopMovement();
    NodeTweens::MoveAnchored(content, {content.Rect().AnchoredPosition().x, target}, kRevealScroll)
        .OnComplete(m_tasks.Guard([this, index] {
            // Passes a list holding just this link, so other clues on the page stay unscanned.
            if (m_scanEffect)
                m_scanEffect->PlayFullScreen([this, index] { ScanItemsAndTerms({index}); });
            StoryAudio::PlaySound(kScanSound);
            if (UIRoot::Instance())
                UIRoot::Instance()->ShowHideMask(false);
        }));
}

}  // namespace fog
