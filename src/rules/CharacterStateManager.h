#pragma once

#include <climits>

#include "platform/base/Messenger.h"
#include "state/CharacterState.h"
#include "state/ChatState.h"

namespace fog {

// The characters: unlocked, alive, affability, the unlock order and the one brought back by
// the resurrection sheet. A few fixed story sheets kill characters when they start or end.
class CharacterStateManager {
public:
    static constexpr int NOT_UNLOCKED_ORDER = INT_MAX;
    // Sheets fixed in the rules; the content is written around them.
    static constexpr int DS_KILLS_CHARACTER_5 = 5308673;  // starts: character 5 dies
    static constexpr int DS_KILLS_CHARACTER_9 = 4588033;  // starts: character 9 dies
    static constexpr int DS_KILLS_CHARACTER_1 = 6947073;  // ends: character 1 dies
    static constexpr int DS_CLEARS_PLAYER_HEAD = 133633;  // ends: the clear player portrait
    static constexpr int RESURRECTED_CHARACTER_ID = 5;

    CharacterStateManager() = default;
    ~CharacterStateManager();
    CharacterStateManager(const CharacterStateManager&) = delete;
    CharacterStateManager& operator=(const CharacterStateManager&) = delete;

    // Takes the sub-record (not owned); listens for MSG_DS_START, then MSG_DS_END.
    void Init(AllCharacterState& states);

    // An id outside the character list reads as locked, dead, affability 0 (and logs an error).
    bool IsCharacterUnlocked(int characterId) const;
    bool IsCharacterAlive(int characterId) const;
    int GetCharacterAffability(int characterId) const;
    // Index in the unlock list (0 = first); NOT_UNLOCKED_ORDER when not in it.
    int GetUnlockOrder(int characterId) const;
    int ResurrectionCharacterId() const;
    // The character's record; nullptr (and an error) for an id outside the list.
    const CharacterState* GetCharacterState(int characterId) const;

    void UnlockCharacter(int characterId);
    void AddAffability(int characterId, int amount);
    // No event.
    void SetCharacterDead(int characterId);
    // At start-up, before anything reads the characters: applies again what the fixed story
    // sheets that the chat record shows started or ended do to the characters. The save made
    // on such a start or end is written before the characters react to it, so a game closed
    // before the next save would otherwise lose the death or the resurrection for good.
    // No events: nothing listens yet.
    void CatchUpStorySheets(const ChatState& chat);

private:
    CharacterState* Find(int characterId) const;
    void OnDsStart(int dsid);
    void OnDsEnd(int dsid);

    AllCharacterState* m_states = nullptr;
    Messenger::ListenerId m_dsStartListener = Messenger::kRefused;
    Messenger::ListenerId m_dsEndListener = Messenger::kRefused;
};

}  // namespace fog
