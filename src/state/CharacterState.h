#pragma once

#include <vector>

#include "core/JsonRecord.h"

namespace fog {

struct CharacterState {
    int Id = 0;
    bool IsUnlock = false;
    int Affability = 0;
    bool IsAlive = false;
};

FOG_JSON_RECORD(CharacterState, Id, IsUnlock, Affability, IsAlive)

// The characters: the entry of character c is CharacterList[c - 1].
struct AllCharacterState {
    std::vector<CharacterState> CharacterList;
    int ResurrectionCharacterId = 0;
    std::vector<int> UnlockList;  // character ids in the order they were unlocked
};

FOG_JSON_RECORD(AllCharacterState, CharacterList, ResurrectionCharacterId, UnlockList)

}  // namespace fog
