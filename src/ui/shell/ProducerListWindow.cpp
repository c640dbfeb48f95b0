/*
 * Lets each button in `m_closeBtns` close the list through Hide, the same method the manager's
 * back key handling calls on this window.
 */
#include "ui/shell/ProducerListWindow.h"

#include "platform/prefab/ViewBinder.h"
#include "platform/widgets/Button.h"
#include "ui/shell/CommonWindowMgr.h"

namespace fog {

void ProducerListWindow::Awake() {
    ViewBinder bind(GetNode());
    for (Button* close : bind.FieldList<Button>("m_closeBtns"))
        close->OnClick().Add([this] { Hide(); });
}

void ProducerListWindow::Hide() {
    CommonWindowMgr::CloseWindow(*this);
}

}  // namespace fog
