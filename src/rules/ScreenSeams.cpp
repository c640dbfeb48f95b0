/*
 * Passes the rules' calls on to the screens through three global pointers, one each for the chat,
 * the main screen and the guide window. The running program sets them. Each forwarding call tests
 * its pointer first, then either passes its arguments on unchanged or does nothing, with false as
 * the answer where one is needed.
 */
#include "rules/ScreenSeams.h"

#include "rules/IChatInterface.h"
#include "rules/IGuideWindow.h"
#include "rules/IUIRoot.h"

namespace fog {

namespace {
// Plain globals without a lock, so plugging in and calling belong on one thread.
IChatInterface* g_chat = nullptr;
IUIRoot* g_root = nullptr;
IGuideWindow* g_guide = nullptr;
}  // namespace

void ScreenSeams::SetChatInterface(IChatInterface* chat) {
    g_chat = chat;
}
void ScreenSeams::SetUIRoot(IUIRoot* root) {
    g_root = root;
}
void ScreenSeams::SetGuideWindow(IGuideWindow* window) {
    g_guide = window;
}
IChatInterface* ScreenSeams::ChatInterface() {
    return g_chat;
}
IUIRoot* ScreenSeams::UIRoot() {
    return g_root;
}
IGuideWindow* ScreenSeams::GuideWindow() {
    return g_guide;
}

// Clears the pointers without calling the screens, so they get no notice of it.
void ScreenSeams::Reset() {
    g_chat = nullptr;
    g_root = nullptr;
    g_guide = nullptr;
}

void ScreenSeams::AIIstryingToSendMsg(int characterId) {
    if (g_chat)
        g_chat->AIIstryingToSendMsg(characterId);
}

// A sentence that arrives with no chat plugged in is dropped here, not queued; a chat set later is
// not told of it.
void ScreenSeams::ReceiveNewDsMsg(const SentenceData& sentence, int characterId) {
    if (g_chat)
        g_chat->ReceiveNewDsMsg(sentence, characterId);
}

void ScreenSeams::DoChatReply(const DialogSheetData& sheet, const std::vector<int>& options) {
    if (g_chat)
        g_chat->DoChatReply(sheet, options);
}

void ScreenSeams::ReceiveDsEnd(const DialogSheetData* sheet, int dsId) {
    if (g_chat)
        g_chat->ReceiveDsEnd(sheet, dsId);
}

bool ScreenSeams::IsChatingWith(int characterId) {
    return g_chat != nullptr && g_chat->IsChatingWith(characterId);
}

bool ScreenSeams::CanStartNewChatInCurView() {
    // No main screen means no chat or notebook interface yet: nothing starts by itself.
    return g_root != nullptr && g_root->CanStartNewChatInCurView();
}

void ScreenSeams::ShowScreenEffect() {
    if (g_root)
        g_root->ShowScreenEffect();
}

bool ScreenSeams::IsGuideWinShowing() {
    return g_guide != nullptr && g_guide->IsGuideWinShowing();
}

void ScreenSeams::ShowGuideWin(const GuideDataListItem& item) {
    if (g_guide)
        g_guide->ShowGuideWin(item);
}

void ScreenSeams::ShowGuideWin(const GuideDataListItem& item, const Vector3& worldPos) {
    if (g_guide)
        g_guide->ShowGuideWin(item, worldPos);
}

}  // namespace fog
