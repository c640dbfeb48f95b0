/*
 * Switches the chat tab between the contact list and one character's chat window, and passes the
 * dialog engine's reports on to whichever is showing. Init creates both windows once and starts on
 * the list. Each switch first updates the two windows' shown state, then calls UpdateShell, which
 * derives the title, return button and read marks from it, and finally starts the slides. Reports
 * about typing, replies and sheet ends take effect only while the chat with that character is
 * open.
 */
#include "ui/chat/ChatInterface.h"

#include "core/CommonDefine.h"
#include "platform/base/Logger.h"
#include "platform/motion/NodeTweens.h"
#include "platform/scene/Node.h"
#include "rules/ChatStateManager.h"
#include "rules/GameplayManager.h"
#include "ui/chat/ChatShell.h"
#include "ui/chat/ChatWindowView.h"
#include "ui/chat/ContactWindowView.h"
#include "ui/shell/UGUIHelper.h"
#include "ui/shell/UIAnimationHelper.h"

namespace fog {

ChatInterface::~ChatInterface() = default;

void ChatInterface::Init() {
    if (m_bInit)
        return;
    // Set before the work starts, so a later call does not add the windows again even if a
    // template was missing.
    m_bInit = true;
    BaseMainInterface::Init();
    if (Node* list = UGUIHelper::AddChild(GetNode(), ContactWindowView::kTemplate))
        m_contactWin = list->GetComponent<ContactWindowView>();
    if (Node* chat = UGUIHelper::AddChild(GetNode(), ChatWindowView::kTemplate))
        m_chatWin = chat->GetComponent<ChatWindowView>();
    // The two switching methods check for both windows, so with either one missing they do
    // nothing.
    if (!m_contactWin || !m_chatWin) {
        Logger::Error("CHAT", "The chat tab's templates are missing");
        return;
    }
    m_contactWin->Init([this](int id) { OnContactClicked(id); });
    m_chatWin->Init();
    ShowContactWindow(false);
}

void ChatInterface::Show() {
    BaseMainInterface::Show();
    UpdateShell();
    if (m_chatWin)
        m_chatWin->HideUnlockView();
}

bool ChatInterface::IsShowChatWindow() const {
    return m_chatWin && m_chatWin->IsShown;
}

bool ChatInterface::IsChatingWith(int characterId) const {
    return m_chatWin && m_chatWin->IsShown && m_chatWin->CurCharacterId == characterId;
}

void ChatInterface::OnContactClicked(int characterId) {
    if (!m_contactWin || !m_contactWin->IsShow)
        return;
    Logger::Info("Contact Person:{0} is clicked", characterId);
    ShowChatWindow(characterId, true);
}

void ChatInterface::ShowChatWindow(int characterId, bool animate) {
    if (!m_chatWin || !m_contactWin)
        return;
    const float d = animate ? ChatShell::SlideTime(kSlideTime) : 0.0f;
    // The windows change state before UpdateShell runs, because it reads IsShown and
    // CurCharacterId to choose the title and buttons.
    m_chatWin->Show(characterId);
    m_contactWin->Hide();
    UpdateShell();
    // Gestures are off during the slide; its completion callback turns them on again.
    ChatShell::SetGesturesOn(false);
    Node& chat = m_chatWin->GetNode();
    Node& list = m_contactWin->GetNode();
    // A slide still running from the opposite switch would fight over the same nodes, and its
    // completion would move the chat off screen or the list back in.
    NodeTweens::Kill(chat);
    NodeTweens::Kill(list);
    UIAnimationHelper::SlideInRightToLeft(chat, d).OnComplete([&chat] {
        UIAnimationHelper::ResetZero(chat);
        ChatShell::SetGesturesOn(true);
    });
    UIAnimationHelper::SlideOutRightToLeft(list, d).OnComplete(
        [&list] { UIAnimationHelper::ThrowLeft(list); });
}

void ChatInterface::ShowContactWindow(bool animate) {
    if (!m_chatWin || !m_contactWin)
        return;
    const float d = animate ? ChatShell::SlideTime(kSlideTime) : 0.0f;
    m_contactWin->Show();
    m_chatWin->Hide();
    UpdateShell();
    Node& chat = m_chatWin->GetNode();
    Node& list = m_contactWin->GetNode();
    NodeTweens::Kill(chat);
    NodeTweens::Kill(list);
    UIAnimationHelper::SlideOutLeftToRight(chat, d).OnComplete(
        [&chat] { UIAnimationHelper::ThrowRight(chat); });
    if (animate) {
        UIAnimationHelper::SlideInLeftToRight(list, d).OnComplete(
            [&list] { UIAnimationHelper::ResetZero(list); });
    }
}

void ChatInterface::HideChatWindow() {
    if (m_chatWin)
        m_chatWin->Hide();
}

// Also marks the character's messages as read, since an open chat window shows them. The return
// button leads back to the list with a slide.
void ChatInterface::UpdateShell() {
    const bool chatting = IsShowChatWindow();
    const int id = chatting ? m_chatWin->CurCharacterId : 0;
    SetTitle(chatting ? std::string(CommonDefine::CharacterName(id)) : kDefaultTitle);
    if (chatting)
        ChatShell::ShowReturnButtonAndHideNav([this] { ShowContactWindow(true); });
    else
        ChatShell::HideReturnButtonAndShowNav();
    if (chatting && id != 0) {
        if (GameplayManager* gm = GameplayManager::Instance(); gm && gm->ChatMgr)
            gm->ChatMgr->PlayerHasReadAllMsg(id);
    }
}

void ChatInterface::AIIstryingToSendMsg(int characterId) {
    if (IsChatingWith(characterId))
        SetTitle(kTypingTitle);
}

void ChatInterface::SetTitle(std::string title) {
    m_title = std::move(title);
    ChatShell::SetTitle(m_title);
}

// A sentence from the AI plays its sound whichever window is open. If the list is showing, it is
// shown again to take in the new message; if the chat with this character is open, the line is
// added there. With another character's chat open, nothing more happens here.
void ChatInterface::ReceiveNewDsMsg(const SentenceData& sentence, int characterId) {
    if (sentence.GetActorType() == ActorType::ACTOR_AI)
        ChatShell::PlaySound("AIS");
    if (m_contactWin && m_contactWin->IsShow) {
        m_contactWin->Show();
    } else if (IsChatingWith(characterId)) {
        m_chatWin->ReceiveNewChatMsg(sentence);
        // Only the title changes back from "typing": the line may have opened the unlock view,
        // which keeps the return button hidden until it closes.
        SetTitle(std::string(CommonDefine::CharacterName(characterId)));
        // The line appeared in the open chat, so it must not remain counted as unread.
        if (GameplayManager* gm = GameplayManager::Instance(); gm && gm->ChatMgr)
            gm->ChatMgr->PlayerHasReadAllMsg(characterId);
    }
}

void ChatInterface::DoChatReply(const DialogSheetData& sheet, const std::vector<int>& options) {
    if (IsChatingWith(sheet.GetCharacterId()))
        m_chatWin->LoadChatReply(sheet, options);
}

void ChatInterface::ReceiveDsEnd(const DialogSheetData* sheet, int dsId) {
    // The sheet may be null; the character is then worked out from the sheet id alone.
    const int characterId =
        sheet ? sheet->GetCharacterId() : DialogSheetData::GetCharacterIDFrom(dsId);
    if (IsChatingWith(characterId))
        m_chatWin->ReceiveMsgEnd(dsId);
}

}  // namespace fog
