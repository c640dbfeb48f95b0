#pragma once

#include <optional>
#include <string>
#include <vector>

#include "CliOutput.h"
#include "rules/IChatInterface.h"

namespace fog {

class GameplayManager;

// The chat tab of the text player: a chat window that is open on one character or closed
// (the contact list). It receives what the dialog-sheet engine reports, as the real chat
// interface does, prints it, and hands the player's replies back the way the real window
// does: a plain reply is a right answer, evidence is right when it is the expected item, an
// opener starts its sheet and at once answers with sentence 0.
class CliChatWindow : public IChatInterface {
public:
    explicit CliChatWindow(CliOutput& out) : m_out(out) {}

    void AIIstryingToSendMsg(int characterId) override;
    void ReceiveNewDsMsg(const SentenceData& sentence, int characterId) override;
    void DoChatReply(const DialogSheetData& sheet, const std::vector<int>& options) override;
    void ReceiveDsEnd(const DialogSheetData* sheet, int dsId) override;
    bool IsChatingWith(int characterId) const override;

    // Opens the window on a character (closing whatever it showed) and prints the newest
    // finished conversation, the one in progress, and what the player may answer.
    void Show(int characterId);
    void Hide();
    bool IsShown() const { return m_shown; }
    int CurCharacterId() const { return m_characterId; }

    // Picks offered reply `number` (1-based), or opener `number` when no sheet waits for an
    // answer. False (and an error line) when there is nothing to pick.
    bool Reply(int number);
    // Presents an item for the offered reply that asks for evidence.
    bool Present(int itemId);

private:
    struct Offer {
        int dsid = 0;
        std::vector<int> options;
    };
    struct Panel {
        int dsid = 0;
        int sentenceId = 0;
    };

    void Reset();
    void LoadPlayerDs();
    bool PickOpener(int dsid, std::optional<int> evidence);
    void OpenPanel(int dsid, int sentenceId);
    bool PresentFor(int dsid, int sentenceId, int itemId);
    // `presentedItem`: the card the player presents, 0 for a reply without evidence.
    void PlayerReplyWith(int dsid, int sentenceId, int presentedItem = 0);
    // As an event line when the offer arrives while the window is open.
    void PrintOffer(bool asEvent) const;
    void PrintOpeners() const;
    std::string SentenceLine(int dsid, int sentenceId, int characterId) const;

    CliOutput& m_out;
    bool m_shown = false;
    int m_characterId = 0;
    bool m_playerToCharacter = false;
    bool m_loading = false;
    bool m_typingWhileLoading = false;
    std::optional<Offer> m_offer;
    std::optional<Panel> m_panel;
    std::vector<int> m_openers;  // sheets offered as openers, in slot order (main, branch, chat)
};

}  // namespace fog
