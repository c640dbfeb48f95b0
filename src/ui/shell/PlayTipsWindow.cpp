/*
 * Closes the tips from each button listed in `m_closeBtns`; Hide leaves emptying the slot and
 * destroying the window to CommonWindowMgr.
 */
#include "ui/shell/PlayTipsWindow.h"

#include "platform/prefab/ViewBinder.h"
#include "platform/widgets/Button.h"
#include "ui/shell/CommonWindowMgr.h"

namespace fog {

void PlayTipsWindow::Awake() {
    ViewBinder bind(GetNode());
    for (Button* close : bind.FieldList<Button>("m_closeBtns"))
        close->OnClick().Add([this] { Hide(); });
}

void PlayTipsWindow::Hide() {
    CommonWindowMgr::CloseWindow(*this);
}

}  // namespace fog
