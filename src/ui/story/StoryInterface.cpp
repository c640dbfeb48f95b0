/*
 * Builds the three levels of the story tab one after another at frame ends, then switches between
 * them. Init queues CreateLevel, which queues itself for the next level and fills m_subViews only
 * when all three views exist; until then the loops over that list do nothing. Level changes go
 * through ShowSubView, which records m_curStoryViewType, and UpdateBackButton turns that value
 * into the shell's title and the return button's action.
 */
#include "ui/story/StoryInterface.h"

#include "content/StoryData.h"
#include "core/EventNames.h"
#include "platform/scene/Node.h"
#include "ui/shell/UGUIHelper.h"
#include "ui/shell/UIRoot.h"
#include "ui/story/StoryArticleView.h"
#include "ui/story/StoryChapterNames.h"
#include "ui/story/StoryChapterView.h"
#include "ui/story/StorySectionView.h"

namespace fog {

void StoryInterface::Init() {
    if (m_bInit)
        return;
    m_bInit = true;
    BaseMainInterface::Init();
    // The views are created later, so their pointers are still null when Init returns.
    m_tasks.AtEndOfFrame([this] { CreateLevel(0); });
    m_unlockedListener = Messenger::AddListener(EventNames::MSG_STORY_ARTICLE_UNLOCKED,
                                                [this](int) { OnArticleUnlocked(); });
}

void StoryInterface::OnDestroy() {
    // The listener captures `this`, so it has to be gone before the object is. Id 0 stands for no
    // listener, which makes a second call skip the removal.
    if (m_unlockedListener)
        Messenger::RemoveListener(EventNames::MSG_STORY_ARTICLE_UNLOCKED, m_unlockedListener);
    m_unlockedListener = 0;
    BaseMainInterface::OnDestroy();
}

// An article that unlocks while the player looks at the chapter types or a section list opens
// its card and row at once, not only after the tab is left and shown again.
void StoryInterface::OnArticleUnlocked() {
    if (!IsShow)
        return;
    for (StorySubView* view : m_subViews) {
        // The reader is passed over, so an unlock does not refresh the article being read.
        if (view->IsShow && view->GetViewType() != StorySubViewType::Aarticle)
            view->UpdateView();
    }
}

// Steps 0 and 1 create one view and queue the next step; step 2 creates the last one and falls
// through to the set-up below.
void StoryInterface::CreateLevel(int step) {
    static constexpr const char* kPaths[] = {kChapterView, kSectionView, kArticleView};
    if (step < 3) {
        Node* node = UGUIHelper::AddChild(GetNode(), kPaths[step]);
        if (node) {
            node->SetActive(false);
            if (step == 0)
                m_chapterView = node->GetComponent<StoryChapterView>();
            if (step == 1)
                m_sectionView = node->GetComponent<StorySectionView>();
            if (step == 2)
                m_articleView = node->GetComponent<StoryArticleView>();
        }
        if (step < 2) {
            m_tasks.AtEndOfFrame([this, step] { CreateLevel(step + 1); });
            return;
        }
    }
    // One missing prefab or component leaves m_subViews empty, so no level is initialised or
    // shown.
    if (!m_chapterView || !m_sectionView || !m_articleView)
        return;
    m_subViews = {m_chapterView, m_sectionView, m_articleView};
    // All views are initialised before the first ShowSubView, because that call runs Show or Hide
    // on each of them.
    for (StorySubView* view : m_subViews)
        view->Init();
    ShowSubView(StorySubViewType::Chapter);
}

void StoryInterface::Show() {
    BaseMainInterface::Show();
    for (StorySubView* view : m_subViews) {
        if (view->IsShow)
            view->UpdateView();
    }
    UpdateBackButton();
}

void StoryInterface::Hide() {
    BaseMainInterface::Hide();
    // m_curStoryViewType is kept while the tab is hidden, so Show comes back to the same level.
    if (m_curStoryViewType == StorySubViewType::Aarticle && m_articleView) {
        m_articleView->OnFocusOff();
        // The article's music belongs to the reader on screen, not to the other tabs.
        m_articleView->StopBgm(3.0f);
    }
}

void StoryInterface::ShowChapterView() {
    ShowSubView(StorySubViewType::Chapter);
}

void StoryInterface::ShowSectionView(ChapterType type) {
    if (!m_sectionView)
        return;
    m_sectionView->Load(type);
    // Set before ShowSubView, whose call to UpdateBackButton takes the section title from this
    // field.
    m_lastChapterType = type;
    ShowSubView(StorySubViewType::Section);
}

void StoryInterface::ShowLastSectionView() {
    ChapterType type = m_lastChapterType;
    // An article opened straight from another tab leaves no chapter type behind, so the type is
    // worked out from the article that is loaded.
    if (type == ChapterType::CHAPTER_INVALID && m_articleView) {
        type = static_cast<ChapterType>(StoryData::GetChapterTypeID(m_articleView->CurChapterId()));
        m_lastChapterType = type;
    }
    ShowSectionView(type);
    const UIRoot* root = UIRoot::Instance();
    // A player who came from the chat or collection tab goes back to the chapter types instead.
    // The section list has been loaded by then and is hidden again.
    if (root && (root->LastInterface == MainInterfaceType::Chat ||
                 root->LastInterface == MainInterfaceType::Collection)) {
        ShowChapterView();
    }
}

void StoryInterface::ShowArticleView(int chapterId, int itemId, bool showHint) {
    if (!m_articleView)
        return;
    ShowSubView(StorySubViewType::Aarticle);
    m_articleView->Load(chapterId, itemId, showHint);
    UpdateBackButton();  // the title names the article's chapter type, known once it loads
}

void StoryInterface::ShowSubView(StorySubViewType type) {
    m_curStoryViewType = type;
    for (StorySubView* view : m_subViews) {
        if (view->GetViewType() == type) {
            view->Show();
        } else {
            view->Hide();
        }
    }
    UpdateBackButton();
}

void StoryInterface::UpdateBackButton() {
    UIRoot* root = UIRoot::Instance();
    // A level change made while the tab is hidden must not touch the shell's title and buttons,
    // which the tabs share. Show calls this again to catch up.
    if (!root || !IsShow)
        return;
    switch (m_curStoryViewType) {
        case StorySubViewType::Chapter:
            root->HideReturnButttonAndShowNav();
            root->SetNavWinTitle("故事");
            break;
        case StorySubViewType::Section:
            root->ShowReturnButtonAndHideNav(m_tasks.Guard([this] { ShowChapterView(); }));
            root->SetNavWinTitle(StoryChapterNames::Heading(static_cast<int>(m_lastChapterType)));
            break;
        case StorySubViewType::Aarticle:
            root->ShowReturnButtonAndHideNav(m_tasks.Guard([this] { ShowLastSectionView(); }));
            // The title follows the article's own chapter type, not m_lastChapterType, which can
            // be unset when the article was opened from another tab.
            if (m_articleView) {
                root->SetNavWinTitle(StoryChapterNames::Heading(
                    StoryData::GetChapterTypeID(m_articleView->CurChapterId())));
            }
            break;
        case StorySubViewType::None:
            break;
    }
}

}  // namespace fog
