/*
 * Shows one character's conversation as a scrolled column of bubbles, with a reply table that
 * slides up, an evidence panel and a view announcing an unlocked clue. Init binds the template
 * once; Show resets the window and fills it, Hide resets it again. Sentences and reply options
 * come in from the chat engine, and the player's choice goes back to the chat manager. WindowState
 * runs from Normal through Transition to Reply and back, and it decides when the table may be
 * raised or lowered automatically. Delayed steps use timers whose stored id is 0 when nothing is
 * pending.
 */
#include "ui/chat/ChatWindowView.h"

#include <algorithm>
#include <optional>

#include "core/EventNames.h"
#include "platform/base/FrameTime.h"
#include "platform/base/Logger.h"
#include "platform/motion/NodeTweens.h"
#include "platform/prefab/ViewBinder.h"
#include "platform/scene/Node.h"
#include "platform/tween/Tweens.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/LayoutSystem.h"
#include "platform/widgets/ParticleSystem.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/VerticalLayoutGroup.h"
#include "rules/CharacterStateManager.h"
#include "rules/ChatStateManager.h"
#include "rules/GameEventManager.h"
#include "rules/GameplayManager.h"
#include "rules/StoryStateManager.h"
#include "services/PlayerSettings.h"
#include "ui/chat/ChatItemOption.h"
#include "ui/chat/ChatReplyAnswer.h"
#include "ui/chat/ChatShell.h"
#include "ui/shell/UIAnimationHelper.h"
#include "ui/shell/UIRoot.h"

namespace fog {

namespace {

// One slot for each sheet type that TryToLoadPlayerDs sorts out: main, branch and chat.
constexpr int kOpenerSlots = 3;
// The comparison is "more than", so three cards stay flush left and the fourth brings the shifted
// row.
constexpr int kPeekCardsFrom = 3;

// Answers null when the chat manager is missing too, so callers can use ChatMgr after a single
// check.
GameplayManager* Gm() {
    GameplayManager* gm = GameplayManager::Instance();
    return gm && gm->ChatMgr ? gm : nullptr;
}

}  // namespace

// Listeners and timers hold lambdas that capture this; left registered, they would call into a
// destroyed window.
ChatWindowView::~ChatWindowView() {
    for (auto& [name, id] : m_listeners)
        Messenger::RemoveListener(name, id);
    for (Timers::TimerId id : {m_popUpReplyTable, m_fillAnswers, m_popdown}) {
        if (id != 0)
            Timers::Cancel(id);
    }
}

Node* ChatWindowView::Content() const {
    return m_chatScrollRect ? m_chatScrollRect->Content() : nullptr;
}

void ChatWindowView::Init() {
    if (m_inited)
        return;
    // Set before the template is checked, so a failed binding is not tried again on the next call.
    m_inited = true;
    if (Node* parent = GetNode().Parent())
        Rect().SetSize(parent->Rect().Size());

    ViewBinder bind(GetNode());
    ContentSpace = bind.Float("ContentSpace", ContentSpace);
    TablePopoutTime = bind.Float("TablePopoutTime", TablePopoutTime);
    m_chatScrollRect = bind.Field<ScrollRect>("m_chatScrollRect");
    m_replyTableRectTrans = bind.FieldNode("m_replyTableRectTrans");
    m_replyBtnsLayout = bind.Field<VerticalLayoutGroup>("m_replyBtnsLayout");
    m_bg1 = bind.FieldNode("m_bg1");
    m_bg2 = bind.FieldNode("m_bg2");
    m_replyBtn = bind.Field<Button>("m_replyBtn");
    m_answerBtnList = bind.FieldList<ChatReplyAnswer>("m_answerBtnList");
    m_itemOptions = bind.FieldList<ChatItemOption>("m_itemOptions");
    m_itemOptonScroll = bind.Field<ScrollRect>("m_itemOptonScroll");
    m_itemOptionAni = bind.Field<ChatItemOption>("m_itemOptionAni");
    m_msgDotAni = bind.FieldNode("m_msgDotAni");
    m_unlockViewGo = bind.FieldNode("m_unlockViewGo");
    m_unlockButton = bind.Field<Button>("m_unlockButton");
    m_unlockImg = bind.Field<Image>("m_unlockImg");
    m_unlcokPartle = bind.Field<ParticleSystem>("m_unlcokPartle");
    m_lockClickPartle = bind.Field<ParticleSystem>("m_lockClickPartle");
    if (!bind.Ok() || !m_chatScrollRect || !Content() || !m_replyTableRectTrans ||
        !m_replyBtnsLayout || !m_replyBtn || !m_itemOptonScroll) {
        Logger::Error("CHAT", "The chat window's template is incomplete");
        // A null scroll rect marks the window as unusable. The public entry points test it and
        // return, which lets the code behind them use the table, the reply button and the panel
        // without further checks.
        m_chatScrollRect = nullptr;
        return;
    }

    // The resting position and padding are read before anything moves the table; PopdownReplyTable
    // and ResetReplyTable go back to these values.
    m_replayTableOriginPos = m_replyTableRectTrans->Rect().AnchoredPosition();
    m_replayLayoutOriginPadding = m_replyBtnsLayout->GetPadding();
    m_chatScrollRectTrans = &m_chatScrollRect->GetNode();
    // The way the table travels between rest and raised, since PopUpReplyTable moves it to a y
    // equal to its height. A table 500 high that rests at y 80 rises by 420. The conversation is
    // lifted by at most this distance.
    m_replyTableMoveDis = m_replyTableRectTrans->Rect().Height() - m_replayTableOriginPos.y;

    for (ChatReplyAnswer* answer : m_answerBtnList)
        answer->Init(this);
    for (ChatItemOption* card : m_itemOptions)
        card->Init(this);
    if (m_itemOptionAni)
        m_itemOptionAni->Init(this);

    m_replyBtn->OnClick().Add([this] { OnReplyButtonClick(); });
    m_chatScrollRect->OnPointerDownSignal().Add([this] { OnScrollRectPointDown(); });
    m_chatScrollRect->OnBeginDragSignal().Add([this] { OnScrollBeginDrag(); });
    m_chatScrollRect->OnEndDragSignal().Add([this] { OnScrollEndDrag(); });
    if (m_unlockButton)
        m_unlockButton->OnClick().Add([this] { OnUnlcokButtonClick(); });
    // Ids are stored with their event names for the destructor. An item is reported as (id, 0) and
    // a term as (0, id); the zero tells OnClueUnlocked and ChapterOfClue which kind it is.
    m_listeners.emplace_back(EventNames::MSG_ITEM_UNLOCKED,
                             Messenger::AddListener(EventNames::MSG_ITEM_UNLOCKED,
                                                    [this](int id) { OnClueUnlocked(id, 0); }));
    m_listeners.emplace_back(
        EventNames::MSG_SETTINGS_CHANGED,
        Messenger::AddListener(EventNames::MSG_SETTINGS_CHANGED, [this](const std::string& key) {
            // A new text size changes the bubbles' heights, so the positions computed from the old
            // heights no longer fit.
            if (key == PlayerSettings::KeyTextSize)
                Reflow();
        }));
    m_listeners.emplace_back(EventNames::MSG_TERM_UNLOCKED,
                             Messenger::AddListener(EventNames::MSG_TERM_UNLOCKED,
                                                    [this](int id) { OnClueUnlocked(0, id); }));
    m_listeners.emplace_back(EventNames::MSG_STORY_ARTICLE_UNLOCKED,
                             Messenger::AddListener(EventNames::MSG_STORY_ARTICLE_UNLOCKED,
                                                    [this](int id) { OnArticleUnlocked(id); }));
    Reset();
}

// --- opening and closing

void ChatWindowView::Show(int characterId) {
    if (!m_chatScrollRect)
        return;
    // Has to come before the character is assigned, because Reset sets CurCharacterId back to 0.
    Reset();
    // Answers left on the table belong to the last conversation shown; the engine offers this
    // character's again as the conversation loads.
    HideAllAnswers();
    IsShown = true;
    CurCharacterId = characterId;
    // The order matters: loading the current content sets m_nextLoadDsIdIndex, which the history
    // load reads next. The history goes in above and moves the content, so the scroll to the
    // bottom follows it. Openers come last.
    LoadCurChatContent();
    LoadPreChatContent();
    ScrollToBottomNow();
    TryToLoadPlayerDs();
}

void ChatWindowView::Hide() {
    Reset();
    IsShown = false;
}

// Brings the window to an empty, resting state without animation. Init, Show and Hide all go
// through here, so anything that belongs to one conversation has to be cleared in this method.
void ChatWindowView::Reset() {
    if (!m_chatScrollRect)
        return;
    HideUnlockView();
    CurCharacterId = 0;
    WindowState = ChatWindowState::Normal;
    m_recentUnlockItemId = 0;
    m_recentUnlockTermId = 0;
    m_waitingUnlockItemId = 0;
    m_waitingUnlockTermId = 0;
    m_waitingUnlockChapterId = 0;
    // -1 means there is no finished conversation left to load.
    m_nextLoadDsIdIndex = -1;
    m_checkLoadPreChatTimer = 0;
    m_contentRectList.clear();
    m_isDragging = false;
    Node* content = Content();
    NodeTweens::Kill(*content);
    NodeTweens::Kill(*m_chatScrollRectTrans);
    // An empty column is one gap high, not 0. AddContent builds on this, as the height it finds is
    // where the next bubble goes.
    SetContentHeight(ContentSpace);
    content->Rect().SetAnchoredY(0);
    m_chatScrollRect->StopMovement();
    m_chatScrollRectTrans->Rect().SetAnchoredPosition({0, 0});
    ResetReplyTable();
    for (Node* child : content->Children()) {
        // Active children are the bubbles and end marks in use. Their tweens are stopped before
        // they return to the pool, otherwise a slide could go on moving a node that has been
        // handed out again.
        if (child->ActiveSelf()) {
            NodeTweens::Kill(*child);
            ViewPools::Despawn(kPool, child);
        }
    }
    if (m_itemOptionAni)
        m_itemOptionAni->Hide();
    if (m_msgDotAni)
        m_msgDotAni->SetActive(false);
    m_playerToCharacter = false;
    // A pending pop-up would raise the table over the next conversation.
    CancelPopUp();
    // An answer fill or table drop still pending belongs to the conversation just closed.
    for (Timers::TimerId* id : {&m_fillAnswers, &m_popdown}) {
        if (*id != 0)
            Timers::Cancel(*id);
        *id = 0;
    }
}

// --- conversation content

void ChatWindowView::LoadCurChatContent() {
    GameplayManager* gm = Gm();
    if (!gm)
        return;
    int index = -1;
    std::optional<std::vector<int>> sentences;
    const DialogSheetData* ongoing = nullptr;
    gm->ChatMgr->LoadCurChatContent(CurCharacterId, index, sentences, ongoing);
    m_nextLoadDsIdIndex = index;
    // An ongoing conversation lights the message dot even when it has no sentences to show yet.
    if (ongoing) {
        if (m_msgDotAni)
            m_msgDotAni->SetActive(true);
        if (sentences) {
            for (int sid : *sentences) {
                if (const SentenceData* s = ongoing->GetSentence(sid))
                    AddSentence(*s, RectEdge::Bottom);
            }
        }
    }
    ScrollToBottomNow();
}

// Adds one finished conversation above what is shown. Update calls this again as the reader nears
// the top, so history arrives piece by piece.
void ChatWindowView::LoadPreChatContent() {
    GameplayManager* gm = Gm();
    if (!gm || m_nextLoadDsIdIndex == -1)
        return;
    int dsid = 0;
    const std::vector<int>* sentences =
        gm->ChatMgr->GetFinishedChatContent(CurCharacterId, m_nextLoadDsIdIndex, dsid);
    if (!sentences)
        return;
    const std::vector<int> ids = *sentences;
    // The column grows upward here, so the end mark goes in first and the sentences follow in
    // reverse. For ids 1, 2, 3 the inserts are end, 3, 2, 1, which reads from the top as 1, 2, 3,
    // end.
    AddEnd(RectEdge::Top);
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        if (const SentenceData* s = gm->ChatMgr->GetSentenceData(dsid, *it))
            AddSentence(*s, RectEdge::Top);
    }
    // Moves on to the next conversation to load. After index 0 this gives -1, which ends the
    // loading.
    --m_nextLoadDsIdIndex;
}

ChatBubbleView* ChatWindowView::AddSentence(const SentenceData& data, RectEdge edge) {
    auto* bubble = UIRoot::SpawnUI<ChatBubbleView>(kPool, kBubble);
    if (!bubble)
        return nullptr;
    Node& node = bubble->GetNode();
    node.SetParent(Content(), false);
    // The content must be set before the height is read in the next step, because AddContent
    // reserves space from that height.
    bubble->SetContent(data, CurCharacterId, edge);
    AddContent(node, node.Rect().Height(), edge);
    return bubble;
}

void ChatWindowView::AddEnd(RectEdge edge) {
    Node* end = ViewPools::Spawn(kPool, kEnd);
    if (!end)
        return;
    end->SetParent(Content(), false);
    AddContent(*end, end->Rect().Height(), edge);
}

// Keeps the rule that the column's height includes a gap after the last item. With a gap of 20 the
// empty column is 20 high; a bubble of 100 added at the bottom goes to y -20 and makes it 140, and
// one of 50 then goes to -140 and makes it 210.
void ChatWindowView::AddContent(Node& item, float height, RectEdge edge) {
    const float s = ContentSpace;
    const float before = ContentHeight();
    SetContentHeight(before + height + s);
    if (edge == RectEdge::Bottom) {
        item.Rect().SetAnchoredPosition({0, -before});
    } else {
        // A top item takes the first place and pushes the others down by its height plus a gap:
        // inserting one of 80 with a gap of 20 moves a bubble from -20 to -120. The content is
        // moved up by the same 100, so what the player is reading stays still on screen.
        item.Rect().SetAnchoredPosition({0, -s});
        for (Node* other : m_contentRectList) {
            const Vector2 p = other->Rect().AnchoredPosition();
            other->Rect().SetAnchoredY(p.y - (height + s));
        }
        Node* content = Content();
        content->Rect().SetAnchoredY(content->Rect().AnchoredPosition().y + height + s);
    }
    // The list is in order of arrival, not from top to bottom, since top items are appended as
    // well. Reflow sorts by position for this reason.
    m_contentRectList.push_back(&item);
}

float ChatWindowView::ContentHeight() const {
    return Content()->Rect().Height();
}

void ChatWindowView::SetContentHeight(float height) {
    Content()->Rect().SetSizeWithCurrentAnchors(Axis::Vertical, height);
}

void ChatWindowView::Reflow() {
    if (!m_chatScrollRect || m_contentRectList.empty())
        return;
    std::vector<Node*> order = m_contentRectList;
    // y falls going down the column, so the larger y comes first.
    std::stable_sort(order.begin(), order.end(), [](const Node* a, const Node* b) {
        return a->Rect().AnchoredPosition().y > b->Rect().AnchoredPosition().y;
    });
    float y = ContentSpace;
    for (Node* item : order) {
        if (auto* bubble = item->GetComponent<ChatBubbleView>())
            bubble->Resize();
        // The slide is ended before the position is written, or it would go on moving the bubble
        // away from its new place.
        NodeTweens::Kill(*item, true);
        item->Rect().SetAnchoredPosition({0, -y});
        // Follows the same rule as AddContent: with a gap of 20, items of 100 and 50 land at -20
        // and -140 and leave y at 210, the new column height.
        y += item->Rect().Height() + ContentSpace;
    }
    SetContentHeight(y);
    ScrollToBottomNow();
}

void ChatWindowView::ScrollToBottomNow() {
    // The part of the column that does not fit the viewport is how far the content must move up to
    // show its end. A column of 900 in a viewport of 600 gives 300; a shorter column gives a
    // negative number, which is raised to 0.
    const float hidden = ContentHeight() - m_chatScrollRect->Viewport()->Rect().Height();
    Content()->Rect().SetAnchoredY(std::max(0.0f, hidden));
    m_chatScrollRect->StopMovement();
}

void ChatWindowView::Update() {
    if (!IsShown || !m_chatScrollRect)
        return;
    m_checkLoadPreChatTimer += FrameTime::DeltaTime();
    // The timer keeps counting during a drag, so a load that has come due happens soon after the
    // finger lifts. Loading in the middle of a drag would shift the content while the player is
    // moving it.
    if (m_checkLoadPreChatTimer > CHECK_LOAD_PRE_CHAT_INTERVAL && !m_isDragging) {
        m_checkLoadPreChatTimer = 0;
        // A small y means the top of the column is near, as scrolling towards the end raises y.
        if (Content()->Rect().AnchoredPosition().y < kLoadPreChatDistance)
            LoadPreChatContent();
    }
}

void ChatWindowView::OnScrollBeginDrag() {
    m_isDragging = true;
}

void ChatWindowView::OnScrollEndDrag() {
    m_isDragging = false;
}

void ChatWindowView::ReceiveNewChatMsg(const SentenceData& sentence) {
    if (!m_chatScrollRect)
        return;
    ChatBubbleView* bubble = AddSentence(sentence, RectEdge::Bottom);
    if (!bubble)
        return;
    // With reduced motion the duration is 0 and the bubble stays where AddContent put it.
    const float slide = ChatShell::SlideTime(kBubbleSlideTime);
    if (slide > 0 && bubble->Side() == RectEdge::Right)
        UIAnimationHelper::SlideInRightToLeft(bubble->GetNode(), slide);
    else if (slide > 0)
        UIAnimationHelper::SlideInLeftToRight(bubble->GetNode(), slide);
    Node* content = Content();
    // Measured after the bubble was added, so the scroll target includes it.
    const float hidden = ContentHeight() - m_chatScrollRect->Viewport()->Rect().Height();
    NodeTweens::Kill(*content);
    m_chatScrollRect->StopMovement();
    NodeTweens::MoveAnchoredY(*content, std::max(0.0f, hidden), TablePopoutTime);
    // The column has grown, so the lift above the raised table may need to grow with it.
    if (WindowState == ChatWindowState::Reply)
        AdjustScrollRectPosWhenReply();
}

// --- offers and answers

void ChatWindowView::TryToLoadPlayerDs() {
    GameplayManager* gm = Gm();
    if (!gm)
        return;
    // Openers are offered only while no conversation is running with this character.
    const ChatCharacterState* chat = gm->ChatMgr->GetCharacterChatState(CurCharacterId);
    if (chat && chat->CurDSId != 0)
        return;
    // A dead character gets no openers, except the one the character manager names for
    // resurrection.
    if (gm->CharacterMgr && !gm->CharacterMgr->IsCharacterAlive(CurCharacterId) &&
        CurCharacterId != gm->CharacterMgr->ResurrectionCharacterId())
        return;
    gm->EventMgr->GetAvailablePlayerDsList(CurCharacterId, m_plyaerDsHelpList);
    // Each type has a fixed slot, and a later sheet of the same type replaces an earlier one. If
    // the list holds main 11, chat 40 and main 12, the result is {12, 0, 40}: slot 0 offers 12,
    // slot 1 is hidden and slot 2 offers 40.
    int candidates[kOpenerSlots] = {0, 0, 0};
    for (int dsid : m_plyaerDsHelpList) {
        const DsBaseInfo* info = gm->GameDataMgr.GetDsBaseInfo(dsid);
        // Sheets without base data or with a negative priority are not offered.
        if (!info || info->priority < 0)
            continue;
        switch (info->GetDsTypeID()) {
            case DSType::DS_MAIN:
                candidates[0] = dsid;
                break;
            case DSType::DS_BRANCH:
                candidates[1] = dsid;
                break;
            case DSType::DS_CHAT:
                candidates[2] = dsid;
                break;
            default:
                break;
        }
    }
    bool any = false;
    for (int slot = 0; slot < kOpenerSlots && slot < static_cast<int>(m_answerBtnList.size());
         ++slot) {
        if (candidates[slot] != 0) {
            m_answerBtnList[slot]->ShowInPlayerDs(candidates[slot]);
            any = true;
        } else {
            m_answerBtnList[slot]->Hide();
        }
    }
    if (!any)
        return;
    m_replyBtn->GetNode().SetActive(true);
    m_replyBtn->SetInteractable(true);
    if (m_msgDotAni)
        m_msgDotAni->SetActive(true);
    // Tells LoadChatReply that the player opens the talk, so sentence 0 is already on the table as
    // an opener. It stays set until Reset.
    m_playerToCharacter = true;
    if (WindowState == ChatWindowState::Normal)
        SchedulePopUp();
}

void ChatWindowView::OnOpenerRefused(int dsid) {
    Logger::Warning("CHAT", "The conversation {0} cannot start now", dsid);
    // Asks for the available list again and refills the slots from it.
    TryToLoadPlayerDs();
}

void ChatWindowView::SchedulePopUp() {
    CancelPopUp();
    m_popUpReplyTable = Timers::After(
        kPopUpDelay,
        [this] {
            // Zeroed before the table is raised, because PopUpReplyTable calls CancelPopUp, which
            // would otherwise cancel a timer that has already fired.
            m_popUpReplyTable = 0;
            PopUpReplyTable();
        },
        TimeKind::Unscaled);
}

void ChatWindowView::CancelPopUp() {
    if (m_popUpReplyTable != 0)
        Timers::Cancel(m_popUpReplyTable);
    m_popUpReplyTable = 0;
}

void ChatWindowView::LoadChatReply(const DialogSheetData& dsData, const std::vector<int>& options) {
    if (!m_chatScrollRect)
        return;
    m_replyBtn->SetInteractable(true);
    // The button is visible just in the Normal state; while the table is up or moving it stays
    // hidden.
    m_replyBtn->GetNode().SetActive(WindowState == ChatWindowState::Normal);
    // Options that begin with sentence 0 are the opener the player was already offered, so the
    // table is left as it is and no fill is scheduled.
    if (m_playerToCharacter && !options.empty() && options.front() == 0)
        return;
    if (GameplayManager* gm = Gm()) {
        if (ChatCharacterState* chat = gm->ChatMgr->GetCharacterChatStateByDsId(dsData.dsid))
            chat->CanChat = true;
    }
    if (WindowState == ChatWindowState::Normal)
        SchedulePopUp();
    const float delay = Gm() ? Gm()->GameplayConfig.ShowReplyAnswerDelay() : 0.0f;
    if (m_fillAnswers != 0)
        Timers::Cancel(m_fillAnswers);
    // The sheet id and the options are captured by value, since the caller's references may be
    // gone when the delay ends. Cancelling the earlier timer first means the newest offer wins.
    m_fillAnswers = Timers::After(
        delay,
        [this, dsid = dsData.dsid, options] {
            m_fillAnswers = 0;
            FillAnswers(dsid, options);
        },
        TimeKind::Unscaled);
}

void ChatWindowView::FillAnswers(int dsid, std::vector<int> options) {
    GameplayManager* gm = Gm();
    if (!gm)
        return;
    const int slots = static_cast<int>(m_answerBtnList.size());
    if (static_cast<int>(options.size()) > slots) {
        Logger::Warning("CHAT",
                        "Sheet {0} offers {1} replies, the table has {2}; the rest are left out",
                        dsid, options.size(), slots);
    }
    // Visits every slot, not just those with an option, so leftovers from the previous offer
    // disappear. With three slots and options {4, 7}, the third is hidden; an option whose
    // sentence is not found hides its slot as well.
    for (int i = 0; i < slots; ++i) {
        const SentenceData* s = i < static_cast<int>(options.size())
                                    ? gm->ChatMgr->GetSentenceData(dsid, options[i])
                                    : nullptr;
        if (s)
            m_answerBtnList[i]->ShowInNormal(dsid, *s, options[i]);
        else
            m_answerBtnList[i]->Hide();
    }
}

void ChatWindowView::HideAllAnswers() {
    for (ChatReplyAnswer* answer : m_answerBtnList)
        answer->Hide();
}

void ChatWindowView::PlayerReplyWith(int dsid, int sentenceId, bool isRightAnswer) {
    if (!m_chatScrollRect)
        return;
    // The table is cleared before the manager gets the reply, so options it sends back during that
    // call are not wiped out afterwards.
    CloseReplyTable();
    if (GameplayManager* gm = Gm())
        gm->ChatMgr->ReceiveOneChatMsg(dsid, sentenceId, isRightAnswer);
}

void ChatWindowView::PlayerPresented(int dsid, int sentenceId, int itemId) {
    if (!m_chatScrollRect)
        return;
    CloseReplyTable();
    if (GameplayManager* gm = Gm())
        gm->ChatMgr->ReceiveEvidence(dsid, sentenceId, itemId);
}

// Clears the choices and puts the evidence panel away, but leaves the table where it is and
// WindowState unchanged. The reply button stays visible and disabled until the next offer enables
// it.
void ChatWindowView::CloseReplyTable() {
    HideAllAnswers();
    HideItemOptions();
    m_replyBtn->SetInteractable(false);
    m_replyBtn->GetNode().SetActive(true);
}

void ChatWindowView::OpenItemOptionsWin(int dsid, int sentenceId, const SentenceData& sentence) {
    if (!m_chatScrollRect)
        return;
    const std::size_t cards = m_itemOptions.size();
    if (sentence.optionalitemids.size() > cards) {
        Logger::Warning(
            "CHAT",
            "Sheet {0} offers {1} pieces of evidence, the panel has {2}; the rest are left out",
            dsid, sentence.optionalitemids.size(), cards);
    }
    int shown = 0;
    ChatItemOption* first = nullptr;
    for (std::size_t k = 0; k < cards; ++k) {
        // An index past the end of the list and an entry of 0 both count as no item, and the card
        // is hidden.
        const int itemId = k < sentence.optionalitemids.size() ? sentence.optionalitemids[k] : 0;
        if (itemId != 0) {
            m_itemOptions[k]->Show(dsid, sentenceId, sentence.answeritemid, itemId);
            if (!first)
                first = m_itemOptions[k];
            ++shown;
        } else {
            m_itemOptions[k]->Hide();
        }
    }
    Node* panel = &m_itemOptonScroll->GetNode();
    if (Node* content = m_itemOptonScroll->Content()) {
        // The cards shown decide the row's width; it must be known before it is scrolled.
        LayoutSystem::ForceRebuild(*content);
        content->Rect().SetAnchoredX(0);
        m_itemOptonScroll->StopMovement();
        // Shifts the row left by half a card, so that a cut-off card shows there is more to
        // scroll. Four cards of width 200 start at x -100; three start at 0.
        if (shown > kPeekCardsFrom && first)
            content->Rect().SetAnchoredX(-first->GetNode().Rect().Width() / 2);
    }
    NodeTweens::Kill(*panel);
    // y 0 is the open position; HideItemOptions parks the panel one panel height below it.
    if (const float slide = ChatShell::SlideTime(kItemPanelTime); slide > 0)
        NodeTweens::MoveAnchoredY(*panel, 0, slide);
    else
        panel->Rect().SetAnchoredY(0);
    // Gestures stay off while the panel is open; HideItemOptions turns them on again.
    ChatShell::SetGesturesOn(false);
}

void ChatWindowView::ShowSelectItemAni(int itemId, Vector2 pinPos) {
    if (m_itemOptionAni)
        m_itemOptionAni->Show(itemId, pinPos);
}

void ChatWindowView::ReceiveMsgEnd(int) {
    if (!m_chatScrollRect)
        return;
    m_replyBtn->SetInteractable(false);
    m_replyBtn->GetNode().SetActive(true);
    HideItemOptions();
    HideAllAnswers();
    AddEnd(RectEdge::Bottom);
    if (m_msgDotAni)
        m_msgDotAni->SetActive(false);
    // A raised table stays up for the configured delay before it goes down. An earlier drop still
    // pending is replaced, so there is one timer at most.
    if (WindowState == ChatWindowState::Reply) {
        const float delay = Gm() ? Gm()->GameplayConfig.PopdownReplyTableDelay() : 0.0f;
        if (m_popdown != 0)
            Timers::Cancel(m_popdown);
        m_popdown = Timers::After(
            delay,
            [this] {
                m_popdown = 0;
                PopdownReplyTable();
            },
            TimeKind::Unscaled);
    }
}

// --- reply table

void ChatWindowView::OnReplyButtonClick() {
    PopUpReplyTable();
}

void ChatWindowView::OnScrollRectPointDown() {
    // Reacts just to a fully raised table; a touch while it is moving changes nothing.
    if (WindowState == ChatWindowState::Reply)
        PopdownReplyTable();
}

void ChatWindowView::PopUpReplyTable() {
    if (!m_chatScrollRect)
        return;
    // The player may press the button before the automatic pop-up is due; the timer must not raise
    // the table a second time.
    CancelPopUp();
    Node& table = *m_replyTableRectTrans;
    NodeTweens::Kill(table);
    // The state is Transition while the table moves, set at the end of this method, and becomes
    // Reply when the move completes.
    NodeTweens::MoveAnchoredY(table, table.Rect().Height(), TablePopoutTime).OnComplete([this] {
        WindowState = ChatWindowState::Reply;
    });
    AdjustScrollRectPosWhenReply();
    Node* content = Content();
    NodeTweens::Kill(*content);
    const float hidden = ContentHeight() - m_chatScrollRect->Viewport()->Rect().Height();
    NodeTweens::MoveAnchoredY(*content, std::max(0.0f, hidden), TablePopoutTime);
    HideItemOptions();
    m_replyBtn->GetNode().SetActive(false);
    Padding padding = m_replyBtnsLayout->GetPadding();
    // The raised table centres its answers without top padding; lowering it restores the padding
    // and the upper alignment.
    padding.top = 0;
    m_replyBtnsLayout->SetPadding(padding);
    m_replyBtnsLayout->SetChildAlignment(TextAnchor::MiddleCenter);
    if (m_bg1)
        m_bg1->SetActive(true);
    if (m_bg2)
        m_bg2->SetActive(false);
    WindowState = ChatWindowState::Transition;
}

void ChatWindowView::PopdownReplyTable() {
    if (!m_chatScrollRect)
        return;
    Node& table = *m_replyTableRectTrans;
    NodeTweens::Kill(table);
    NodeTweens::MoveAnchoredY(table, m_replayTableOriginPos.y, TablePopoutTime).OnComplete([this] {
        WindowState = ChatWindowState::Normal;
    });
    // Undoes the lift given by AdjustScrollRectPosWhenReply. The content's own scroll position is
    // not touched.
    NodeTweens::Kill(*m_chatScrollRectTrans);
    NodeTweens::MoveAnchoredY(*m_chatScrollRectTrans, 0, TablePopoutTime);
    m_replyBtn->GetNode().SetActive(true);
    m_replyBtnsLayout->SetPadding(m_replayLayoutOriginPadding);
    m_replyBtnsLayout->SetChildAlignment(TextAnchor::UpperCenter);
    if (m_bg1)
        m_bg1->SetActive(false);
    if (m_bg2)
        m_bg2->SetActive(true);
    // Normal returns when the move completes. Until then a new offer does not schedule a pop-up.
    WindowState = ChatWindowState::Transition;
    HideItemOptions();
}

void ChatWindowView::AdjustScrollRectPosWhenReply() {
    const float h = m_chatScrollRectTrans->Rect().Height();
    const float d = m_replyTableMoveDis;
    const float c = ContentHeight();
    // Lifts the conversation just enough to keep its end above the table. h - d is the height left
    // free, and the lift is what the column needs beyond that, held between 0 and d. With h 1000
    // and d 400, a column of 500 gives 0, one of 750 gives 150 and one of 1500 gives 400.
    const float y = std::max(0.0f, std::min(d, c - (h - d)));
    NodeTweens::Kill(*m_chatScrollRectTrans);
    NodeTweens::MoveAnchoredY(*m_chatScrollRectTrans, y, TablePopoutTime);
}

void ChatWindowView::HideItemOptions() {
    Node& panel = m_itemOptonScroll->GetNode();
    // A slide still running would bring the panel back up after it has been parked.
    NodeTweens::Kill(panel);
    panel.Rect().SetAnchoredY(-panel.Rect().Height());
    ChatShell::SetGesturesOn(true);
}

void ChatWindowView::ResetReplyTable() {
    m_replyBtn->SetInteractable(false);
    m_replyBtn->GetNode().SetActive(true);
    // Puts the table at rest at once, where PopdownReplyTable animates it. A move left running
    // would also set WindowState on completing, after Reset has made it Normal.
    NodeTweens::Kill(*m_replyTableRectTrans);
    m_replyTableRectTrans->Rect().SetAnchoredPosition({0, m_replayTableOriginPos.y});
    m_replyBtnsLayout->SetPadding(m_replayLayoutOriginPadding);
    m_replyBtnsLayout->SetChildAlignment(TextAnchor::UpperCenter);
    if (m_bg1)
        m_bg1->SetActive(false);
    if (m_bg2)
        m_bg2->SetActive(true);
    HideItemOptions();
}

// --- unlock view

void ChatWindowView::OnClueUnlocked(int itemId, int termId) {
    // One clue is announced at a time; another one unlocked while the view is open is not queued.
    if (!IsShown || !m_unlockViewGo || m_unlockViewGo->ActiveSelf())
        return;
    const GameplayManager* gm = GameplayManager::Instance();
    const int chapterId = ChapterOfClue(itemId, termId);
    // The view leads to the chapter's article, so a clue whose article is still locked waits for
    // OnArticleUnlocked. A clue without a chapter skips the wait and is shown at once.
    if (chapterId != 0 && gm && gm->StoryMgr &&
        gm->StoryMgr->GetArticleReadState(chapterId) == ArticleReadState::LOCKED) {
        // There is room for one waiting clue and the first keeps it; later ones are dropped until
        // it is shown or Reset clears it.
        if (m_waitingUnlockChapterId == 0) {
            m_waitingUnlockItemId = itemId;
            m_waitingUnlockTermId = termId;
            m_waitingUnlockChapterId = chapterId;
        }
        return;
    }
    m_recentUnlockItemId = itemId;
    m_recentUnlockTermId = termId;
    ShowUnlockView();
}

void ChatWindowView::OnArticleUnlocked(int chapterId) {
    if (!IsShown || !m_unlockViewGo || m_unlockViewGo->ActiveSelf() ||
        chapterId != m_waitingUnlockChapterId) {
        return;
    }
    m_recentUnlockItemId = m_waitingUnlockItemId;
    m_recentUnlockTermId = m_waitingUnlockTermId;
    // Frees the waiting place, so another clue can be held back for its own article.
    m_waitingUnlockItemId = 0;
    m_waitingUnlockTermId = 0;
    m_waitingUnlockChapterId = 0;
    ShowUnlockView();
}

int ChatWindowView::ChapterOfClue(int itemId, int termId) const {
    const GameplayManager* gm = GameplayManager::Instance();
    int chapterId = 0;
    if (!gm)
        return 0;
    // The item id is looked at first and the term id just when it is 0. A clue that belongs to no
    // chapter gives 0.
    if (itemId != 0)
        return gm->GameDataMgr.TryGetChapterIdByUnlockItemId(itemId, chapterId) ? chapterId : 0;
    return gm->GameDataMgr.TryGetChapterIdByUnlockTermId(termId, chapterId) ? chapterId : 0;
}

void ChatWindowView::ShowUnlockView() {
    m_unlockViewGo->SetActive(true);
    // The button stays off until the picture has faded in; the callback at the end of the sequence
    // turns it on.
    if (m_unlockButton)
        m_unlockButton->SetInteractable(false);
    if (m_unlockImg)
        m_unlockImg->SetColor({1, 1, 1, 0});
    ChatShell::PlaySound("unlock");
    if (m_unlcokPartle)
        m_unlcokPartle->Play();
    Sequence seq = Tweens::NewSequence();
    seq.AppendInterval(kUnlockWait);
    if (m_unlockImg)
        seq.Append(NodeTweens::Fade(*m_unlockImg, 1.0f, kUnlockFade));
    seq.AppendCallback([this] {
        if (m_unlockButton)
            m_unlockButton->SetInteractable(true);
        if (m_lockClickPartle)
            m_lockClickPartle->Play();
    });
    // Ties the sequence to the view's node, which is how HideUnlockView stops it. Otherwise it
    // could enable the button and start the particles after the view was closed.
    seq.SetTarget(m_unlockViewGo);
    ChatShell::HideReturnButton();
    // The guide may keep this action longer than the window lives. The weak pointer is tested
    // first, so m_unlockButton is not read once the window's own m_alive is gone. The second
    // action captures nothing and needs no such test.
    std::weak_ptr<bool> alive = m_alive;
    Messenger::Broadcast(EventNames::MSG_SHOW_GUIDE, kUnlockGuideId, Action([alive, this] {
                             if (alive.lock() && m_unlockButton)
                                 m_unlockButton->Press();
                         }),
                         Action([] {
                             Messenger::Broadcast(EventNames::MSG_SHOW_GUIDE, kUnlockNextGuideId,
                                                  Action(), Action());
                         }));
}

void ChatWindowView::OnUnlcokButtonClick() {
    GameplayManager* gm = GameplayManager::Instance();
    int chapterId = 0;
    if (gm && m_recentUnlockItemId != 0) {
        if (gm->GameDataMgr.TryGetChapterIdByUnlockItemId(m_recentUnlockItemId, chapterId))
            ChatShell::ShowStoryArticleWindow(chapterId, m_recentUnlockItemId, true);
        else
            Logger::Error("STORY", "Item {0} is not in story", m_recentUnlockItemId);
    } else if (gm && m_recentUnlockTermId != 0) {
        if (gm->GameDataMgr.TryGetChapterIdByUnlockTermId(m_recentUnlockTermId, chapterId))
            ChatShell::ShowStoryArticleWindow(chapterId, m_recentUnlockTermId, true);
        else
            Logger::Error("STORY", "Term {0} is not in story", m_recentUnlockTermId);
    }
    // Brings back the return button that ShowUnlockView hid, whether or not an article was found.
    ChatShell::ShowReturnButton();
    // Comes last because it clears the two ids read above.
    HideUnlockView();
}

void ChatWindowView::HideUnlockView() {
    if (!m_unlockViewGo)
        return;
    Tweens::Kill(m_unlockViewGo);
    m_unlockViewGo->SetActive(false);
    // Clears the clue on display but not a waiting one; Reset clears that itself.
    m_recentUnlockItemId = 0;
    m_recentUnlockTermId = 0;
    if (m_unlcokPartle)
        m_unlcokPartle->Stop();
    if (m_lockClickPartle)
        m_lockClickPartle->Stop();
}

}  // namespace fog
