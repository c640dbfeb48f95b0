/*
 * Plays each character's dialog sheet sentence by sentence. PrepareNextSentence takes the children
 * of the last sentence shown, and DispatchCandidates either puts a character's line on a typing
 * timer or offers the replies to the screen. Timer deliveries and the player's answers meet in
 * Receive, which records the sentence, applies its effects and prepares the next one, until no
 * children are left and CompleteDs closes the sheet. Events and screen calls on the way may change
 * the chat record, so it is looked up again after them. Sheets are loaded on first use and cached.
 */
#include "rules/ChatStateManager.h"

#include <algorithm>

#include "content/ContentText.h"
#include "core/CommonDefine.h"
#include "core/DebugLogDefine.h"
#include "core/EventNames.h"
#include "platform/base/Logger.h"
#include "rules/CharacterStateManager.h"
#include "rules/GameplayManager.h"
#include "rules/ItemStateManager.h"
#include "rules/Pace.h"
#include "rules/ScreenSeams.h"

namespace fog {

namespace {

// Positions in a sentence's child list. With children 7 and 9, a wrong card leads to 7 and any
// ordinary answer to 9; with a single child both lead to it, because DispatchCandidates falls back
// to position 0.
constexpr std::size_t kAfterWrongCard = 0;
constexpr std::size_t kAfterAnswer = 1;

}  // namespace

ChatStateManager::~ChatStateManager() {
    Messenger::RemoveListener(EventNames::MSG_GAME_LOAD_COMPLETE, m_loadCompleteListener);
    // The timer callbacks capture this, so none may outlive the manager.
    for (const auto& pending : m_pendingTimers)
        Timers::Cancel(pending.first);
}

void ChatStateManager::Init(ChatState& states) {
    // Only the address is kept, so the record must outlive its use here. Before Init the lookups
    // below answer null.
    m_chatState = &states;
    m_loadCompleteListener =
        Messenger::AddListener(EventNames::MSG_GAME_LOAD_COMPLETE, [this]() { ResumeAfterLoad(); });
}

const DialogSheetData* ChatStateManager::GetDSData(int dsid) {
    if (auto it = m_dsCache.find(dsid); it != m_dsCache.end())
        return it->second.get();
    std::unique_ptr<DialogSheetData> sheet;
    const GameplayManager* gm = GameplayManager::Instance();
    const DsBaseInfo* info = gm != nullptr ? gm->GameDataMgr.GetDsBaseInfo(dsid) : nullptr;
    if (info != nullptr) {
        auto loaded =
            ContentText::Load<DialogSheetData>(ContentText::DialogSheetPath(dsid, info->fileName));
        if (loaded)
            sheet = std::make_unique<DialogSheetData>(std::move(*loaded));
    }
    const DialogSheetData* result = sheet.get();
    // A sheet that could not be found or loaded is cached as null, so later calls return null at
    // once and do not try again. The cache owns the sheet, which keeps the returned pointer valid
    // as long as the entry is not replaced.
    m_dsCache.emplace(dsid, std::move(sheet));
    return result;
}

// Replaces whatever is cached under the id, including a null left by a failed load. The old sheet
// is destroyed, so pointers that GetDSData gave out for this id must not be used afterwards.
void ChatStateManager::AddDSData(DialogSheetData sheet) {
    const int dsid = sheet.dsid;
    m_dsCache[dsid] = std::make_unique<DialogSheetData>(std::move(sheet));
}

const SentenceData* ChatStateManager::GetSentenceData(int dsid, int sentenceId) {
    const DialogSheetData* sheet = GetDSData(dsid);
    return sheet != nullptr ? sheet->GetSentence(sentenceId) : nullptr;
}

void ChatStateManager::StartOneNewDs(int dsid, bool sendNext) {
    ChatCharacterState* chat = GetCharacterChatStateByDsId(dsid);
    if (chat == nullptr)
        return;
    // Set before the broadcast, so that listeners already find the sheet running. With sendNext
    // false nothing is scheduled here, and the first sentence waits for a later call such as
    // LoadCurChatContent.
    chat->CurDSId = dsid;
    Messenger::Broadcast(EventNames::MSG_DS_START, dsid);
    // A listener may have ended the sheet again (it reads the record afresh).
    if (sendNext)
        PrepareNextSentence(*GetCharacterChatStateByDsId(dsid), kAfterAnswer);
}

// Returns false when nothing can follow, which Receive takes as the end of the sheet. True means
// only that there were candidates: if DispatchCandidates then refuses them, the sheet stays open.
bool ChatStateManager::PrepareNextSentence(ChatCharacterState& chat, std::size_t branch) {
    if (chat.CurDSId == CommonDefine::INVALID_DS_ID)
        return false;
    const int last = chat.GetLastSentenceId();
    std::vector<int> candidates;
    if (last == CommonDefine::INVALID_SENTECE_ID) {
        // Nothing shown yet: a sheet begins at sentence 0.
        candidates.push_back(0);
    } else {
        const DialogSheetData* sheet = GetDSData(chat.CurDSId);
        const std::vector<int>* children =
            sheet != nullptr ? sheet->GetSencenceChildren(last) : nullptr;
        if (children == nullptr || children->empty())
            return false;
        candidates = *children;
    }
    DispatchCandidates(chat.CurDSId, candidates, branch);
    return true;
}

void ChatStateManager::DispatchCandidates(int dsid, const std::vector<int>& candidates,
                                          std::size_t branch) {
    ChatCharacterState* chat = GetCharacterChatStateByDsId(dsid);
    // The candidates belong to dsid, so they are dropped unless that sheet is the one its
    // character is running now.
    const int current = chat != nullptr ? chat->CurDSId : CommonDefine::INVALID_DS_ID;
    if (current == CommonDefine::INVALID_DS_ID) {
        Logger::Error(DebugLogDefine::CHAT, " ds {0} is not going!", dsid);
        return;
    }
    if (current != dsid) {
        Logger::Error(DebugLogDefine::CHAT, "Tring to start ds {0}, but ds {1} is on going!", dsid,
                      current);
        return;
    }
    const DialogSheetData* sheet = GetDSData(dsid);
    if (sheet == nullptr || candidates.empty())
        return;
    // The first candidate's actor decides for the whole list: either the character speaks and one
    // line is picked, or the player chooses and all candidates go to the screen. With candidates 4
    // and 6, branch 1 picks 6, and branch 3 is out of range and picks 4.
    const SentenceData* first = sheet->GetSentence(candidates.front());
    if (first == nullptr) {
        // A tree that names a sentence the sheet lacks: the writer needs to hear of the stall.
        Logger::Error(DebugLogDefine::CHAT, "Ds {0} has no sentence {1}", dsid, candidates.front());
        return;
    }
    if (first->GetActorType() == ActorType::ACTOR_AI) {
        // A branch the tree does not hold falls back to the general wrong one.
        ScheduleSentence(dsid, candidates[branch < candidates.size() ? branch : 0]);
        return;
    }
    ScreenSeams::DoChatReply(*sheet, candidates);
}

void ChatStateManager::ScheduleSentence(int dsid, int sentenceId) {
    const SentenceData* sentence = GetSentenceData(dsid, sentenceId);
    if (sentence == nullptr) {
        Logger::Error(DebugLogDefine::CHAT, "Ds {0} has no sentence {1}", dsid, sentenceId);
        return;
    }
    const GameplayManager* gm = GameplayManager::Instance();
    const float delay = Pace::TypingDelay(gm != nullptr ? sentence->GetDelay(gm->GameplayConfig)
                                                        : sentence->GetDelay());
    ScreenSeams::AIIstryingToSendMsg(DialogSheetData::GetCharacterIDFrom(dsid));
    // The id is known only once the timer exists; the callback finds it through the shared box.
    auto box = std::make_shared<Timers::TimerId>(0);
    const Timers::TimerId id = Timers::After(
        delay,
        [this, dsid, sentenceId, box]() {
            // Removed before Receive runs, so that IsTyping no longer counts this line while
            // screens react to it, and the next line can be scheduled from within. The sheet may
            // have ended during the delay; Receive checks that again and then only logs.
            m_pendingTimers.erase(*box);
            Receive(dsid, sentenceId, kAfterAnswer);
        },
        TimeKind::Unscaled);
    *box = id;
    // Maps the timer to its sheet, for IsTyping and for cancelling in the destructor. Box and map
    // are filled after the timer is created, so the callback must not run inside the call that
    // creates it.
    m_pendingTimers.emplace(id, dsid);
}

void ChatStateManager::ReceiveOneChatMsg(int dsid, int sentenceId, bool isRightAnswer) {
    Receive(dsid, sentenceId, isRightAnswer ? kAfterAnswer : kAfterWrongCard);
}

// The sentence itself says which branch an item leads to. For an unknown sentence the branch
// chosen here has no effect, since Receive rejects it.
void ChatStateManager::ReceiveEvidence(int dsid, int sentenceId, int itemId) {
    const SentenceData* reply = GetSentenceData(dsid, sentenceId);
    Receive(dsid, sentenceId, reply != nullptr ? reply->BranchFor(itemId) : kAfterWrongCard);
}

void ChatStateManager::Receive(int dsid, int sentenceId, std::size_t branch) {
    ChatCharacterState* chat = GetCharacterChatStateByDsId(dsid);
    if (chat == nullptr || chat->CurDSId != dsid) {
        Logger::Warning(DebugLogDefine::CHAT,
                        "Receive ds msg dsid:{0} setenceId:{1}, but this ds is not ongoing", dsid,
                        sentenceId);
        return;
    }
    auto& shown = chat->CurSentenceList.Sentences;
    // A sentence is recorded once per run of a sheet. Letting a repeat through would unlock and
    // add affability a second time and advance the talk again.
    if (std::find(shown.begin(), shown.end(), sentenceId) != shown.end()) {
        Logger::Warning(DebugLogDefine::CHAT, "Receive repeated ds msg dsid:{0} setenceId:{1}",
                        dsid, sentenceId);
        return;
    }
    const SentenceData* sentence = GetSentenceData(dsid, sentenceId);
    if (sentence == nullptr) {
        // A reply or a child that the sheet does not hold: recording it would break the tree.
        Logger::Error(DebugLogDefine::CHAT, "Ds {0} has no sentence {1}", dsid, sentenceId);
        return;
    }
    Logger::InfoTag(DebugLogDefine::CHAT, "Receive ds msg dsid:{0} setenceId:{1} text:{2}", dsid,
                    sentenceId, sentence->text);
    // Recorded before the effects and before PrepareNextSentence, which continues from the last
    // sentence in the record.
    shown.push_back(sentenceId);

    const int characterId = DialogSheetData::GetCharacterIDFrom(dsid);
    const bool chatting = ScreenSeams::IsChatingWith(characterId);
    // Only a character's line in a chat that is not open counts as unread. The player's own reply,
    // or a line arriving in the open chat, clears the mark.
    chat->GotNewMsg = sentence->GetActorType() == ActorType::ACTOR_AI && !chatting;
    chat->CanChat = true;
    if (chatting)
        m_chatState->LastChatCharacterId = characterId;

    // Each effect broadcasts an event whose listeners may do anything; read the three first.
    const int unlockItem = sentence->unlockitemid;
    const int unlockTerm = sentence->unlocktermid;
    const int affinity = sentence->endaffinity;
    GameplayManager* gm = GameplayManager::Instance();
    if (gm != nullptr) {
        if (unlockItem != CommonDefine::INVALID_ITEM_ID && gm->ItemMgr)
            gm->ItemMgr->UnlockItem(unlockItem);
        if (unlockTerm != CommonDefine::INVALID_TERM_ID && gm->ItemMgr)
            gm->ItemMgr->UnlockTerm(unlockTerm);
        if (affinity != 0 && gm->CharacterMgr)
            gm->CharacterMgr->AddAffability(characterId, affinity);
    }
    ScreenSeams::ReceiveNewDsMsg(*sentence, characterId);

    // A listener above may have ended the sheet (a time-out cannot, but a screen might).
    chat = GetCharacterChatStateByDsId(dsid);
    if (chat == nullptr || chat->CurDSId != dsid)
        return;
    // The branch matters only at this point: it was chosen by the answer just received and picks
    // among that answer's children.
    if (!PrepareNextSentence(*chat, branch))
        CompleteDs(dsid);
}

void ChatStateManager::CompleteDs(int dsId) {
    // The record is updated first, so the screens and then the MSG_DS_END listeners read it as it
    // stands after the end. The sheet passed to the screens is null when its content could not be
    // loaded, which is why the id goes along.
    if (m_chatState != nullptr)
        m_chatState->SetCharacterChatComplete(dsId);
    ScreenSeams::ReceiveDsEnd(GetDSData(dsId), dsId);
    Messenger::Broadcast(EventNames::MSG_DS_END, dsId);
    Logger::Info("DS {0} is completed!", dsId);
}

void ChatStateManager::ResumeAfterLoad() {
    if (m_chatState == nullptr)
        return;
    // Pending timers are not part of the chat record, so a line that was being typed is scheduled
    // again from the last recorded sentence. Which kind of answer came before is not known here,
    // so the ordinary branch is taken.
    for (std::size_t i = 0; i < m_chatState->ChatList.size(); ++i) {
        ChatCharacterState& chat = m_chatState->ChatList[i];
        if (chat.CurDSId != CommonDefine::INVALID_DS_ID)
            PrepareNextSentence(chat, kAfterAnswer);
    }
}

// True only for a finished sheet; one that is still running reads as false.
bool ChatStateManager::IsDsTriggerd(int dsid) const {
    const ChatCharacterState* chat =
        GetCharacterChatState(DialogSheetData::GetCharacterIDFrom(dsid));
    if (chat == nullptr || dsid == CommonDefine::INVALID_DS_ID)
        return false;
    const auto& done = chat->FinishedDialogList;
    return std::find(done.begin(), done.end(), dsid) != done.end();
}

// The argument only identifies the character. The result is that character's running sheet, which
// may be a different one from dsid.
int ChatStateManager::GetCurDSId(int dsid) const {
    const ChatCharacterState* chat =
        GetCharacterChatState(DialogSheetData::GetCharacterIDFrom(dsid));
    return chat != nullptr ? chat->CurDSId : CommonDefine::INVALID_DS_ID;
}

ChatCharacterState* ChatStateManager::GetCharacterChatState(int characterId) {
    return m_chatState != nullptr ? m_chatState->GetCharacterChatState(characterId) : nullptr;
}

const ChatCharacterState* ChatStateManager::GetCharacterChatState(int characterId) const {
    return m_chatState != nullptr ? m_chatState->GetCharacterChatState(characterId) : nullptr;
}

ChatCharacterState* ChatStateManager::GetCharacterChatStateByDsId(int dsId) {
    return m_chatState != nullptr ? m_chatState->GetCharacterChatStateByDsId(dsId) : nullptr;
}

const std::vector<int>* ChatStateManager::GetChatContent(int dsid) const {
    if (dsid == CommonDefine::INVALID_DS_ID)
        return nullptr;
    const ChatCharacterState* chat =
        GetCharacterChatState(DialogSheetData::GetCharacterIDFrom(dsid));
    if (chat == nullptr)
        return nullptr;
    const ChatCharacterState::SentenceList* list = chat->GetChatSentences(dsid);
    return list != nullptr ? &list->Sentences : nullptr;
}

// Fills in what a chat screen needs and also moves the talk on: unless a line is already being
// typed, it prepares the next sentence. The outputs are reset first, so each early return leaves
// them defined. An unset sentences means that no sheet is running, while an empty list means one
// that has shown nothing yet.
void ChatStateManager::LoadCurChatContent(int characterId, int& netDsIndex,
                                          std::optional<std::vector<int>>& sentences,
                                          const DialogSheetData*& dialogData) {
    netDsIndex = -1;
    sentences.reset();
    dialogData = nullptr;
    ChatCharacterState* chat = GetCharacterChatState(characterId);
    if (chat == nullptr)
        return;
    // Index of the newest finished sheet, as GetFinishedChatContent expects it: three finished
    // sheets give 2, none gives -1.
    netDsIndex = static_cast<int>(chat->FinishedDialogList.size()) - 1;
    if (chat->CurDSId == CommonDefine::INVALID_DS_ID)
        return;
    sentences = chat->CurSentenceList.Sentences;
    dialogData = GetDSData(chat->CurDSId);
    // Scheduling a line that is already typing would let a fork show both branches (the first
    // chosen by a wrong reply, the second by this right-reply guess) and run two deliveries.
    if (IsTyping(chat->CurDSId)) {
        ScreenSeams::AIIstryingToSendMsg(characterId);
        return;
    }
    PrepareNextSentence(*chat, kAfterAnswer);
}

bool ChatStateManager::IsTyping(int dsid) const {
    return std::any_of(m_pendingTimers.begin(), m_pendingTimers.end(),
                       [dsid](const auto& pending) { return pending.second == dsid; });
}

const std::vector<int>* ChatStateManager::GetFinishedChatContent(int characterId, int dsIndex,
                                                                 int& dsId) const {
    dsId = CommonDefine::INVALID_DS_ID;
    const ChatCharacterState* chat = GetCharacterChatState(characterId);
    // The two lists are read as parallel, entry for entry, so the index has to fit both. On
    // failure dsId stays invalid and the result is null.
    if (chat == nullptr || dsIndex < 0 ||
        dsIndex >= static_cast<int>(chat->FinishedDialogList.size()) ||
        dsIndex >= static_cast<int>(chat->FinishedSentenceList.size())) {
        return nullptr;
    }
    dsId = chat->FinishedDialogList[static_cast<std::size_t>(dsIndex)];
    return &chat->FinishedSentenceList[static_cast<std::size_t>(dsIndex)].Sentences;
}

bool ChatStateManager::GotNewMsg(int characterId) const {
    const ChatCharacterState* chat = GetCharacterChatState(characterId);
    return chat != nullptr && chat->GotNewMsg;
}

bool ChatStateManager::GotCanChat(int characterId) const {
    const ChatCharacterState* chat = GetCharacterChatState(characterId);
    return chat != nullptr && chat->CanChat;
}

void ChatStateManager::PlayerHasReadAllMsg(int characterId) {
    ChatCharacterState* chat = GetCharacterChatState(characterId);
    if (chat != nullptr)
        chat->GotNewMsg = false;
}

// At a fork only one child may have been shown. If the record holds both of the first two, the
// second is removed: children 4 and 6 with 0, 4, 6 shown leave 0, 4. Only the list changes;
// unlocks and affability from the removed sentence stay.
void ChatStateManager::RepairSentenceList(ChatCharacterState& chat) {
    const DialogSheetData* sheet = GetDSData(chat.CurDSId);
    if (sheet == nullptr)
        return;
    auto& shown = chat.CurSentenceList.Sentences;
    for (const auto& entry : sheet->schildren) {
        if (entry.children.size() <= 1)
            continue;
        const int first = entry.children[0];
        const int second = entry.children[1];
        const bool hasFirst = std::find(shown.begin(), shown.end(), first) != shown.end();
        const auto secondAt = std::find(shown.begin(), shown.end(), second);
        if (hasFirst && secondAt != shown.end()) {
            shown.erase(secondAt);
            Logger::Error(DebugLogDefine::CHAT, "{0}", second);
        }
    }
}

std::string ChatStateManager::GetLatestMsgText(int characterId) {
    ChatCharacterState* chat = GetCharacterChatState(characterId);
    if (chat == nullptr)
        return {};
    // The running sheet comes first, and its record is repaired before its last line is read, so
    // this query can change the state. A sheet that has shown nothing yet falls through to the
    // newest finished one.
    if (chat->CurDSId != CommonDefine::INVALID_DS_ID) {
        RepairSentenceList(*chat);
        const auto& shown = chat->CurSentenceList.Sentences;
        if (!shown.empty()) {
            const SentenceData* s = GetSentenceData(chat->CurDSId, shown.back());
            return s != nullptr ? s->text : std::string{};
        }
    }
    // The shorter length is used so that the last index is valid in both lists.
    const std::size_t finished =
        std::min(chat->FinishedDialogList.size(), chat->FinishedSentenceList.size());
    if (finished == 0)
        return {};
    const int lastDs = chat->FinishedDialogList[finished - 1];
    const auto& lastShown = chat->FinishedSentenceList[finished - 1].Sentences;
    // A sheet ended by its time-out before its first sentence holds none: no line to show.
    if (lastShown.empty())
        return {};
    const SentenceData* s = GetSentenceData(lastDs, lastShown.back());
    return s != nullptr ? s->text : std::string{};
}

// A higher rank goes first. The weights keep the criteria apart: with ten characters, an unread
// contact unlocked third gets 1000 + 10 - 2 = 1008, while the last chat partner, unlocked first
// and with nothing unread, gets 100 + 10 - 0 = 110. Among otherwise equal contacts the earlier
// unlock ranks higher.
int ChatStateManager::GetContactRankPriority(int characterId) const {
    const ChatCharacterState* chat = GetCharacterChatState(characterId);
    int rank = 0;
    if (chat != nullptr && chat->GotNewMsg)
        rank += 1000;
    if (m_chatState != nullptr && m_chatState->LastChatCharacterId == characterId)
        rank += 100;
    const GameplayManager* gm = GameplayManager::Instance();
    const int order = gm != nullptr && gm->CharacterMgr
                          ? gm->CharacterMgr->GetUnlockOrder(characterId)
                          : CharacterStateManager::NOT_UNLOCKED_ORDER;
    // 10 - INT_MAX does not overflow; it only sinks a contact never unlocked to the bottom.
    rank += static_cast<int>(CommonDefine::CHARACTER_IDS.size()) - order;
    return rank;
}

}  // namespace fog
