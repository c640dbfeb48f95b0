/*
 * Changes and answers questions about the character records, which live in a state object owned
 * elsewhere and handed over in Init. Almost every access goes through Find, which checks the id
 * and turns it into a list position. Story sheets act on the characters by two routes that must
 * agree: OnDsStart and OnDsEnd react to the live events, while CatchUpStorySheets applies the same
 * results from the chat record without broadcasting.
 */
#include "rules/CharacterStateManager.h"

#include <algorithm>
#include <string>

#include "content/DialogSheetData.h"
#include "core/CommonDefine.h"
#include "core/DebugLogDefine.h"
#include "core/EventNames.h"
#include "rules/GameplayManager.h"
#include "platform/base/Logger.h"
#include "rules/PlayerStateManager.h"

namespace fog {

// Both callbacks capture this, so they have to be removed before the object goes away.
CharacterStateManager::~CharacterStateManager() {
    Messenger::RemoveListener(EventNames::MSG_DS_START, m_dsStartListener);
    Messenger::RemoveListener(EventNames::MSG_DS_END, m_dsEndListener);
}

void CharacterStateManager::Init(AllCharacterState& states) {
    m_states = &states;
    m_dsStartListener =
        Messenger::AddListener(EventNames::MSG_DS_START, [this](int dsid) { OnDsStart(dsid); });
    m_dsEndListener =
        Messenger::AddListener(EventNames::MSG_DS_END, [this](int dsid) { OnDsEnd(dsid); });
}

// Ids count from 1 while the list counts from 0, so id 5 reads element 4 and id 0 is refused. The
// method is const yet returns a writable record, because the records sit behind m_states; that
// lets the const getters and the changing methods share one check.
CharacterState* CharacterStateManager::Find(int characterId) const {
    if (m_states == nullptr || characterId < 1 ||
        characterId > static_cast<int>(m_states->CharacterList.size())) {
        // Ids come from sheet ids and the character table; anything else is a content fault,
        // answered as a locked, dead character rather than a read past the list.
        Logger::Error(DebugLogDefine::CHARACTER, "Character id {0} is invalid", characterId);
        return nullptr;
    }
    return &m_states->CharacterList[static_cast<std::size_t>(characterId - 1)];
}

const CharacterState* CharacterStateManager::GetCharacterState(int characterId) const {
    return Find(characterId);
}

bool CharacterStateManager::IsCharacterUnlocked(int characterId) const {
    const CharacterState* c = Find(characterId);
    return c != nullptr && c->IsUnlock;
}

bool CharacterStateManager::IsCharacterAlive(int characterId) const {
    const CharacterState* c = Find(characterId);
    return c != nullptr && c->IsAlive;
}

int CharacterStateManager::GetCharacterAffability(int characterId) const {
    const CharacterState* c = Find(characterId);
    return c != nullptr ? c->Affability : 0;
}

// This is a search by value in the unlock list, so characterId is not range-checked here and an
// unknown id logs nothing.
int CharacterStateManager::GetUnlockOrder(int characterId) const {
    if (m_states == nullptr)
        return NOT_UNLOCKED_ORDER;
    const auto& list = m_states->UnlockList;
    const auto it = std::find(list.begin(), list.end(), characterId);
    return it == list.end() ? NOT_UNLOCKED_ORDER : static_cast<int>(it - list.begin());
}

int CharacterStateManager::ResurrectionCharacterId() const {
    return m_states != nullptr ? m_states->ResurrectionCharacterId : 0;
}

void CharacterStateManager::UnlockCharacter(int characterId) {
    CharacterState* c = Find(characterId);
    if (c == nullptr)
        return;
    // The flag and the list are both changed before the broadcast, so a listener that asks for the
    // unlock state or the order gets the new answer.
    c->IsUnlock = true;
    m_states->UnlockList.push_back(characterId);
    Logger::InfoTag(DebugLogDefine::CHARACTER, "Character {0} is unlocked!",
                    CommonDefine::CharacterName(characterId));
    Messenger::Broadcast(EventNames::MSG_CHARACTER_UNLOCKED, characterId);
}

void CharacterStateManager::AddAffability(int characterId, int amount) {
    // A zero change leaves before the log and the event, so listeners hear only of real changes. A
    // negative amount lowers the value: 3 with -5 gives -2.
    if (amount == 0)
        return;
    CharacterState* c = Find(characterId);
    if (c == nullptr)
        return;
    const int before = c->Affability;
    c->Affability = before + amount;
    Logger::InfoTag(DebugLogDefine::CHARACTER, "Character {0} affability changed: {1} -> {2}",
                    CommonDefine::CharacterName(characterId), before, c->Affability);
    Messenger::Broadcast(EventNames::MSG_CHARACTER_AFFABILITY_CHANGED, characterId);
}

void CharacterStateManager::SetCharacterDead(int characterId) {
    CharacterState* c = Find(characterId);
    if (c != nullptr)
        c->IsAlive = false;
}

void CharacterStateManager::CatchUpStorySheets(const ChatState& chat) {
    if (m_states == nullptr)
        return;
    auto finished = [&chat](int dsid) {
        const ChatCharacterState* c =
            chat.GetCharacterChatState(DialogSheetData::GetCharacterIDFrom(dsid));
        return c != nullptr && std::find(c->FinishedDialogList.begin(), c->FinishedDialogList.end(),
                                         dsid) != c->FinishedDialogList.end();
    };
    // A finished sheet counts as started too, because by then CurDSId may name a later sheet of
    // the same character or none.
    auto started = [&chat, &finished](int dsid) {
        const ChatCharacterState* c =
            chat.GetCharacterChatState(DialogSheetData::GetCharacterIDFrom(dsid));
        return c != nullptr && (c->CurDSId == dsid || finished(dsid));
    };
    // Deaths that happen at a sheet's start are tested with started and those at its end with
    // finished, matching OnDsStart and OnDsEnd. A sheet added to one of those handlers needs its
    // counterpart here. Applying a death twice changes nothing, so it does not matter whether the
    // save already holds it.
    if (started(DS_KILLS_CHARACTER_5))
        SetCharacterDead(5);
    if (started(DS_KILLS_CHARACTER_9))
        SetCharacterDead(9);
    const GameplayManager* gm = GameplayManager::Instance();
    if (gm != nullptr && gm->GameplayConfig.ResurrectionDsId() != 0 &&
        started(gm->GameplayConfig.ResurrectionDsId())) {
        // Kept apart from IsAlive, so character 5 can be dead and resurrected at once, whichever
        // of the two was applied first.
        m_states->ResurrectionCharacterId = RESURRECTED_CHARACTER_ID;
    }
    if (finished(DS_KILLS_CHARACTER_1))
        SetCharacterDead(1);
    if (finished(DS_CLEARS_PLAYER_HEAD) && gm != nullptr && gm->PlayerMgr)
        gm->PlayerMgr->SetIsShowPlayerHeadClear(true);
}

void CharacterStateManager::OnDsStart(int dsid) {
    if (dsid == DS_KILLS_CHARACTER_5) {
        SetCharacterDead(5);
        Messenger::Broadcast(EventNames::MSG_CHARACTER_ALIVEORDEAD_CHANGE);
    } else if (dsid == DS_KILLS_CHARACTER_9) {
        SetCharacterDead(9);
        Messenger::Broadcast(EventNames::MSG_CHARACTER_ALIVEORDEAD_CHANGE);
    }
    // Tested separately from the fixed ids above, since this id comes from the gameplay
    // configuration and not from a constant.
    const GameplayManager* gm = GameplayManager::Instance();
    if (gm != nullptr && dsid == gm->GameplayConfig.ResurrectionDsId()) {
        // The resurrected character is shown as alive by the screens; IsAlive stays false so
        // that the start rules keep refusing the dead character's other sheets.
        m_states->ResurrectionCharacterId = RESURRECTED_CHARACTER_ID;
        Messenger::Broadcast(EventNames::MSG_CHARACTER_ALIVEORDEAD_CHANGE);
    }
}

void CharacterStateManager::OnDsEnd(int dsid) {
    if (dsid == DS_KILLS_CHARACTER_1) {
        SetCharacterDead(1);
        Messenger::Broadcast(EventNames::MSG_CHARACTER_ALIVEORDEAD_CHANGE);
    } else if (dsid == DS_CLEARS_PLAYER_HEAD) {
        // This sheet changes the player's state and no character's, so no alive-or-dead event
        // follows.
        GameplayManager* gm = GameplayManager::Instance();
        if (gm != nullptr && gm->PlayerMgr)
            gm->PlayerMgr->SetIsShowPlayerHeadClear(true);
    }
}

}  // namespace fog
