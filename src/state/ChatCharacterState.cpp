/*
 * Looks up the sentences shown in a character's chat, where the sheet in progress is kept apart
 * from the finished ones.
 */
#include "state/ChatCharacterState.h"

#include <algorithm>

namespace fog {

const ChatCharacterState::SentenceList* ChatCharacterState::GetChatSentences(int dsId) const {
    // With no sheet in progress CurDSId is 0, so asking for 0 gives the current list and not
    // nullptr.
    if (dsId == CurDSId)
        return &CurSentenceList;
    const auto it = std::find(FinishedDialogList.begin(), FinishedDialogList.end(), dsId);
    if (it == FinishedDialogList.end())
        return nullptr;
    const auto index = static_cast<std::size_t>(it - FinishedDialogList.begin());
    // A save edited by hand may have fewer sentence lists than finished sheets.
    if (index >= FinishedSentenceList.size())
        return nullptr;
    // Points into the vector, so finishing another sheet can make the pointer invalid.
    return &FinishedSentenceList[index];
}

int ChatCharacterState::GetLastSentenceId() const {
    return CurSentenceList.Sentences.empty() ? -1 : CurSentenceList.Sentences.back();
}

void ChatCharacterState::LoadDefault(int characterId) {
    CharacterId = characterId;
    CurDSId = 0;
    GotNewMsg = false;
    CanChat = false;
}

}  // namespace fog
