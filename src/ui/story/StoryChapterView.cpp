/*
 * Gathers the chapter options from the view's bound list in Init, then passes each refresh on to
 * all of them.
 */
#include "ui/story/StoryChapterView.h"

#include "platform/prefab/ViewBinder.h"
#include "platform/scene/Node.h"
#include "ui/story/StoryChaterOptionView.h"

namespace fog {

void StoryChapterView::Init() {
    ViewBinder bind(GetNode());
    m_options = bind.FieldList<StoryChaterOptionView>("m_options");
}

void StoryChapterView::UpdateView() {
    for (StoryChaterOptionView* option : m_options)
        option->UpdateView();
}

}  // namespace fog
