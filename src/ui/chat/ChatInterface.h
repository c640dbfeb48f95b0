#pragma once

#include <string>
#include <vector>

#include "rules/IChatInterface.h"
#include "ui/shell/BaseMainInterface.h"

namespace fog {

class ChatWindowView;
class ContactWindowView;

// The chat tab: the contact list and the chat window, switched with a 0.2 s slide, keeping the
// shared title and the return button in step. It is the screen the dialog-sheet engine
// reports to: typing, sentences, replies wanted and sheet ends.
class ChatInterface : public BaseMainInterface, public IChatInterface {
public:
    static constexpr const char* kTemplate = "Prefabs/UI/Chat/ChatInterface";
    static constexpr const char* kTypingTitle = "对方正在输入中...";
    static constexpr const char* kDefaultTitle = "雾语";
    static constexpr float kSlideTime = 0.2f;

    ~ChatInterface() override;

    void Init() override;
    void Show() override;
    MainInterfaceType GetInterfaceType() const override { return MainInterfaceType::Chat; }

    // Opens the chat window of a character (with the 0.2 s slide when `animate`).
    void ShowChatWindow(int characterId, bool animate);
    // Shows the contact list (slid in when `animate`).
    void ShowContactWindow(bool animate);
    void HideChatWindow();
    // Whether a chat window is open.
    bool IsShowChatWindow() const;
    bool IsShowChat() const { return IsShowChatWindow(); }

    // IChatInterface
    void AIIstryingToSendMsg(int characterId) override;
    void ReceiveNewDsMsg(const SentenceData& sentence, int characterId) override;
    void DoChatReply(const DialogSheetData& sheet, const std::vector<int>& options) override;
    void ReceiveDsEnd(const DialogSheetData* sheet, int dsId) override;
    bool IsChatingWith(int characterId) const override;

    // The title the tab last asked the main screen to show.
    const std::string& Title() const { return m_title; }
    ContactWindowView* ContactWindow() const { return m_contactWin; }
    ChatWindowView* ChatWindow() const { return m_chatWin; }

private:
    void OnContactClicked(int characterId);
    void UpdateShell();
    void SetTitle(std::string title);

    ContactWindowView* m_contactWin = nullptr;
    ChatWindowView* m_chatWin = nullptr;
    bool m_bInit = false;
    std::string m_title;
};

}  // namespace fog
