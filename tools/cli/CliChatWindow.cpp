/*
 * Prints a character's chat as text and passes the player's replies and evidence to the game
 * rules. What the player can do next is held in m_offer (replies), m_panel (a reply waiting for
 * evidence) and m_openers (conversations to start). Show rebuilds these from the saved chat, and
 * DoChatReply and ReceiveDsEnd change them as a conversation goes on. Reply and Present both lead
 * to PlayerReplyWith, which clears all three before it calls the rules, so an offer made during
 * that call is kept.
 */
#include "CliChatWindow.h"

#include <algorithm>

#include <fmt/format.h>

#include "CliText.h"
#include "content/SheetName.h"
#include "core/CommonDefine.h"
#include "rules/CharacterStateManager.h"
#include "rules/ChatStateManager.h"
#include "rules/GameEventManager.h"
#include "rules/GameplayManager.h"

namespace fog {

namespace {

GameplayManager& Gm() {
    return *GameplayManager::Instance();
}

}  // namespace

void CliChatWindow::AIIstryingToSendMsg(int characterId) {
    // Held back while Show prints the history, which then adds the notice below the last sentence.
    if (m_loading && characterId == m_characterId) {
        m_typingWhileLoading = true;
        return;
    }
    m_out.Event(fmt::format("typing {}", CliText::Character(characterId)));
}

void CliChatWindow::ReceiveNewDsMsg(const SentenceData& sentence, int characterId) {
    const ChatCharacterState* chat = Gm().ChatMgr->GetCharacterChatState(characterId);
    const int dsid = chat ? chat->CurDSId : 0;
    m_out.Event(fmt::format("[{}#{}] {}: {}", dsid, sentence.sid,
                            CliText::Speaker(sentence, characterId),
                            CliText::SentenceBody(sentence)));
}

void CliChatWindow::DoChatReply(const DialogSheetData& sheet, const std::vector<int>& options) {
    const int characterId = sheet.GetCharacterId();
    if (!IsChatingWith(characterId)) {
        // The offer reaches the window when the chat is next opened.
        m_out.Event(fmt::format("waiting for your reply: {}", CliText::Character(characterId)));
        return;
    }
    // The player has just picked an opener: the picked answer sends sentence 0 itself.
    if (m_playerToCharacter && !options.empty() && options.front() == 0)
        return;
    if (ChatCharacterState* chat = Gm().ChatMgr->GetCharacterChatStateByDsId(sheet.dsid)) {
        chat->CanChat = true;
    }
    m_offer = Offer{sheet.dsid, options};
    // A running conversation has replies to choose from, so openers no longer apply.
    m_openers.clear();
    // During Show the offer is only stored; Show prints it after the history.
    if (!m_loading)
        PrintOffer(true);
}

void CliChatWindow::ReceiveDsEnd(const DialogSheetData* sheet, int dsId) {
    const int characterId = DialogSheetData::GetCharacterIDFrom(dsId);
    m_out.Event(fmt::format("end [{}] {}", dsId, CliText::Character(characterId)));
    // The end is reported for any character, but the pending choices belong to the open chat
    // alone.
    if (!IsChatingWith(characterId))
        return;
    m_offer.reset();
    m_panel.reset();
    m_openers.clear();
}

bool CliChatWindow::IsChatingWith(int characterId) const {
    return m_shown && m_characterId == characterId;
}

// Clearing m_shown makes IsChatingWith false for everyone, so later offers are only announced and
// not stored.
void CliChatWindow::Reset() {
    m_shown = false;
    m_characterId = 0;
    m_playerToCharacter = false;
    m_loading = false;
    m_typingWhileLoading = false;
    m_offer.reset();
    m_panel.reset();
    m_openers.clear();
}

void CliChatWindow::Show(int characterId) {
    Reset();
    // Set before loading, because DoChatReply stores an offer only for the character whose chat is
    // shown.
    m_shown = true;
    m_characterId = characterId;
    auto& gm = Gm();
    const bool dead = !gm.CharacterMgr->IsCharacterAlive(characterId) &&
                      gm.CharacterMgr->ResurrectionCharacterId() != characterId;
    m_out.Line(fmt::format("chat {}{}", CliText::Character(characterId), dead ? " (dead)" : ""));

    m_loading = true;
    // Stays -1 when there is no finished conversation, since 0 is a valid index.
    int lastFinished = -1;
    std::optional<std::vector<int>> current;
    const DialogSheetData* sheet = nullptr;
    // An offer or typing notice raised inside this call lands in m_offer or m_typingWhileLoading
    // and is printed further down.
    gm.ChatMgr->LoadCurChatContent(characterId, lastFinished, current, sheet);
    if (lastFinished >= 0) {
        int dsid = 0;
        if (const auto* finished =
                gm.ChatMgr->GetFinishedChatContent(characterId, lastFinished, dsid)) {
            for (int sid : *finished)
                m_out.Line("  " + SentenceLine(dsid, sid, characterId));
            m_out.Line(fmt::format("  -- end [{}] --", dsid));
        }
    }
    // Both are needed: the list gives the sentence ids, the sheet the conversation they belong to.
    if (current && sheet) {
        for (int sid : *current)
            m_out.Line("  " + SentenceLine(sheet->dsid, sid, characterId));
    }
    LoadPlayerDs();
    m_loading = false;

    if (m_offer)
        PrintOffer(false);
    if (m_typingWhileLoading) {
        m_out.Line(fmt::format("  {} is typing", CommonDefine::CharacterName(characterId)));
    }
    if (!m_openers.empty())
        PrintOpeners();
    // The wording depends on the current conversation alone; with only a finished one above, it
    // still says there is none.
    if (!m_offer && !m_typingWhileLoading && m_openers.empty()) {
        m_out.Line(current ? "  (nothing pending)" : "  (no conversation)");
    }
    gm.ChatMgr->PlayerHasReadAllMsg(characterId);
}

void CliChatWindow::Hide() {
    Reset();
}

void CliChatWindow::LoadPlayerDs() {
    auto& gm = Gm();
    const ChatCharacterState* chat = gm.ChatMgr->GetCharacterChatState(m_characterId);
    // Openers exist only between conversations: a CurDSId other than 0 means one is still running.
    if (!chat || chat->CurDSId != 0)
        return;
    if (!gm.CharacterMgr->IsCharacterAlive(m_characterId) &&
        gm.CharacterMgr->ResurrectionCharacterId() != m_characterId) {
        return;
    }
    std::vector<int> available;
    gm.EventMgr->GetAvailablePlayerDsList(m_characterId, available);
    // One place per kind, printed as main, branch, chat whatever order the list has. A later entry
    // replaces an earlier one of its kind: branches 5 and then 6 leave 6.
    int slots[3] = {0, 0, 0};
    for (int dsid : available) {
        const DsBaseInfo* info = gm.GameDataMgr.GetDsBaseInfo(dsid);
        if (!info || info->priority < 0)
            continue;
        switch (info->GetDsTypeID()) {
            case DSType::DS_MAIN:
                slots[0] = dsid;
                break;
            case DSType::DS_BRANCH:
                slots[1] = dsid;
                break;
            case DSType::DS_CHAT:
                slots[2] = dsid;
                break;
            default:
                break;
        }
    }
    for (int dsid : slots) {
        if (dsid == 0)
            continue;
        // From here on DoChatReply drops an offer that begins with sentence 0, because PickOpener
        // sends that sentence itself.
        m_playerToCharacter = true;
        // PrintOpeners relies on this check when it reads sentence 0 without testing for null.
        if (gm.ChatMgr->GetSentenceData(dsid, 0))
            m_openers.push_back(dsid);
    }
}

// Numbers count from 1 as printed. An offer is tried first, then a waiting panel, then the
// openers; the result tells whether the command was accepted.
bool CliChatWindow::Reply(int number) {
    if (!m_shown) {
        m_out.Error("no chat window is open (open C first)");
        return false;
    }
    auto& gm = Gm();
    if (m_offer) {
        if (number < 1 || number > static_cast<int>(m_offer->options.size())) {
            m_out.Error(
                fmt::format("reply {} is not offered (1-{})", number, m_offer->options.size()));
            return false;
        }
        const int dsid = m_offer->dsid;
        // Reply 2 is options[1]; the range check above keeps the index valid.
        const int sid = m_offer->options[static_cast<std::size_t>(number - 1)];
        const SentenceData* sentence = gm.ChatMgr->GetSentenceData(dsid, sid);
        if (!sentence) {
            m_out.Error(fmt::format("sheet {} has no sentence {}", dsid, sid));
            return false;
        }
        // The offer is kept when the panel opens, so another reply number can still be chosen
        // instead.
        if (sentence->GotAvailableOptions()) {
            OpenPanel(dsid, sid);
            return true;
        }
        m_out.Line(fmt::format("reply {}: [{}#{}]", number, dsid, sid));
        PlayerReplyWith(dsid, sid);
        return true;
    }
    // Reached with no offer standing, as after an opener that wants evidence: a number can't
    // answer it, only an item.
    if (m_panel) {
        m_out.Error("this reply needs evidence: present ITEM");
        return false;
    }
    if (!m_openers.empty()) {
        if (number < 1 || number > static_cast<int>(m_openers.size())) {
            m_out.Error(fmt::format("opener {} is not offered (1-{})", number, m_openers.size()));
            return false;
        }
        return PickOpener(m_openers[static_cast<std::size_t>(number - 1)], std::nullopt);
    }
    m_out.Error("no reply or opener is offered");
    return false;
}

bool CliChatWindow::Present(int itemId) {
    if (!m_shown) {
        m_out.Error("no chat window is open (open C first)");
        return false;
    }
    auto& gm = Gm();
    const auto asksFor = [&](int dsid, int sid) {
        const SentenceData* s = gm.ChatMgr->GetSentenceData(dsid, sid);
        return s && s->GotAvailableOptions() &&
               std::find(s->optionalitemids.begin(), s->optionalitemids.end(), itemId) !=
                   s->optionalitemids.end();
    };
    // An open panel narrows the choice to its own sentence; an item wanted by another offered
    // reply is refused.
    if (m_panel) {
        if (!asksFor(m_panel->dsid, m_panel->sentenceId)) {
            m_out.Error(fmt::format("item {} is not among the evidence offered", itemId));
            return false;
        }
        return PresentFor(m_panel->dsid, m_panel->sentenceId, itemId);
    }
    if (m_offer) {
        // Tells the two errors apart: a wrong item for replies that take evidence, or no such
        // reply at all.
        bool anyEvidence = false;
        for (int sid : m_offer->options) {
            const SentenceData* s = gm.ChatMgr->GetSentenceData(m_offer->dsid, sid);
            anyEvidence = anyEvidence || (s && s->GotAvailableOptions());
            // The item itself picks the reply: the first in printed order that accepts it is sent,
            // with no number needed.
            if (asksFor(m_offer->dsid, sid))
                return PresentFor(m_offer->dsid, sid, itemId);
        }
        m_out.Error(anyEvidence ? fmt::format("item {} is not among the evidence offered", itemId)
                                : std::string("no offered reply asks for evidence"));
        return false;
    }
    // The loop must return straight after PickOpener, which can clear the list being walked.
    for (int dsid : m_openers) {
        if (asksFor(dsid, 0))
            return PickOpener(dsid, itemId);
    }
    m_out.Error("no offered reply asks for evidence");
    return false;
}

bool CliChatWindow::PickOpener(int dsid, std::optional<int> evidence) {
    auto& gm = Gm();
    const SentenceData* opener = gm.ChatMgr->GetSentenceData(dsid, 0);
    if (!opener) {
        m_out.Error(fmt::format("sheet {} has no opener", dsid));
        return false;
    }
    // Asked before the opener line is printed, so a refused conversation shows only the error.
    if (!gm.IsDSCanbeTriggered(dsid)) {
        m_out.Error(fmt::format("conversation {} can't start now", dsid));
        return false;
    }
    m_out.Line(fmt::format("opener [{}]: {}", dsid, CliText::ReplyLabel(*opener)));
    // The conversation is started before its sentence 0 is sent or its evidence asked for.
    if (!gm.TryToStartOneDs(dsid, true)) {
        m_out.Error(fmt::format("conversation {} did not start", dsid));
        return false;
    }
    if (!opener->GotAvailableOptions()) {
        PlayerReplyWith(dsid, 0);
        return true;
    }
    if (evidence)
        return PresentFor(dsid, 0, *evidence);
    OpenPanel(dsid, 0);
    return true;
}

// Callers have already found this sentence and seen that it takes evidence, so it is used here
// without a null check.
void CliChatWindow::OpenPanel(int dsid, int sentenceId) {
    const SentenceData* sentence = Gm().ChatMgr->GetSentenceData(dsid, sentenceId);
    m_panel = Panel{dsid, sentenceId};
    m_out.Line(fmt::format("evidence for [{}#{}]: present one of", dsid, sentenceId));
    for (int id : sentence->optionalitemids) {
        // A 0 in the list is no item and is left out.
        if (id != 0)
            m_out.Line("  " + CliText::Item(id));
    }
}

// A wrong item is sent as well and also returns true: the result means the item was presented, not
// that it was right.
bool CliChatWindow::PresentFor(int dsid, int sentenceId, int itemId) {
    const SentenceData* sentence = Gm().ChatMgr->GetSentenceData(dsid, sentenceId);
    const bool right = itemId == sentence->answeritemid;
    m_out.Line(fmt::format("present {} for [{}#{}]: {}", CliText::Item(itemId), dsid, sentenceId,
                           right ? "right" : "wrong"));
    PlayerReplyWith(dsid, sentenceId, itemId);
    return true;
}

// The ids come by value, so callers can pass them straight out of m_offer or m_panel although both
// are cleared first.
void CliChatWindow::PlayerReplyWith(int dsid, int sentenceId, int presentedItem) {
    m_offer.reset();
    m_panel.reset();
    m_openers.clear();
    // The rules choose what follows a card: a wrong card may have a reaction of its own.
    if (presentedItem != 0)
        Gm().ChatMgr->ReceiveEvidence(dsid, sentenceId, presentedItem);
    else
        Gm().ChatMgr->ReceiveOneChatMsg(dsid, sentenceId, true);
}

// Needs a stored offer. The flag changes only how the heading is printed; the replies look the
// same either way.
void CliChatWindow::PrintOffer(bool asEvent) const {
    const std::string head =
        fmt::format("replies [{}] {}:", m_offer->dsid, CliText::Character(m_characterId));
    if (asEvent) {
        m_out.Event(head);
    } else {
        m_out.Line(head);
    }
    int n = 1;
    for (int sid : m_offer->options) {
        const SentenceData* s = Gm().ChatMgr->GetSentenceData(m_offer->dsid, sid);
        // A missing sentence still takes a number, which keeps the printed numbers in step with
        // the positions Reply uses.
        m_out.Line(fmt::format("  {}) {}", n++, s ? CliText::ReplyLabel(*s) : "?"));
    }
}

void CliChatWindow::PrintOpeners() const {
    m_out.Line("openers:");
    int n = 1;
    for (int dsid : m_openers) {
        const SentenceData* s = Gm().ChatMgr->GetSentenceData(dsid, 0);
        m_out.Line(fmt::format("  {}) [{} {}] {}", n++, SheetName::TypeName(dsid), dsid,
                               CliText::ReplyLabel(*s)));
    }
}

// A sentence that can't be found gets a line with a question mark, so the history shows the gap.
std::string CliChatWindow::SentenceLine(int dsid, int sentenceId, int characterId) const {
    const SentenceData* s = Gm().ChatMgr->GetSentenceData(dsid, sentenceId);
    if (!s)
        return fmt::format("[{}#{}] ?", dsid, sentenceId);
    return fmt::format("[{}#{}] {}: {}", dsid, sentenceId, CliText::Speaker(*s, characterId),
                       CliText::SentenceBody(*s));
}

}  // namespace fog
