/*
 * Shows one story article and lets the player find the items hidden in its text. Load stores or
 * drops the pending hint, fills the page and resets the music. At the end of the frame
 * UpdateItemAndTermShow reads the item states and lays pooled nodes over the links, and
 * FirstUpdate then scrolls to the wanted one. Scan and collect messages run the same refresh
 * again, while scrolling drives the music, the finish tip and some tutorial steps. Positions are
 * only meaningful after the text has been laid out, so work that measures links is put off to the
 * end of a frame or later.
 */
#include "ui/story/StoryArticleView.h"

#include <algorithm>

#include "content/ChapterDescManager.h"
#include "content/ContentText.h"
#include "content/StoryData.h"
#include "core/EventNames.h"
#include "platform/base/Logger.h"
#include "platform/base/Random.h"
#include "platform/motion/NodeTweens.h"
#include "platform/pool/ViewPools.h"
#include "platform/prefab/ViewBinder.h"
#include "platform/scene/Node.h"
#include "platform/tween/Tweens.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/ParticleSystem.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Scrollbar.h"
#include "platform/widgets/Text.h"
#include "rules/GameplayManager.h"
#include "rules/ItemStateManager.h"
#include "rules/PlayerStateManager.h"
#include "rules/StoryStateManager.h"
#include "services/PlayerSettings.h"
#include "ui/shell/CommonWindowMgr.h"
#include "ui/shell/UIRoot.h"
#include "ui/story/StoryAudio.h"
#include "ui/story/StoryBigThink.h"
#include "ui/story/StoryChapterNames.h"
#include "ui/story/StoryLinkText.h"
#include "ui/story/StoryScannedItemEffect.h"
#include "ui/story/StorySmallThink.h"
#include "ui/story/StoryTermScanEffect.h"
#include "ui/story/StoryTipsThink.h"

namespace fog {

namespace {

// Dereferences the instance without a check, so the gameplay manager must exist before anything
// here runs.
GameplayManager& Gm() {
    return *GameplayManager::Instance();
}

// A missing button is skipped. The handler is added to those already there, not put in their
// place.
void Connect(Button* button, std::function<void()> fn) {
    if (button)
        button->OnClick().Add(std::move(fn));
}

// A tool in Recover is left as it is, so losing focus or hiding the page does not cut its recovery
// short.
void ToStandby(StoryThinkTool* tool) {
    if (tool && tool->GetState() != StoryThinkTool::State::Recover)
        tool->SetState(StoryThinkTool::State::Standby);
}

void SetActive(Node* node, bool on) {
    if (node)
        node->SetActive(on);
}

// Writers part paragraphs with blank lines; on the page a paragraph ends with one line feed
// and the body's paragraph gap, so runs of blank lines become one break.
std::string Paragraphs(const std::string& text) {
    // `pending` counts the line feeds since the last character kept, and only zero or not zero
    // matters. For "a \r\n\r\n  b" the blank after a is trimmed, two feeds are counted, the indent
    // is dropped and one feed is written before b, giving "a\nb". Feeds at the very start or end
    // of the text write nothing.
    std::string out;
    out.reserve(text.size());
    std::size_t pending = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r')
            continue;
        if (c == '\n') {
            // Trims the end of the line just closed; a last line without a feed keeps its trailing
            // blanks.
            while (!out.empty() && (out.back() == ' ' || out.back() == '\t'))
                out.pop_back();
            ++pending;
            continue;
        }
        // The count is kept here, so a line holding only blanks still counts as an empty one.
        if (pending > 0 && (c == ' ' || c == '\t'))
            continue;
        if (pending > 0 && !out.empty())
            out += '\n';
        pending = 0;
        out += c;
    }
    return out;
}

}  // namespace

// The listeners and the counter sequence hold `this`, so both must be gone before the object is.
// The sequence is found by the target PlayClueTipsEffect gives it.
StoryArticleView::~StoryArticleView() {
    for (const auto& [name, id] : m_listeners)
        Messenger::RemoveListener(name, id);
    Tweens::Kill(this);
}

// Called by both Init and Load, whichever comes first; the flag makes later calls do nothing.
void StoryArticleView::Bind() {
    if (m_bound)
        return;
    m_bound = true;
    ViewBinder bind(GetNode());
    m_scanEffect = bind.Field<StoryTermScanEffect>("m_scanEffect");
    m_title = bind.Field<Text>("m_title");
    m_article = bind.Field<Text>("m_article");
    // The text and its link component are both looked up under the name m_article, so link
    // positions are in that text's own coordinates.
    m_links = bind.Field<StoryLinkText>("m_article");
    m_scrollRect = bind.Field<ScrollRect>("m_scrollRect");
    m_finishObj = bind.FieldNode("m_finishObj");
    m_finishDisableBtn = bind.Field<Button>("m_finishDisableBtn");
    m_finishBtn = bind.Field<Button>("m_finishBtn");
    m_finishImg = bind.Field<Image>("m_finishImg");
    m_samllThink = bind.Field<StorySmallThink>("m_samllThink");
    m_bigThink = bind.Field<StoryBigThink>("m_bigThink");
    m_hintFrame = bind.Field<Image>("m_hintFrame");
    m_itemCount = bind.Field<Text>("m_itemCount");
    m_clueTipObj = bind.FieldNode("m_clueTipObj");
    m_tipThinkObj = bind.FieldNode("m_tipThinkObj");
    m_tipThink = m_tipThinkObj ? m_tipThinkObj->GetComponentInChildren<StoryTipsThink>() : nullptr;
    m_scrollBar = bind.Field<Scrollbar>("m_scrollBar");
    m_finishBtnTips = bind.FieldNode("m_finishBtnTips");
    m_musicPoint = bind.FieldNode("m_musicPoint");
    m_cover = bind.Field<Image>("m_cover");
    m_meta = bind.Field<Text>("m_meta");
}

// Meant to run once: unlike Bind it has no guard, and a second run would add each handler and
// listener again.
void StoryArticleView::Init() {
    Bind();
    Connect(m_finishBtn, [this] { OnFinishBtnClick(); });
    Connect(m_finishDisableBtn, [this] { OnFinishBtnDisableClick(); });
    // A tool's disc around its ring presses like the ring itself.
    const std::pair<StoryThinkTool*, std::function<void()>> tools[] = {
        {m_samllThink, [this] { OnSmallThinkBtnClick(); }},
        {m_bigThink, [this] { OnBigThinkBtnClick(); }},
        {m_tipThink, [this] { OnTipThinkBtnClick(); }}};
    for (const auto& [tool, fn] : tools) {
        if (!tool)
            continue;
        Connect(tool->Btn(), fn);
        Connect(tool->BgBtn(), fn);
    }
    if (m_article)
        Connect(m_article->GetNode().GetComponent<Button>(), [this] { OnArticleClick(); });
    if (m_scrollRect)
        m_scrollRect->OnValueChanged().Add([this](Vector2) { OnVerticalValueChange(); });
    // One handler serves the three messages. It ignores the id, because the refresh reads all the
    // states anew.
    for (const char* name : {EventNames::MSG_ITEM_SCANNED, EventNames::MSG_ITEM_COLLECTED,
                             EventNames::MSG_TERM_SCANNED}) {
        m_listeners.emplace_back(
            name, Messenger::AddListener(name, [this](int id) { OnItemTermScanned(id); }));
    }
    // The designed sizes are kept unscaled and ApplyTextSize multiplies these, so changes do not
    // pile up: a size of 40 at scale 1.2 and then 1.5 becomes 60, not 72.
    if (m_title)
        m_titleSize = m_title->FontSize();
    if (m_article) {
        m_bodySize = m_article->FontSize();
        m_bodyLineSpacing = m_article->Settings().lineSpacing;
        m_bodyParagraphSpacing = m_article->Settings().paragraphSpacing;
    }
    m_listeners.emplace_back(
        EventNames::MSG_SETTINGS_CHANGED,
        Messenger::AddListener(EventNames::MSG_SETTINGS_CHANGED, [this](const std::string& key) {
            // The reading place is worth restoring only while the article is on screen.
            if (key == PlayerSettings::KeyTextSize)
                ApplyTextSize(IsShow);
        }));
}

// Finds the first character whose top lies at or below the viewport's upper edge. Content y falls
// down the page: scrolled by 500, the edge is at -500, so a character at -480 is passed over and
// one at -520 is returned. Gives -1 when there is none, as with an empty text.
int StoryArticleView::TopVisibleCharacter() const {
    if (!m_article || !m_scrollRect || !m_scrollRect->Content())
        return -1;
    const float top = -m_scrollRect->Content()->Rect().AnchoredPosition().y;
    const int count = m_article->CharacterCount();
    for (int i = 0; i < count; ++i) {
        if (ContentYOfCharacter(i) <= top)
            return i;
    }
    return -1;
}

// Goes through world space because the text and the scroll content have separate coordinates. It
// checks no pointers; callers must have the article, the scroll view and its content.
float StoryArticleView::ContentYOfCharacter(int index) const {
    const TextCharInfo c = m_article->LocalCharacter(index);
    const Vector3 world = m_article->Rect().TransformPoint({c.topLeftX, c.ascender, 0});
    return m_scrollRect->Content()->Rect().InverseTransformPoint(world).y;
}

// Changes the text scale and, with keepPlace, holds the character at the top edge where it was. An
// unchanged scale returns at once, so Load can call this at every opening.
void StoryArticleView::ApplyTextSize(bool keepPlace) {
    const float scale = PlayerSettings::Instance().TextScale();
    if (scale == m_textScale || !m_article)
        return;
    const int anchor = keepPlace ? TopVisibleCharacter() : -1;
    // The gap from the viewport's upper edge down to the anchor character, measured before the
    // sizes change. Scrolled by 500 with the character at -520, it is -500 + 520 = 20. If the
    // character then lands at -780, the content is set to -(-780 + 20) = 760, again 20 above it.
    const float offset = anchor >= 0 ? -m_scrollRect->Content()->Rect().AnchoredPosition().y -
                                           ContentYOfCharacter(anchor)
                                     : 0.0f;
    m_textScale = scale;
    if (m_title)
        m_title->SetFontSize(m_titleSize * scale);
    m_article->SetFontSize(m_bodySize * scale);
    m_article->SetLineSpacing(m_bodyLineSpacing * scale);
    m_article->SetParagraphSpacing(m_bodyParagraphSpacing * scale);
    if (anchor < 0)
        return;
    // The content takes its new height in this frame's layout pass; the place is found after it.
    m_tasks.AtEndOfFrame([this, anchor, offset] {
        // The article may have been hidden between the request and the end of the frame.
        if (!IsShow || !m_scrollRect || !m_scrollRect->Content())
            return;
        m_scrollRect->StopMovement();
        m_scrollRect->Content()->Rect().SetAnchoredY(-(ContentYOfCharacter(anchor) + offset));
        // The links have moved with the new size, so the nodes laid over them must be placed
        // again.
        UpdateItemAndTermShow();
    });
}

void StoryArticleView::TakeScrollRange() {
    // Measured when an article loads: while the story tab is parked its size is 0.
    if (!m_scrollRect)
        return;
    // Corners 0 and 2 are used as opposite corners, so their differences give the width and
    // height. Load must run this before the refresh that hands m_scrollRange to the markers.
    m_scrollRange = m_scrollRect->GetNode().Rect().WorldCorners();
    const float width = m_scrollRange[2].x - m_scrollRange[0].x;
    const float height = m_scrollRange[2].y - m_scrollRange[0].y;
    m_textRect = {kBigThinkCorner.x, kBigThinkCorner.y, width, height};
}

void StoryArticleView::UpdateView() {
    if (m_hintFrame)
        m_hintFrame->SetEnabled(false);
}

// Fades the music over 3 seconds and empties the page. Load does not reset the scroll position, so
// the zero set here is what makes the next article open at its top.
void StoryArticleView::Hide() {
    StorySubView::Hide();
    StopBgm(3.0f);
    ToStandby(m_samllThink);
    ToStandby(m_bigThink);
    if (m_scrollRect && m_scrollRect->Content()) {
        RectTransform& content = m_scrollRect->Content()->Rect();
        content.SetAnchoredPosition({0, 0});
        content.SetSizeDelta({0, 0});
    }
    if (m_article)
        m_article->SetText("");
}

// Returns to plain reading. With m_tempClueCount at 0, the next UpdateClueTipState shows its
// number without the change effect.
void StoryArticleView::OnFocusOff() {
    ToStandby(m_samllThink);
    ToStandby(m_bigThink);
    m_opState = OperationState::Reading;
    m_tempClueCount = 0;
}

void StoryArticleView::StopBgm(float delay) {
    if (StoryAudio::IsPlaying())
        StoryAudio::StopStoryMusic(delay);
}

// Opens an article; itemId 0 means no item to jump to. The order matters: old hints are settled
// before the new one is stored, and the texts are set before anything is measured.
void StoryArticleView::Load(int chapterId, int itemId, bool showHint) {
    Bind();
    GameplayManager& gm = Gm();
    SetActive(m_clueTipObj, false);
    // While this is set, scrolling does not start the music, so the jump to the item cannot set it
    // off by passing the music's position.
    m_bJumpToItem = itemId != 0;
    gm.StoryMgr->ReadArticle(chapterId);
    // Runs before the new hint is stored, to drop a spent one from an earlier opening. Left in
    // place, it would be taken below for a live hint.
    CheckScannedTerm();
    if (itemId != 0 && showHint) {
        gm.PlayerMgr->SetShowHintChapterId(chapterId);
        gm.PlayerMgr->SetShowHintItemId(itemId);
    }
    // A hint still stored for this chapter is shown even when the caller did not ask for one.
    m_showHint = gm.PlayerMgr->ShowHintChapterId() == chapterId ? true : showHint;
    m_chapterId = chapterId;
    m_showItemId = itemId;
    // Holds the music back until the end-of-frame refresh below has run.
    m_laidOut = false;
    TakeScrollRange();

    // If the chapter is unknown or its content cannot be read, this default value is used and the
    // rest of the page is still set up.
    StoryData data;
    if (const StoryBasicContent* info = gm.StoryMgr->GetBasicStoryInfo(chapterId)) {
        // Read as every content text is: a number no field can take refuses the text.
        if (auto read = ContentText::Load<StoryData>(StoryData::ContentPathOf(info->path)))
            data = std::move(*read);
        else
            Logger::Error("STORY", "Article {0} cannot be read", chapterId);
    }
    const int type = StoryData::GetChapterTypeID(chapterId);
    if (m_title)
        m_title->SetText(data.title);
    if (m_meta)
        m_meta->SetText(StoryChapterNames::Heading(type));
    if (m_cover)
        m_cover->SetSprite(StoryChapterNames::Picture(type));
    if (m_article) {
        m_article->SetText(Paragraphs(data.text));
        m_article->ForceLayout();
    }
    // A previous article's music still playing ends at once, as a new preparation would end it.
    if (StoryAudio::IsPlaying())
        StoryAudio::StopStoryMusic(0.0f);
    // If this stayed true from the previous article, the new article's music would never be
    // prepared.
    m_bgmPrepared = false;
    // An empty id keeps the music off, which covers a chapter without a description.
    m_bgmId.clear();
    if (const ChapterDes* desc = gm.ChapterDescMgr->GetChapterDesc(chapterId)) {
        // Turns a percentage into a scrollbar value: 40 becomes 0.4, and the music starts once the
        // scrollbar reads less than that.
        m_bgmPosition = desc->BGMPosition / 100.0f;
        m_bgmId = desc->BGMId;
        m_bgmLoopTime = desc->LoopTime;
    }
    ApplyTextSize(false);
    // Also clears the remembered clue count before the refresh below, so opening an article does
    // not play the counter effect.
    OnFocusOff();
    if (m_samllThink)
        m_samllThink->SetState(StoryThinkTool::State::Recover);
    if (m_bigThink)
        m_bigThink->SetState(StoryThinkTool::State::Recover);
    // FirstUpdate is queued from inside the first task so that it runs after the refresh, when the
    // finish controls have been switched and the links can be measured for the jump.
    m_tasks.AtEndOfFrame([this] {
        UpdateItemAndTermShow();
        m_laidOut = true;
        m_tasks.AtEndOfFrame([this] { FirstUpdate(); });
    });
    m_tasks.After(0.2, [this] { ItemCollectGuide(); });
}

// Scrolls to the hinted item or to the one asked for. The hinted item wins: its match ends the
// loop, replacing a move that an earlier link may have begun. Only this match can show the frame.
void StoryArticleView::FirstUpdate() {
    const int hintChapter = Gm().PlayerMgr->ShowHintChapterId();
    const int hintItem = Gm().PlayerMgr->ShowHintItemId();
    if (!m_links || (m_chapterId != hintChapter && m_showItemId == 0))
        return;
    for (int i = 0; i < m_links->storyInfoCount; ++i) {
        const StoryLinkInfo& link = m_links->storyInfo[i];
        if (link.Id == hintItem && hintItem != 0) {
            if (m_showHint)
                ShowHintFrame(i);
            MoveToTrem(link.Id, 0.2f);
            return;
        }
        if (link.Id == m_showItemId)
            MoveToTrem(link.Id, 0.2f);
    }
}

// Needs a laid-out text, hence the delay at both places that call it. The position stored here is
// what scrolling is compared with to open step 3.
void StoryArticleView::ItemCollectGuide() {
    RequestGuide(2, [this] { OnItemScannedEffectBtnClick(kGuideItemId); });
    m_guideTermInMiddle = GetTermPosInMiddle(kGuideTermId);
}

void StoryArticleView::CheckGuide() {
    m_tasks.After(0.2, [this] { ItemCollectGuide(); });
}

void StoryArticleView::OnItemTermScanned(int) {
    // A hidden page can skip this, since Load does both steps at the next opening.
    if (!IsShow)
        return;
    UpdateItemAndTermShow();
    CheckScannedTerm();
}

// The lists must be emptied with the despawning: a node returned to the pool may be handed out
// again elsewhere.
void StoryArticleView::ClearEffects() {
    for (StoryScannedItemEffect* marker : m_avtiveScannedItemEffect)
        ViewPools::Despawn(kPool, &marker->GetNode());
    for (Node* line : m_activeTermEffect)
        ViewPools::Despawn(kPool, line);
    m_avtiveScannedItemEffect.clear();
    m_activeTermEffect.clear();
}

// Rebuilds all that depends on item states instead of tracking changes, so it can be called after
// any of them. The forced layout must come before the links are measured.
void StoryArticleView::UpdateItemAndTermShow() {
    if (!m_article || !m_links)
        return;
    // Laid out again so that a term scanned since the last layout is drawn in bold.
    m_article->SetRichText(true);
    m_article->ForceLayout();
    ClearEffects();
    const ItemStateManager& items = *Gm().ItemMgr;
    std::vector<StoryLinkSegment> segments;
    for (int i = 0; i < m_links->storyInfoCount; ++i) {
        const StoryLinkInfo& link = m_links->storyInfo[i];
        if (link.Id < 1 || link.TagType != StoryTagType::ITEM)
            continue;
        const ItemAndTermState state = items.GetItemState(link.Id);
        // Items in other states get no node, so the text does not give them away. A scanned item
        // gets a pressable marker, a collected one a plain line.
        if (state != ItemAndTermState::SCANNED && state != ItemAndTermState::COLLECTED)
            continue;
        const bool scanned = state == ItemAndTermState::SCANNED;
        link.GetSegments(segments);
        // A link can consist of several segments and each gets its own node: three segments of a
        // scanned item make three markers, all reporting the same item id.
        for (std::size_t k = 0; k < segments.size(); ++k) {
            const StoryLinkSegment& seg = segments[k];
            Node* node = ViewPools::Spawn(kPool, scanned ? kMarker : kRedLine);
            if (!node)
                continue;
            node->Rect().SetLocalPosition(link.GetCenterPos(seg.start, seg.end));
            node->Rect().SetSizeWithCurrentAnchors(Axis::Horizontal,
                                                   link.GetLength(seg.start, seg.end));
            if (scanned) {
                auto* marker = node->GetComponent<StoryScannedItemEffect>();
                if (!marker)
                    continue;
                marker->Init(
                    link.Id, static_cast<int>(k),
                    [this](int itemId) { OnItemScannedEffectBtnClick(itemId); }, m_scrollRange);
                m_avtiveScannedItemEffect.push_back(marker);
            } else {
                m_activeTermEffect.push_back(node);
            }
        }
    }
    UpdateTipThinkBtnState();
    UpdateClueTipState();

    const bool finished =
        Gm().StoryMgr->GetArticleReadState(m_chapterId) == ArticleReadState::FINISHED;
    // Until the article can be finished, the normal button stays visible but does not respond, and
    // the disabled one is shown as well to answer a press with the refusal text.
    const bool canFinish = IsAllItemDicFound();
    if (finished) {
        SetActive(m_finishDisableBtn ? &m_finishDisableBtn->GetNode() : nullptr, false);
        SetActive(m_finishBtn ? &m_finishBtn->GetNode() : nullptr, false);
        SetActive(m_finishObj, false);
        SetActive(m_finishImg ? &m_finishImg->GetNode() : nullptr, true);
    } else {
        SetActive(m_finishObj, true);
        SetActive(m_finishDisableBtn ? &m_finishDisableBtn->GetNode() : nullptr, !canFinish);
        SetActive(m_finishBtn ? &m_finishBtn->GetNode() : nullptr, true);
        if (m_finishBtn)
            m_finishBtn->SetInteractable(canFinish);
        SetActive(m_finishImg ? &m_finishImg->GetNode() : nullptr, false);
    }
    UpdateFinishTip(true);
}

// The finish rule. Only item links whose data has isdir set count, and each must be COLLECTED or
// LOCKED. With three such items in COLLECTED, LOCKED and SCANNED the result is false because of
// the last. An article without links passes.
bool StoryArticleView::IsAllItemDicFound() const {
    if (!m_links)
        return true;
    const ItemStateManager& items = *Gm().ItemMgr;
    for (int i = 0; i < m_links->storyInfoCount; ++i) {
        const StoryLinkInfo& link = m_links->storyInfo[i];
        if (link.TagType != StoryTagType::ITEM)
            continue;
        const ItemData* data = items.GetItemData(link.Id);
        if (!data || !data->isdir)
            continue;
        const ItemAndTermState state = items.GetItemState(link.Id);
        if (state != ItemAndTermState::COLLECTED && state != ItemAndTermState::LOCKED)
            return false;
    }
    return true;
}

// `state` is only a wish: the tip also needs an unfinished article that meets the finish rule.
void StoryArticleView::SetFinishBtnTipState(bool state) {
    const bool finished =
        Gm().StoryMgr->GetArticleReadState(m_chapterId) == ArticleReadState::FINISHED;
    SetActive(m_finishBtnTips, !finished && state && IsAllItemDicFound());
}

// Compares heights in the world. A button above the tip has scrolled into view, so the tip goes
// away and tutorial step 6 may point at the button. With the button still below, a refresh offers
// the tip at once, but scrolling offers it only after the music point has risen far enough.
void StoryArticleView::UpdateFinishTip(bool fromRefresh) {
    if (!m_finishBtn || !m_finishBtnTips)
        return;
    const float buttonY = m_finishBtn->GetNode().Rect().WorldPosition().y;
    const float tipsY = m_finishBtnTips->Rect().WorldPosition().y;
    if (buttonY > tipsY) {
        SetFinishBtnTipState(false);
        // Only the refresh asks the finish rule before pointing at the button.
        if (!IsGuideDone(6) && buttonY - tipsY > kFinishGuideHeight &&
            (!fromRefresh || IsAllItemDicFound())) {
            // Stops the scrolling so the button does not slide away from the prompt.
            if (m_scrollRect)
                m_scrollRect->StopMovement();
            RequestGuide(6, [this] {
                // The rule is asked again when the prompt closes, because scrolling can open it
                // before the article may be finished.
                if (IsAllItemDicFound()) {
                    OnFinishBtnClick();
                } else {
                    OnFinishBtnDisableClick();
                }
            });
        }
    } else if (fromRefresh) {
        SetFinishBtnTipState(true);
    } else if (m_musicPoint &&
               m_musicPoint->Rect().WorldPosition().y > kFinishTipMusicPointHeight) {
        SetFinishBtnTipState(true);
    }
}

void StoryArticleView::OnVerticalValueChange() {
    if (!IsShow)
        return;
    // Until the body has been laid out the scrollbar reads the empty content's 0, which
    // would start the music the moment an article opens.
    if (m_laidOut && m_scrollBar && m_scrollBar->Value() < m_bgmPosition &&
        !StoryAudio::IsPlaying() && !m_bJumpToItem && !m_bgmId.empty()) {
        // Prepared with the music off, nothing was loaded: once it is on again this article's
        // music is prepared then, not whatever clip the sound manager kept.
        if (!m_bgmPrepared) {
            StoryAudio::Initialization(m_bgmId, 3.0f, m_bgmLoopTime);
            m_bgmPrepared = StoryAudio::MusicOn();
        }
        StoryAudio::PlayStoryMusic();
    }
    // A stored position of (0, 0) counts as not measured yet. Content y grows while reading on, so
    // this holds once the term has passed the middle of the view; the request repeats with each
    // scroll until step 3 is done.
    if (!IsGuideDone(3) && (m_guideTermInMiddle.x != 0 || m_guideTermInMiddle.y != 0) &&
        m_scrollRect && m_scrollRect->Content() &&
        m_scrollRect->Content()->Rect().AnchoredPosition().y > m_guideTermInMiddle.y) {
        // Step 3 has nothing to run on closing, only a follow-up: it brings the term back to the
        // middle and opens step 4. Closing step 4 presses the small tool, and step 5 follows.
        RequestGuide(3, {}, [this] {
            MoveToTrem(kGuideTermId, 2.0f);
            RequestGuide(
                4, [this] { OnSmallThinkBtnClick(); },
                // The tip that closes the tutorial scans the term it brought to the middle,
                // wherever the finger closed it.
                [this] {
                    RequestGuide(5, [this] {
                        // The tool may have been put away meanwhile, so it is used only if still
                        // active.
                        if (m_opState == OperationState::SmallThink)
                            UseSmallThink(ClueWorld(kGuideTermId));
                    });
                });
        });
    }
    UpdateFinishTip(false);
}

// Does not ask the finish rule itself; callers must. It leaves the controls as the finished branch
// of UpdateItemAndTermShow does.
void StoryArticleView::OnFinishBtnClick() {
    SetActive(m_finishBtn ? &m_finishBtn->GetNode() : nullptr, false);
    SetActive(m_finishImg ? &m_finishImg->GetNode() : nullptr, true);
    SetActive(m_finishDisableBtn ? &m_finishDisableBtn->GetNode() : nullptr, false);
    SetActive(m_finishObj, false);
    StoryAudio::PlaySound(kFinishSound);
    Gm().StoryMgr->FinishArticle(m_chapterId);
}

void StoryArticleView::OnFinishBtnDisableClick() {
    if (CommonWindowMgr* windows = CommonWindowMgr::Instance())
        windows->ShowCommonWin(kRefusalText, nullptr);
}

// An id can be linked more than once; the first link stands for it in every position lookup. Gives
// -1 when the id is not in the article.
int StoryArticleView::FirstLinkOf(int id) const {
    if (!m_links)
        return -1;
    for (int i = 0; i < m_links->storyInfoCount; ++i) {
        if (m_links->storyInfo[i].Id == id)
            return i;
    }
    return -1;
}

// Gives 0 when the clue or the scroll view is missing, which MoveToTrem turns into a scroll to the
// top.
float StoryArticleView::ContentYOfClue(int id) const {
    const int i = FirstLinkOf(id);
    if (i < 0 || !m_article || !m_scrollRect || !m_scrollRect->Content())
        return 0.0f;
    const Vector3 local = m_links->storyInfo[i].GetFirstCharacterPos();
    const Vector3 world = m_article->Rect().TransformPoint(local);
    return m_scrollRect->Content()->Rect().InverseTransformPoint(world).y;
}

// Falls back to the pointer's position when the article does not hold the clue.
Vector3 StoryArticleView::ClueWorld(int id) const {
    const int i = FirstLinkOf(id);
    if (i < 0 || !m_article)
        return PointerWorld();
    return m_article->Rect().TransformPoint(m_links->storyInfo[i].GetFirstCharacterPos());
}

void StoryArticleView::MoveToTrem(int id, float duration) {
    if (!m_scrollRect || !m_scrollRect->Content())
        return;
    Node& content = *m_scrollRect->Content();
    const float y = ContentYOfClue(id);
    const float h = m_scrollRect->Viewport()->Rect().Height();
    const float contentHeight = content.Rect().Height();
    // Centres the clue, but not above the top. With a view of 1000 and content of 3000, a clue at
    // -900 gives 900 - 500 = 400. One at -2600 gives 2100, more than half of the content, so it is
    // set near the lower edge instead: 2600 - 1000 = 1600 plus the margin. Centring there could
    // run past the end of the content.
    float target = std::max(-y - h / 2.0f, 0.0f);
    if (target > contentHeight / 2.0f)
        target = -y - h + kBottomMargin;
    // Leftover scroll momentum would work against the tween.
    m_scrollRect->StopMovement();
    NodeTweens::MoveAnchored(content, {content.Rect().AnchoredPosition().x, target}, duration);
}

// The centring formula of MoveToTrem without its limits, so y is negative for a clue within the
// first half view.
Vector2 StoryArticleView::GetTermPosInMiddle(int id) const {
    if (!m_scrollRect || !m_scrollRect->Content())
        return {};
    const float y = ContentYOfClue(id);
    const float h = m_scrollRect->Viewport()->Rect().Height();
    return {m_scrollRect->Content()->Rect().AnchoredPosition().x, -y - h / 2.0f};
}

// Drops the stored hint once its target has been found. The id may name an item or a term, so both
// states are looked at; zero or less means no hint.
void StoryArticleView::CheckScannedTerm() {
    PlayerStateManager& player = *Gm().PlayerMgr;
    const int id = player.ShowHintItemId();
    if (id <= 0)
        return;
    const ItemStateManager& items = *Gm().ItemMgr;
    const ItemAndTermState itemState = items.GetItemState(id);
    const bool termScanned =
        items.GetTermData(id) && items.GetTermState(id) == ItemAndTermState::SCANNED;
    // A hint on an item that is already collected is spent too, or its frame would come
    // back at every opening of the article.
    if (itemState == ItemAndTermState::SCANNED || itemState == ItemAndTermState::COLLECTED ||
        termScanned) {
        // Both parts are cleared together, since Load tests only the chapter to decide whether a
        // hint is live.
        player.SetShowHintChapterId(0);
        player.SetShowHintItemId(0);
        if (m_hintFrame)
            m_hintFrame->SetEnabled(false);
    }
}

// Places the frame near the clue, off by a random amount within kHintSpread.
void StoryArticleView::ShowHintFrame(int linkIndex) {
    if (!m_hintFrame || !m_links || !m_scrollRect)
        return;
    m_hintFrame->SetEnabled(true);
    const StoryLinkInfo& link = m_links->storyInfo[linkIndex];
    const float y = link.GetFirstCharacterPos().y;
    const float contentY = ContentYOfClue(link.Id);
    const int r = Random::Range(-kHintSpread, kHintSpread - 1);
    const float h = m_scrollRect->Viewport()->Rect().Height();
    // A clue too close to the top to be centred gets no shift. With a view of 1000 and r = 30, a
    // clue at -450 gives 420 - 500 = -80, so the exact y is used; one at -900 gives 370, so y + 30
    // is.
    const float frameY = -(contentY + r) - h / 2.0f < 0 ? y : y + r;
    m_hintFrame->Rect().SetLocalPosition({0.0f, frameY, 0.0f});
}

// The tool appears only when hidden items remain, enough thinks have been used and the finish rule
// is met. Each refresh that finds it on asks for step 8 again.
void StoryArticleView::UpdateTipThinkBtnState() {
    if (!m_tipThinkObj)
        return;
    GameplayManager& gm = Gm();
    const bool on = gm.GetHideItemCountByChapterId(m_chapterId) > 0 &&
                    gm.PlayerMgr->IsUsedThinkCountEnough(m_chapterId) && IsAllItemDicFound();
    m_tipThinkObj->SetActive(on);
    if (on)
        RequestGuide(8);
}

void StoryArticleView::UpdateClueTipState() {
    const int n = Gm().GetHideItemCountByChapterId(m_chapterId);
    // Under reduced motion the count simply changes: no shake, no sparks.
    if (m_tempClueCount != 0 && n != m_tempClueCount &&
        !PlayerSettings::Instance().Get().reducedMotion) {
        PlayClueTipsEffect(n);
    } else {
        SetActive(m_clueTipObj, n > 0);
        if (m_itemCount)
            m_itemCount->SetText(std::to_string(n));
    }
    m_tempClueCount = n;
}

// The old number stays during the half-second shake and changes when it ends. Half a second later
// the tip is hidden if n is 0 and the effect goes back to its pool.
void StoryArticleView::PlayClueTipsEffect(int n) {
    if (!m_clueTipObj)
        return;
    Node* effect = ViewPools::Spawn(kPool, kCounterEffect);
    if (effect) {
        effect->Rect().SetWorldPosition(kCounterEffectPos);
        effect->SetParent(nullptr, true);
    }
    Sequence seq = Tweens::NewSequence();
    seq.Append(NodeTweens::ShakeRotation(*m_clueTipObj, 0.5f, 45.0f, 10, 90.0f, true));
    seq.AppendCallback(m_tasks.Guard([this, n, effect] {
        if (m_itemCount)
            m_itemCount->SetText(std::to_string(n));
        if (auto* particles = effect ? effect->GetComponentInChildren<ParticleSystem>() : nullptr) {
            particles->Clear();
            particles->Play();
        }
    }));
    seq.AppendInterval(0.5f);
    seq.AppendCallback(m_tasks.Guard([this, n, effect] {
        SetActive(m_clueTipObj, n > 0);
        if (effect)
            ViewPools::Despawn(kPool, effect);
    }));
    seq.SetTarget(this);
}

bool StoryArticleView::IsGuideDone(int step) const {
    const auto& done = Gm().PlayerMgr->GuideDoneIdList();
    return std::find(done.begin(), done.end(), step) != done.end();
}

// Broadcasts the step with what to run when it closes and what to open next. An action not given
// is sent empty, not wrapped, so the receiver can see there is nothing to call.
void StoryArticleView::RequestGuide(int step, Action onDismissed, Action openNext) {
    Messenger::Broadcast(EventNames::MSG_SHOW_GUIDE, step,
                         onDismissed ? m_tasks.Guard(std::move(onDismissed)) : Action{},
                         openNext ? m_tasks.Guard(std::move(openNext)) : Action{});
}

}  // namespace fog
