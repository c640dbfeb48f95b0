/*
 * Keeps one pointer slot per kind of pop-up, and a filled slot means that the window is open. The
 * Show methods fill a slot through Open, and a closing window comes back through CloseWindow,
 * which empties the slot before the node is destroyed. Messages and confirmations share the slot
 * m_CommonWin, so the kind stored in the window decides whether a new request waits, reuses the
 * window or replaces it.
 */
#include "ui/shell/CommonWindowMgr.h"

#include "platform/base/Logger.h"
#include "platform/prefab/ViewBinder.h"
#include "platform/scene/Node.h"
#include "ui/shell/CommonWindow.h"
#include "ui/shell/GuideWindow.h"
#include "ui/shell/PlayTipsWindow.h"
#include "ui/shell/ProducerListWindow.h"
#include "ui/shell/QuitWindow.h"
#include "ui/shell/UGUIHelper.h"

namespace fog {

CommonWindowMgr::CommonWindowMgr() = default;

// Clears the pointer only if it is still this manager: a newer one may have taken it over in
// Awake.
CommonWindowMgr::~CommonWindowMgr() {
    if (s_instance == this)
        s_instance = nullptr;
}

void CommonWindowMgr::Awake() {
    s_instance = this;
    ViewBinder bind(GetNode());
    m_uiRoot = bind.FieldNode("m_uiRoot");
}

// From here on Instance() is null, so windows that close later destroy their nodes themselves in
// CloseWindow.
void CommonWindowMgr::OnDestroy() {
    if (s_instance == this)
        s_instance = nullptr;
}

// Without a bound m_uiRoot the windows hang under the manager's own node.
Node* CommonWindowMgr::WindowParent() const {
    return m_uiRoot ? m_uiRoot : &GetNode();
}

// `slot` refers to the member itself, so creating the window also marks it open. An open window is
// returned as it is. On failure the slot stays null, and the next request tries again.
template <typename T>
T* CommonWindowMgr::Open(T*& slot, const char* templatePath) {
    if (slot)
        return slot;
    Node* node = UGUIHelper::AddChild(*WindowParent(), templatePath);
    if (!node)
        return nullptr;
    slot = node->GetComponent<T>();
    if (!slot) {
        Logger::Error("SYSTEM", "common windows: the template {0} has no window on its root '{1}'",
                      templatePath, node->Name());
        // No slot points to this node, so no later close would remove it.
        Node::Destroy(node);
    }
    return slot;
}

void CommonWindowMgr::ShowCommonWin(const std::string& text, std::function<void()> callback) {
    // One message or confirmation window at a time, always in the template of its own kind:
    // a confirmation shown in the message template would have no cancel button.
    if (m_CommonWin && m_CommonWin->GetKind() == CommonWindow::Kind::Message) {
        m_waitingMessages.push_back({text, std::move(callback)});
        return;
    }
    if (m_CommonWin)
        Replace();
    if (CommonWindow* win = Open(m_CommonWin, kCommonWindow)) {
        // The next request reads this kind to choose between waiting and replacing, so it must
        // match the template just opened.
        win->SetKind(CommonWindow::Kind::Message);
        win->Show(text, std::move(callback));
    }
}

void CommonWindowMgr::ShowCommonWin(const std::string& text, std::function<void()> confirm,
                                    std::function<void()> cancel) {
    // A confirmation asked for while another is open does not wait: Open returns the same window
    // and Show runs on it again.
    if (m_CommonWin && m_CommonWin->GetKind() != CommonWindow::Kind::Confirmation)
        Replace();
    if (CommonWindow* win = Open(m_CommonWin, kCommonActionWindow)) {
        win->SetKind(CommonWindow::Kind::Confirmation);
        win->Show(text, std::move(confirm), std::move(cancel));
    }
}

// While m_replacing is set, ShowWaitingMessage does nothing; otherwise a waiting message could
// take the slot that is being freed for the other kind.
void CommonWindowMgr::Replace() {
    // The replaced window is dismissed: a message runs its close callback, a confirmation its
    // cancel action (whoever asked must hear that it was not confirmed).
    m_replacing = true;
    m_CommonWin->Dismiss();
    m_replacing = false;
}

void CommonWindowMgr::ShowWaitingMessage() {
    if (m_replacing || m_CommonWin || m_waitingMessages.empty())
        return;
    // Moved out before the pop destroys the entry. With B and C waiting, closing A shows B and
    // leaves C queued until B has closed.
    WaitingMessage next = std::move(m_waitingMessages.front());
    m_waitingMessages.pop_front();
    ShowCommonWin(next.text, std::move(next.callback));
}

bool CommonWindowMgr::IsGuideWinShowing() const {
    return m_guideWin && m_guideWin->IsShowing();
}

void CommonWindowMgr::ShowGuideWin(const GuideDataListItem& item) {
    if (GuideWindow* win = Open(m_guideWin, kGuideWindow))
        win->Show(item);
}

void CommonWindowMgr::ShowGuideWin(const GuideDataListItem& item, const Vector3& worldPos) {
    if (GuideWindow* win = Open(m_guideWin, kGuideWindow))
        win->Show(item, worldPos);
}

void CommonWindowMgr::ShowProducerListWin() {
    Open(m_producerListWin, kProducerListWindow);
}

void CommonWindowMgr::ShowPlayTipsWin() {
    Open(m_playTipsWin, kPlayTipsWindow);
}

void CommonWindowMgr::ShowQuitWin() {
    Open(m_quitWindow, kQuitWindow);
}

bool CommonWindowMgr::HasOpenWindow() const {
    return m_CommonWin || m_guideWin || m_producerListWin || m_quitWindow || m_playTipsWin;
}

// One press closes at most one window. The quit window and the guide are tested first, so they
// hold the key even with other windows open.
bool CommonWindowMgr::OnBackKey() {
    if (m_quitWindow || m_guideWin)
        return true;
    if (m_producerListWin) {
        m_producerListWin->Hide();
        return true;
    }
    if (m_playTipsWin) {
        m_playTipsWin->Hide();
        return true;
    }
    if (m_CommonWin) {
        m_CommonWin->Dismiss();
        return true;
    }
    return false;
}

// `window` comes from a reference, so it cannot match an empty slot. A window that is in no slot
// is just destroyed.
void CommonWindowMgr::Close(const Component* window) {
    if (window == m_CommonWin)
        m_CommonWin = nullptr;
    else if (window == m_guideWin)
        m_guideWin = nullptr;
    else if (window == m_producerListWin)
        m_producerListWin = nullptr;
    else if (window == m_playTipsWin)
        m_playTipsWin = nullptr;
    else if (window == m_quitWindow)
        m_quitWindow = nullptr;
    Node::Destroy(&window->GetNode());
}

void CommonWindowMgr::CloseWindow(Component& window) {
    if (CommonWindowMgr* mgr = Instance())
        mgr->Close(&window);
    else
        Node::Destroy(&window.GetNode());
}

}  // namespace fog
