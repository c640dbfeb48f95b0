#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/DialogSheetData.h"
#include "content/SentenceData.h"
#include "platform/base/Messenger.h"
#include "platform/base/Timers.h"
#include "state/ChatState.h"

namespace fog {

// The dialog-sheet engine: runs the conversations, one sheet in progress per character.
// A character's sentence is typed for its delay on an unscaled one-shot timer, the player's
// replies are offered to the chat screen, every shown sentence is recorded with its effects,
// and the sheet closes when its tree ends. Talks to the chat screen through ScreenSeams.
class ChatStateManager {
public:
    ChatStateManager() = default;
    // Removes its listener and cancels the typing timers it started.
    ~ChatStateManager();
    ChatStateManager(const ChatStateManager&) = delete;
    ChatStateManager& operator=(const ChatStateManager&) = delete;

    // Takes the sub-record (not owned); listens for MSG_GAME_LOAD_COMPLETE to resume.
    void Init(ChatState& states);

    // Starts the sheet; callers check GameplayManager::IsDSCanbeTriggered first.
    void StartOneNewDs(int dsid, bool sendNext);
    // Shows one sentence: a character's when its typing timer fires, the player's reply when
    // the chat window hands it back (with the rightness the window worked out).
    void ReceiveOneChatMsg(int dsid, int sentenceId, bool isRightAnswer);
    // Shows the player's reply that presents a card, and goes on with the branch written for
    // that card: the answer's, the card's own reaction, or the one for any other wrong card.
    void ReceiveEvidence(int dsid, int sentenceId, int itemId);
    // Ends the sheet; also the time-out's end. Notifies the screen and broadcasts MSG_DS_END
    // even when the sheet was not in progress.
    void CompleteDs(int dsId);

    bool IsDsTriggerd(int dsid) const;
    // The sheet in progress of the sheet's character; 0 when none or no such character.
    int GetCurDSId(int dsid) const;
    ChatCharacterState* GetCharacterChatState(int characterId);
    const ChatCharacterState* GetCharacterChatState(int characterId) const;
    ChatCharacterState* GetCharacterChatStateByDsId(int dsId);
    // The sentences shown in that sheet (in progress or finished), or nullptr.
    const std::vector<int>* GetChatContent(int dsid) const;
    // For the chat window when it opens: index of the last finished sheet (-1 when none),
    // a copy of the sentences of the sheet in progress and that sheet (nullopt / nullptr when
    // none). Then offers the pending replies once more, or schedules the pending sentence when
    // none is being typed (a line already typing keeps its timer and is only announced again).
    void LoadCurChatContent(int characterId, int& netDsIndex,
                            std::optional<std::vector<int>>& sentences,
                            const DialogSheetData*& dialogData);
    // The finished sheet at that index and its sentences; dsId 0 and nullptr outside the list.
    const std::vector<int>* GetFinishedChatContent(int characterId, int dsIndex, int& dsId) const;
    bool GotNewMsg(int characterId) const;
    bool GotCanChat(int characterId) const;
    void PlayerHasReadAllMsg(int characterId);
    // The contact's latest line; empty when there is none.
    std::string GetLatestMsgText(int characterId);
    // The sheet from the cache, loaded on first use; nullptr when it has no index entry or no
    // readable text (remembered, so a sheet is read at most once per run).
    const DialogSheetData* GetDSData(int dsid);
    // Sentence `sentenceId` of that sheet; nullptr when the sheet or the sentence is missing.
    const SentenceData* GetSentenceData(int dsid, int sentenceId);
    // The contact list's order key; larger ranks higher.
    int GetContactRankPriority(int characterId) const;

    // Puts a sheet into the cache as if it had been loaded (tools and tests that build
    // content in memory).
    void AddDSData(DialogSheetData sheet);
    // Typing timers that have not fired yet.
    std::size_t PendingSentenceCount() const { return m_pendingTimers.size(); }

private:
    // `branch`: which child of a fork follows (0 after a wrong card, 1 after the answer and
    // after the character's own line, 2 on: the reactions to particular wrong cards).
    void Receive(int dsid, int sentenceId, std::size_t branch);
    bool PrepareNextSentence(ChatCharacterState& chat, std::size_t branch);
    void DispatchCandidates(int dsid, const std::vector<int>& candidates, std::size_t branch);
    void ScheduleSentence(int dsid, int sentenceId);
    void RepairSentenceList(ChatCharacterState& chat);
    void ResumeAfterLoad();
    bool IsTyping(int dsid) const;

    ChatState* m_chatState = nullptr;
    std::unordered_map<int, std::unique_ptr<DialogSheetData>> m_dsCache;  // null: failed load
    std::unordered_map<Timers::TimerId, int> m_pendingTimers;             // timer -> its sheet
    Messenger::ListenerId m_loadCompleteListener = Messenger::kRefused;
};

}  // namespace fog
