#pragma once

#include <vector>

#include "content/DialogSheetData.h"
#include "content/SentenceData.h"

namespace fog {

// What the dialog-sheet engine tells the chat screen. The chat interface implements it; the
// text player and tests plug in their own (ScreenSeams::SetChatInterface). With none plugged
// in the engine runs as with no screen: nothing is shown and nobody is chatting.
class IChatInterface {
public:
    virtual ~IChatInterface() = default;

    // A character sentence has just been scheduled: show the typing line.
    virtual void AIIstryingToSendMsg(int characterId) = 0;
    // A sentence has been shown (recorded, its effects applied): add its bubble.
    virtual void ReceiveNewDsMsg(const SentenceData& sentence, int characterId) = 0;
    // The player's replies are offered: the sentence ids of `sheet`, in their order.
    virtual void DoChatReply(const DialogSheetData& sheet, const std::vector<int>& options) = 0;
    // A sheet has ended. `sheet` is null when the sheet's text could not be loaded (a sheet
    // with no text that its time-out ends); `dsId` always names the sheet that ended.
    virtual void ReceiveDsEnd(const DialogSheetData* sheet, int dsId) = 0;
    // The chat window is open on that character.
    virtual bool IsChatingWith(int characterId) const = 0;
};

}  // namespace fog
