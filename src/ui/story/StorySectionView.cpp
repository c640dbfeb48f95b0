/*
 * Creates the list rows once in Init, one per entry of the story's basic list, and afterwards only
 * shows or hides them. Load stores the chapter type and calls UpdateView, which filters the rows
 * on that stored value. The inherited Show also ends in UpdateView, so reopening the view applies
 * the last loaded type again. Init has to run first, because it binds the widgets and fills the
 * row list.
 */
#include "ui/story/StorySectionView.h"

#include "core/EventNames.h"
#include "platform/base/Messenger.h"
#include "platform/prefab/ViewBinder.h"
#include "platform/scene/Node.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Text.h"
#include "rules/GameplayManager.h"
#include "rules/StoryStateManager.h"
#include "ui/shell/UGUIExtension.h"
#include "ui/shell/UGUIHelper.h"
#include "ui/story/StoryChapterNames.h"
#include "ui/story/StorySectionTitleView.h"

namespace fog {

void StorySectionView::Init() {
    ViewBinder bind(GetNode());
    m_title = bind.Field<Text>("m_title");
    m_scrollRect = bind.Field<ScrollRect>("m_scrollRect");
    m_curChapterTypeId = 0;
    m_sectionViewList.reserve(40);
    const TemplateRef row = UGUIHelper::LoadTemplateByPath(kRowTemplate);
    Node* content = m_scrollRect ? m_scrollRect->Content() : nullptr;
    // Without a template or a scroll content the row list stays empty, and UpdateView then has
    // nothing to loop over.
    if (!row || !content)
        return;
    for (const StoryBasicContent& info : GameplayManager::Instance()->StoryMgr->StoryBasicList()) {
        Node* node = UGUIHelper::AddChild(*content, row);
        auto* view = node ? node->GetComponent<StorySectionTitleView>() : nullptr;
        // Nodes lacking the row component are left out, so UpdateView can dereference each stored
        // pointer without a null check.
        if (!view)
            continue;
        view->Init(info);
        m_sectionViewList.push_back(view);
    }
}

void StorySectionView::Load(ChapterType chapterType) {
    m_curChapterTypeId = static_cast<int>(chapterType);
    UpdateView();
    if (m_scrollRect)
        UGUIExtension::ScrollToTop(*m_scrollRect);
    const std::string heading = StoryChapterNames::Heading(m_curChapterTypeId);
    // An empty heading leaves the title text as it was.
    if (m_title && !heading.empty())
        m_title->SetText(heading);
    if (chapterType != ChapterType::CHAPTER_NIGHTVOYAGE)
        Messenger::Broadcast(EventNames::MSG_SHOW_GUIDE, kGuideStep, Action{}, Action{});
}

void StorySectionView::UpdateView() {
    for (StorySectionTitleView* row : m_sectionViewList) {
        if (row->GetChapterTypeId() == m_curChapterTypeId) {
            row->Show();
        } else {
            row->Hide();
        }
    }
}

}  // namespace fog
