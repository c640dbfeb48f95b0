#pragma once

#include <vector>

#include "core/JsonRecord.h"
#include "state/ChatCharacterState.h"

namespace fog {

struct ChatState {
    int LastChatCharacterId = 0;
    std::vector<ChatCharacterState> ChatList;  // character c at index c - 1

    // nullptr for 0 or an id past the list.
    ChatCharacterState* GetCharacterChatState(int characterId);
    const ChatCharacterState* GetCharacterChatState(int characterId) const;
    ChatCharacterState* GetCharacterChatStateByDsId(int dsId);
    // Closes the sheet in progress; false (and the warning) when dsId is not in progress.
    bool SetCharacterChatComplete(int dsId);
};

FOG_JSON_RECORD(ChatState, LastChatCharacterId, ChatList)

}  // namespace fog
