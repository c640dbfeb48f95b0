#include "ui/shell/CommonWindow.h"

#include "platform/prefab/ViewBinder.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "ui/shell/CommonWindowMgr.h"

namespace fog {

CommonWindow::~CommonWindow() = default;

void CommonWindow::Awake() {
    ViewBinder bind(GetNode());
    m_text = bind.Field<Text>("m_text");
    if (auto* confirm = bind.Field<Button>("m_confirmBtn"))
        confirm->OnClick().Add([this] { OnConfirmBtn(); });
    // The message window has one button; a cancel button is the confirmation's own.
    if (bind.Bool("HasCancel")) {
        if (auto* cancel = bind.Field<Button>("m_cancelBtn"))
            cancel->OnClick().Add([this] { OnCancelBtn(); });
    }
}

void CommonWindow::Show(const std::string& text, std::function<void()> callback) {
    m_callback = std::move(callback);
    m_confirmAction = nullptr;
    m_cancelAction = nullptr;
    if (m_text)
        m_text->SetText(text);
}

void CommonWindow::Show(const std::string& text, std::function<void()> confirm,
                        std::function<void()> cancel) {
    m_confirmAction = std::move(confirm);
    m_cancelAction = std::move(cancel);
    if (m_text)
        m_text->SetText(text);
}

std::string CommonWindow::GetText() const {
    return m_text ? m_text->GetText() : std::string();
}

void CommonWindow::OnConfirmBtn() {
    if (m_closing)
        return;
    // Only one of the two actions ever runs, even when the confirmation asks for a window
    // (which replaces this one and would otherwise dismiss it as cancelled).
    m_cancelAction = nullptr;
    if (auto action = std::move(m_confirmAction))
        action();
    Hide();
}

void CommonWindow::OnCancelBtn() {
    if (m_closing)
        return;
    m_confirmAction = nullptr;
    if (auto action = std::move(m_cancelAction))
        action();
    Hide();
}

void CommonWindow::Dismiss() {
    if (m_closing)
        return;
    if (auto action = std::move(m_cancelAction))
        action();
    Hide();
}

void CommonWindow::Hide() {
    if (m_closing)
        return;
    m_closing = true;
    // The window leaves its slot before the callback runs, so a callback may open a new one.
    auto callback = std::move(m_callback);
    CommonWindowMgr::CloseWindow(*this);
    if (callback)
        callback();
    if (CommonWindowMgr* mgr = CommonWindowMgr::Instance())
        mgr->ShowWaitingMessage();
}

}  // namespace fog
