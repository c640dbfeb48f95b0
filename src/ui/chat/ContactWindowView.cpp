/*
 * Builds the contact rows once and keeps their content, order and marks in step with the rule
 * managers. Init creates a row for each known character, locked ones included, and subscribes to
 * the events that change them. UpdateWindow is the full refresh: it fills or hides the rows, sorts
 * them, then calls CheckState for the marks. CheckState also runs alone, from the timer in Update
 * and on a settings change, without touching texts or order. IsShow gates the event-driven full
 * refresh and the guide check, but not the timer.
 */
#include "ui/chat/ContactWindowView.h"

#include <algorithm>

#include "core/CommonDefine.h"
#include "core/EventNames.h"
#include "platform/base/FrameTime.h"
#include "platform/base/Logger.h"
#include "platform/prefab/ViewBinder.h"
#include "platform/scene/Node.h"
#include "rules/CharacterStateManager.h"
#include "rules/ChatStateManager.h"
#include "rules/GameEventManager.h"
#include "rules/GameplayManager.h"
#include "ui/chat/ChatShell.h"
#include "ui/chat/ContactPersonView.h"
#include "ui/shell/UGUIHelper.h"

namespace fog {

ContactWindowView::~ContactWindowView() {
    // The listeners capture this, so they must be gone before the window is.
    for (auto& [name, id] : m_listeners)
        Messenger::RemoveListener(name, id);
}

void ContactWindowView::Init(std::function<void(int)> onClick) {
    if (Node* parent = GetNode().Parent())
        Rect().SetSizeWithCurrentAnchors(Axis::Horizontal, parent->Rect().Width());
    ViewBinder bind(GetNode());
    m_container = bind.FieldNode("m_container");
    if (!m_container) {
        Logger::Error("CHAT", "The contact list's template has no row container");
        return;
    }
    // A failed template load leaves the list without rows, yet the listeners below are still
    // added; the loops over the rows then have nothing to do.
    const TemplateRef row = UGUIHelper::LoadTemplateByPath(ContactPersonView::kTemplate);
    m_contactViews.reserve(CommonDefine::CHARACTER_IDS.size());
    for (int id : CommonDefine::CHARACTER_IDS) {
        Node* node = row ? UGUIHelper::AddChild(*m_container, row) : nullptr;
        auto* view = node ? node->GetComponent<ContactPersonView>() : nullptr;
        if (!view)
            continue;
        node->SetName("Contact" + std::to_string(id));
        view->Init(id, onClick);
        // The order of CHARACTER_IDS becomes the order of m_contactViews, which SortRows relies on
        // to settle equal ranks.
        m_contactViews.push_back(view);
    }
    // A hidden list skips the refresh because Show runs UpdateWindow anyway.
    auto refresh = [this] {
        if (IsShow)
            UpdateWindow();
    };
    m_listeners.emplace_back(
        EventNames::MSG_CHARACTER_UNLOCKED,
        Messenger::AddListener(EventNames::MSG_CHARACTER_UNLOCKED, [refresh](int) { refresh(); }));
    m_listeners.emplace_back(
        EventNames::MSG_CHARACTER_ALIVEORDEAD_CHANGE,
        Messenger::AddListener(EventNames::MSG_CHARACTER_ALIVEORDEAD_CHANGE, refresh));
    // Settings decide whether the shake button is visible, so the marks are checked at once
    // instead of at the next timed check.
    m_listeners.emplace_back(EventNames::MSG_SETTINGS_CHANGED,
                             Messenger::AddListener(EventNames::MSG_SETTINGS_CHANGED,
                                                    [this](const std::string&) { CheckState(); }));
    IsShow = false;
}

ContactPersonView* ContactWindowView::Row(int characterId) const {
    for (ContactPersonView* row : m_contactViews) {
        if (row->CharacterId == characterId)
            return row;
    }
    return nullptr;
}

void ContactWindowView::Show() {
    Rect().SetAnchoredPosition({0, 0});
    // On a hidden list IsShow is still false here, so this pass does not run the guide check; a
    // later CheckState does.
    UpdateWindow();
    IsShow = true;
}

void ContactWindowView::Hide() {
    IsShow = false;
}

void ContactWindowView::UpdateWindow() {
    GameplayManager* gm = GameplayManager::Instance();
    if (!gm || !gm->ChatMgr || !gm->CharacterMgr)
        return;
    for (ContactPersonView* row : m_contactViews) {
        const int id = row->CharacterId;
        if (gm->CharacterMgr->IsCharacterUnlocked(id)) {
            // Show activates the row and stores its rank, and SortRows reads both, so the sort has
            // to come after this loop.
            row->Show(gm->ChatMgr->GetLatestMsgText(id), gm->ChatMgr->GetContactRankPriority(id),
                      gm->CharacterMgr->IsCharacterAlive(id));
        } else {
            row->Hide();
        }
    }
    SortRows();
    CheckState();
}

// Rows are ordered by their rank, highest first; equal ranks keep the list's order and the
// hidden rows go last.
void ContactWindowView::SortRows() {
    // Sorting a copy leaves m_contactViews in its original order, so ties do not depend on earlier
    // sorts. With A at rank 1, B and D at 5 and C hidden, the rows become B, D, A, C.
    std::vector<ContactPersonView*> order = m_contactViews;
    std::stable_sort(order.begin(), order.end(),
                     [](const ContactPersonView* a, const ContactPersonView* b) {
                         const bool aShown = a->GetNode().ActiveSelf();
                         const bool bShown = b->GetNode().ActiveSelf();
                         if (aShown != bShown)
                             return aShown;
                         // Two hidden rows compare as equal, so an old Priority left from when
                         // they were shown has no effect.
                         return aShown && a->Priority > b->Priority;
                     });
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i]->GetNode().SetSiblingIndex(static_cast<int>(i));
}

void ContactWindowView::CheckState() {
    GameplayManager* gm = GameplayManager::Instance();
    if (!gm || !gm->ChatMgr || !gm->CharacterMgr || !gm->EventMgr)
        return;
    // Each check asks the scheduler whether a shake conversation now waits (it only ever
    // raises the flag); the shake mark and the shake itself follow it.
    gm->EventMgr->GetHaveAIShakeDs();
    std::vector<int> openers;
    for (ContactPersonView* row : m_contactViews) {
        const int id = row->CharacterId;
        const bool newMsg = gm->ChatMgr->GotNewMsg(id);
        bool canTalk = false;
        // Unread messages win over the can-talk mark, so the two are never set together. Without
        // unread ones, GotCanChat alone is enough; only when both are false is the list of openers
        // fetched, and the mark then shows if it has entries.
        if (newMsg || gm->ChatMgr->GotCanChat(id)) {
            canTalk = !newMsg;
        } else {
            gm->EventMgr->GetAvailablePlayerDsList(id, openers);
            canTalk = !openers.empty();
        }
        const bool waitTalk = gm->EventMgr->GetHaveAIWaitDs(id);
        const bool isAlive = gm->CharacterMgr->IsCharacterAlive(id);
        row->SetTalkState(newMsg, canTalk, waitTalk, isAlive);
        if (id == kGuideCharacterId && IsShow)
            ChatShell::CheckGuide(canTalk, waitTalk);
    }
}

void ContactWindowView::Update() {
    // The time is tested before this frame's share is added, and the excess is dropped. With 0.5 s
    // frames and a 2 s interval, the fifth update leaves 2.5 and the sixth runs the check.
    if (m_time > m_checkInterval) {
        CheckState();
        m_time = 0;
    }
    m_time += FrameTime::DeltaTime();
}

}  // namespace fog
