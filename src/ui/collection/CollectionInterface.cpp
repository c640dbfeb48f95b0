/*
 * Builds the notebook window from its template once and passes the tab's calls on to it. Init must
 * run first: until then, or when the template yields no CollectionWidowView, m_collectionWin stays
 * null and the forwarding calls do nothing. The public m_bShow flag is read back by the window and
 * its cards.
 */
#include "ui/collection/CollectionInterface.h"

#include "platform/base/Logger.h"
#include "platform/scene/Node.h"
#include "ui/collection/CollectionWidowView.h"
#include "ui/shell/UGUIHelper.h"

namespace fog {

void CollectionInterface::Init() {
    if (m_bInit)
        return;
    // Set before the window is built, so a template that fails is reported once and not tried
    // again.
    m_bInit = true;
    BaseMainInterface::Init();
    Node* node = UGUIHelper::AddChild(GetNode(), kWindowTemplate);
    m_collectionWin = node ? node->GetComponent<CollectionWidowView>() : nullptr;
    if (m_collectionWin == nullptr) {
        Logger::Error("SYSTEM", "notebook: the template {0} has no CollectionWidowView",
                      kWindowTemplate);
        return;
    }
    m_collectionWin->Init();
}

void CollectionInterface::Show() {
    BaseMainInterface::Show();
    // Must be set before the window's Show, which refreshes the cards; they read this flag and
    // would request no guide step if it were still false.
    m_bShow = true;
    if (m_collectionWin)
        m_collectionWin->Show();
}

void CollectionInterface::Hide() {
    BaseMainInterface::Hide();
    m_bShow = false;
    if (m_collectionWin)
        m_collectionWin->Hide();
}

void CollectionInterface::ShowCollectionCatalog(ItemType type) {
    if (m_collectionWin)
        m_collectionWin->ShowCatalog(type);
}

void CollectionInterface::ShowItemsByFileItemId(int itemId) {
    if (m_collectionWin)
        m_collectionWin->ShowItemsByFileItemId(itemId);
}

void CollectionInterface::ShowThinkView(const std::vector<int>& forwardDsid,
                                        const std::string& subject) {
    if (m_collectionWin)
        m_collectionWin->ShowThinkView(forwardDsid, subject);
}

void CollectionInterface::HideThinkWindow() {
    // The window's Hide closes just the think table, so the tab stays up and m_bShow is left
    // alone.
    if (m_collectionWin)
        m_collectionWin->Hide();
}

bool CollectionInterface::IsShowThinkWindow() const {
    return m_collectionWin != nullptr && m_collectionWin->IsShowThinkWindow();
}

}  // namespace fog
