#pragma once

#include <vector>

#include "content/DialogSheetData.h"
#include "content/GuideData.h"
#include "content/SentenceData.h"
#include "platform/base/Vector3.h"

namespace fog {

class IChatInterface;
class IGuideWindow;
class IUIRoot;

// The one place where the running program plugs in the screens the rules talk to. The rules
// never include a screen; they call through these seams. The pointers are not owned; whoever
// plugs one in unplugs it (nullptr) before it goes away.
//
// With nothing plugged in the rules behave as with no screens at all: nobody is chatting, no
// chat interface exists so no conversation may start by itself (CanStartNewChatInCurView is
// false), effects and guide windows are not shown and no guide window is showing.
class ScreenSeams {
public:
    static void SetChatInterface(IChatInterface* chat);
    static void SetUIRoot(IUIRoot* root);
    static void SetGuideWindow(IGuideWindow* window);
    static IChatInterface* ChatInterface();
    static IUIRoot* UIRoot();
    static IGuideWindow* GuideWindow();
    // Unplugs all three.
    static void Reset();

    // The calls the rules make, each answering as "no screens" when its seam is empty.
    static void AIIstryingToSendMsg(int characterId);
    static void ReceiveNewDsMsg(const SentenceData& sentence, int characterId);
    static void DoChatReply(const DialogSheetData& sheet, const std::vector<int>& options);
    static void ReceiveDsEnd(const DialogSheetData* sheet, int dsId);
    static bool IsChatingWith(int characterId);
    static bool CanStartNewChatInCurView();
    static void ShowScreenEffect();
    static bool IsGuideWinShowing();
    static void ShowGuideWin(const GuideDataListItem& item);
    static void ShowGuideWin(const GuideDataListItem& item, const Vector3& worldPos);
};

}  // namespace fog
