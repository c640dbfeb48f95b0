#include "ui/shell/QuitWindow.h"

#include "platform/prefab/ViewBinder.h"
#include "platform/runtime/App.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "rules/GameplayManager.h"
#include "rules/PlayerStateManager.h"
#include "state/SaveFiles.h"
#include "ui/shell/CommonWindowMgr.h"

namespace fog {

void QuitWindow::Awake() {
    ViewBinder bind(GetNode());
    // After a restore nothing is saved until the game ends: the usual promise would be false.
    GameplayManager* gm = GameplayManager::Instance();
    if (auto* text = bind.Field<Text>("m_text"); text && gm && gm->SaveFilesKept())
        text->SetText(kAfterRestoreText);
    if (auto* quit = bind.Field<Button>("m_quitBtn"))
        quit->OnClick().Add([this] { QuitGame(); });
    for (Button* cancel : bind.FieldList<Button>("m_cancelBtns"))
        cancel->OnClick().Add([this] { Hide(); });
}

void QuitWindow::Hide() {
    CommonWindowMgr::CloseWindow(*this);
}

void QuitWindow::QuitGame() {
    Hide();
    SaveAndQuit();
}

void QuitWindow::SaveAndQuit() {
    GameplayManager* gm = GameplayManager::Instance();
    if (gm && gm->IsAutoSaveData) {
        // The next launch's offline time starts here, as with every periodic save.
        gm->PlayerMgr->SaveOfflineTime();
        gm->SaveGameState();
    }
    // The game ends with its saves on disk.
    SaveFiles::FlushWrites();
    if (App* app = App::Instance())
        app->Quit();
}

}  // namespace fog
