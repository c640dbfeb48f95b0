#pragma once

#include <vector>

#include "core/JsonRecord.h"

namespace fog {

// The chat with one character: the sheet in progress and every finished sheet.
struct ChatCharacterState {
    struct SentenceList {
        std::vector<int> Sentences;  // sentence ids in the order shown
    };

    int CharacterId = 0;
    std::vector<int> FinishedDialogList;
    std::vector<SentenceList> FinishedSentenceList;  // parallel to FinishedDialogList
    int CurDSId = 0;
    SentenceList CurSentenceList;
    int RankPriorityInContactWin_Origin = 0;
    bool GotNewMsg = false;
    bool CanChat = false;

    // The sentences shown in that sheet (current or finished), or nullptr.
    const SentenceList* GetChatSentences(int dsId) const;
    // The last id of the current sentence list, or -1.
    int GetLastSentenceId() const;
    void LoadDefault(int characterId);
};

FOG_JSON_RECORD(ChatCharacterState::SentenceList, Sentences)
FOG_JSON_RECORD(ChatCharacterState, CharacterId, FinishedDialogList, FinishedSentenceList, CurDSId,
                CurSentenceList, RankPriorityInContactWin_Origin, GotNewMsg, CanChat)

}  // namespace fog
