/*
 * Runs the navigation bar: tab changes arrive in OnButtonOn and go on to the owner's callback, and
 * story events refresh the red dot. Init must come first, as it collects the buttons and stores
 * the resting position that ShowNavWin slides back to. Showing and hiding share one tween target,
 * the bar's own node, so each kills the other's slide before starting its own.
 */
#include "ui/shell/NavWinView.h"

#include "core/EventNames.h"
#include "platform/motion/NodeTweens.h"
#include "platform/prefab/ViewBinder.h"
#include "platform/scene/Node.h"
#include "rules/GameplayManager.h"
#include "rules/StoryStateManager.h"
#include "ui/shell/NavButtonView.h"

namespace fog {

// The Messenger's listeners capture `this`, so they must be gone before the view is.
NavWinView::~NavWinView() {
    RemoveListeners();
}

void NavWinView::RemoveListeners() {
    if (m_unlockedListener)
        Messenger::RemoveListener(EventNames::MSG_STORY_ARTICLE_UNLOCKED, m_unlockedListener);
    if (m_readListener)
        Messenger::RemoveListener(EventNames::MSG_STORY_PLAYER_READ_CHAPTER, m_readListener);
    // Zero stands for no listener, so a repeated call removes nothing.
    m_unlockedListener = m_readListener = 0;
}

void NavWinView::Init(std::function<void(MainInterfaceType)> callback) {
    ViewBinder bind(GetNode());
    m_storyRedDot = bind.FieldNode("m_storyRedDot");
    m_togglesObj = bind.FieldNode("m_togglesObj");
    NavWinShowHideTime = bind.Float("NavWinShowHideTime", 0.2f);
    // Init has to run while the bar is at rest: taken after HideNavWin, this would be the hidden
    // position.
    m_navWinRectOriginPos = Rect().AnchoredPosition();
    m_onToggleOn = std::move(callback);

    m_navbtnList.clear();
    if (m_togglesObj)
        m_togglesObj->GetComponentsInChildren(m_navbtnList);
    for (NavButtonView* button : m_navbtnList) {
        button->Init([this](MainInterfaceType type) { OnButtonOn(type); });
        // Taken once, here; it does not follow the bar when it slides.
        if (button->InterfaceType == MainInterfaceType::Collection)
            CollectionBtnWorldPos = button->Rect().WorldPosition();
    }
    RefreshStoryRedDot();

    // On a second Init the old listeners go first, or their ids would be overwritten and could no
    // longer be removed.
    RemoveListeners();
    m_unlockedListener = Messenger::AddListener(EventNames::MSG_STORY_ARTICLE_UNLOCKED,
                                                [this](int) { RefreshStoryRedDot(); });
    m_readListener = Messenger::AddListener(EventNames::MSG_STORY_PLAYER_READ_CHAPTER,
                                            [this](int) { RefreshStoryRedDot(); });
}

void NavWinView::OnButtonOn(MainInterfaceType type) {
    // The dot is refreshed before the owner's callback opens anything.
    if (type == MainInterfaceType::Story)
        RefreshStoryRedDot();
    if (m_onToggleOn)
        m_onToggleOn(type);
}

void NavWinView::ShowNavWin() {
    m_shown = true;
    // HideNavWin switched the buttons off, so they must be back before the bar slides in.
    if (m_togglesObj)
        m_togglesObj->SetActive(true);
    NodeTweens::Kill(GetNode());
    NodeTweens::MoveAnchoredY(GetNode(), m_navWinRectOriginPos.y, NavWinShowHideTime);
}

void NavWinView::HideNavWin() {
    m_shown = false;
    NodeTweens::Kill(GetNode());
    // Moves down by the bar's own height: a bar 160 high goes to y -160.
    NodeTweens::MoveAnchoredY(GetNode(), -Rect().Height(), NavWinShowHideTime);
    // The buttons go at once, without waiting for the slide to end.
    if (m_togglesObj)
        m_togglesObj->SetActive(false);
}

void NavWinView::ClickNavButtion(MainInterfaceType type) {
    for (NavButtonView* button : m_navbtnList) {
        if (button->InterfaceType == type) {
            // Goes through the toggle, so the owner hears of it by way of OnButtonOn, as with a
            // press.
            button->Open();
            return;
        }
    }
}

void NavWinView::RefreshStoryRedDot() {
    if (!m_storyRedDot)
        return;
    GameplayManager* gm = GameplayManager::Instance();
    // With no game or story manager the dot is off.
    m_storyRedDot->SetActive(gm && gm->StoryMgr && gm->StoryMgr->IsStoryNewRead());
}

// Reads the dot's own flag, whether or not the bar is shown.
bool NavWinView::IsStoryRedDotOn() const {
    return m_storyRedDot && m_storyRedDot->ActiveSelf();
}

}  // namespace fog
