#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/DialogSheetData.h"
#include "content/SentenceData.h"
#include "platform/base/Messenger.h"
#include "platform/base/Timers.h"
#include "platform/math/Geometry.h"
#include "platform/scene/Component.h"
#include "platform/widgets/LayoutGroup.h"
#include "ui/chat/ChatBubbleView.h"

namespace fog {

class Button;
class ChatItemOption;
class ChatReplyAnswer;
class Image;
class Node;
class ParticleSystem;
class ScrollRect;
class VerticalLayoutGroup;

enum class ChatWindowState { None = 0, Normal = 1, Reply = 2, Transition = 3 };

// The conversation with one character: the bubbles and end markers of its sheets in a scroll
// view (older sheets paged in near the top), the reply table that rises with the answers or
// the player's openers, the evidence panel, and the unlock view of a clue found while talking.
class ChatWindowView : public Component {
public:
    static constexpr const char* kTemplate = "Prefabs/UI/Chat/ChatWindow";
    static constexpr const char* kPool = "ChatContent";
    static constexpr const char* kBubble = "ChatBubble";
    static constexpr const char* kEnd = "ChatEnd";
    static constexpr float CHECK_LOAD_PRE_CHAT_INTERVAL = 0.2f;
    static constexpr float kLoadPreChatDistance = 500.0f;
    static constexpr float kPopUpDelay = 3.0f;
    static constexpr float kBubbleSlideTime = 0.2f;
    static constexpr float kItemPanelTime = 0.2f;
    static constexpr float kUnlockWait = 1.4f;
    static constexpr float kUnlockFade = 0.2f;
    static constexpr int kUnlockGuideId = 17;
    static constexpr int kUnlockNextGuideId = 18;

    ~ChatWindowView() override;

    void Init();
    void Show(int characterId);
    void Hide();
    void Reset();
    void ReceiveNewChatMsg(const SentenceData& sentence);
    void LoadChatReply(const DialogSheetData& dsData, const std::vector<int>& options);
    void ReceiveMsgEnd(int dsid);
    void HideUnlockView();
    // Lays every bubble out again at the player's text size, keeping their order.
    void Reflow();

    // From the reply widgets.
    void PlayerReplyWith(int dsid, int sentenceId, bool isRightAnswer);
    // The card presented picks the branch: the answer's, its own reaction or the general one.
    void PlayerPresented(int dsid, int sentenceId, int itemId);
    void OpenItemOptionsWin(int dsid, int sentenceId, const SentenceData& sentence);
    void ShowSelectItemAni(int itemId, Vector2 pinPos);
    // The engine would not start the picked opener: offer again what may still be started.
    void OnOpenerRefused(int dsid);

    // Bound to widgets.
    void OnReplyButtonClick();
    void OnScrollRectPointDown();
    void OnScrollBeginDrag();
    void OnScrollEndDrag();
    void OnUnlcokButtonClick();

    bool IsShown = false;
    int CurCharacterId = 0;
    ChatWindowState WindowState = ChatWindowState::Normal;
    float ContentSpace = 24.0f;
    float TablePopoutTime = 0.3f;

    // For the tests and the benchmarks.
    const std::vector<Node*>& ContentItems() const { return m_contentRectList; }
    Node* Content() const;
    ScrollRect* ChatScroll() const { return m_chatScrollRect; }
    Node* ReplyTable() const { return m_replyTableRectTrans; }
    Button* ReplyButton() const { return m_replyBtn; }
    const std::vector<ChatReplyAnswer*>& Answers() const { return m_answerBtnList; }
    const std::vector<ChatItemOption*>& ItemCards() const { return m_itemOptions; }
    ScrollRect* ItemPanel() const { return m_itemOptonScroll; }
    ChatItemOption* SentCard() const { return m_itemOptionAni; }
    Node* PendingDots() const { return m_msgDotAni; }
    Node* UnlockView() const { return m_unlockViewGo; }
    Button* UnlockButton() const { return m_unlockButton; }
    int NextLoadDsIdIndex() const { return m_nextLoadDsIdIndex; }
    bool PlayerToCharacter() const { return m_playerToCharacter; }
    bool PopUpScheduled() const { return m_popUpReplyTable != 0; }

    void Update() override;

private:
    void LoadCurChatContent();
    void LoadPreChatContent();
    ChatBubbleView* AddSentence(const SentenceData& data, RectEdge edge);
    void AddEnd(RectEdge edge);
    void AddContent(Node& item, float height, RectEdge edge);
    void TryToLoadPlayerDs();
    void SchedulePopUp();
    void CancelPopUp();
    void FillAnswers(int dsid, std::vector<int> options);
    void PopUpReplyTable();
    void PopdownReplyTable();
    void AdjustScrollRectPosWhenReply();
    void HideItemOptions();
    void ResetReplyTable();
    void HideAllAnswers();
    void CloseReplyTable();
    void ShowUnlockView();
    void OnClueUnlocked(int itemId, int termId);
    void OnArticleUnlocked(int chapterId);
    // The article that holds the clue, or 0 when the clue belongs to none.
    int ChapterOfClue(int itemId, int termId) const;
    void ScrollToBottomNow();
    void SetContentHeight(float height);
    float ContentHeight() const;

    ScrollRect* m_chatScrollRect = nullptr;
    Node* m_chatScrollRectTrans = nullptr;
    Node* m_replyTableRectTrans = nullptr;
    VerticalLayoutGroup* m_replyBtnsLayout = nullptr;
    Node* m_bg1 = nullptr;
    Node* m_bg2 = nullptr;
    Button* m_replyBtn = nullptr;
    std::vector<ChatReplyAnswer*> m_answerBtnList;
    std::vector<ChatItemOption*> m_itemOptions;
    ScrollRect* m_itemOptonScroll = nullptr;
    ChatItemOption* m_itemOptionAni = nullptr;
    Node* m_msgDotAni = nullptr;
    Node* m_unlockViewGo = nullptr;
    Button* m_unlockButton = nullptr;
    Image* m_unlockImg = nullptr;
    ParticleSystem* m_unlcokPartle = nullptr;
    ParticleSystem* m_lockClickPartle = nullptr;

    std::vector<Node*> m_contentRectList;
    Vector2 m_replayTableOriginPos{0, 0};
    Padding m_replayLayoutOriginPadding;
    float m_replyTableMoveDis = 0.0f;
    int m_recentUnlockItemId = 0;
    int m_recentUnlockTermId = 0;
    // A clue revealed while its article is still locked: announced when that article unlocks
    // (usually at the end of the same conversation), so the button never opens a locked article.
    int m_waitingUnlockItemId = 0;
    int m_waitingUnlockTermId = 0;
    int m_waitingUnlockChapterId = 0;
    int m_nextLoadDsIdIndex = -1;
    float m_checkLoadPreChatTimer = 0.0f;
    bool m_isDragging = false;
    bool m_playerToCharacter = false;
    bool m_inited = false;
    Timers::TimerId m_popUpReplyTable = 0;
    Timers::TimerId m_fillAnswers = 0;
    Timers::TimerId m_popdown = 0;
    std::vector<int> m_plyaerDsHelpList;
    std::vector<std::pair<const char*, Messenger::ListenerId>> m_listeners;
    // Lets the unlock tutorial's action outlive the window safely.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace fog
