/*
 * Finds a character's chat by character or by sheet, and moves a completed sheet from the current
 * slot to the finished lists.
 */
#include "state/ChatState.h"

#include <utility>

#include "content/DialogSheetData.h"
#include "core/DebugLogDefine.h"
#include "platform/base/Logger.h"

namespace fog {

ChatCharacterState* ChatState::GetCharacterChatState(int characterId) {
    // Ids start at 1: with three chats, ids 1 to 3 give indexes 0 to 2, while 0 and 4 give
    // nullptr.
    if (characterId <= 0 || characterId > static_cast<int>(ChatList.size()))
        return nullptr;
    return &ChatList[static_cast<std::size_t>(characterId - 1)];
}

const ChatCharacterState* ChatState::GetCharacterChatState(int characterId) const {
    if (characterId <= 0 || characterId > static_cast<int>(ChatList.size()))
        return nullptr;
    return &ChatList[static_cast<std::size_t>(characterId - 1)];
}

ChatCharacterState* ChatState::GetCharacterChatStateByDsId(int dsId) {
    if (dsId == 0)
        return nullptr;
    return GetCharacterChatState(DialogSheetData::GetCharacterIDFrom(dsId));
}

bool ChatState::SetCharacterChatComplete(int dsId) {
    ChatCharacterState* chat = GetCharacterChatStateByDsId(dsId);
    if (!chat || dsId == 0 || chat->CurDSId != dsId) {
        Logger::Warning(DebugLogDefine::CHAT, "Can't finish ds:{0}.Cause' it's not a ongoing ds",
                        dsId);
        return false;
    }
    // Both lists must grow together, because GetChatSentences pairs a sheet with its sentences by
    // index.
    chat->FinishedDialogList.push_back(dsId);
    chat->FinishedSentenceList.push_back(std::move(chat->CurSentenceList));
    chat->CurDSId = 0;
    // A moved-from list is valid but its content is not specified, so an empty one is put in its
    // place.
    chat->CurSentenceList = ChatCharacterState::SentenceList{};
    chat->CanChat = false;
    return true;
}

}  // namespace fog
