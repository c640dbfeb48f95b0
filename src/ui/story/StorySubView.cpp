/*
 * Switches a story view on and off; Show activates the node and sets IsShow before UpdateView
 * runs.
 */
#include "ui/story/StorySubView.h"

#include "platform/scene/Node.h"

namespace fog {

void StorySubView::Show() {
    GetNode().SetActive(true);
    IsShow = true;
    UpdateView();
}

void StorySubView::Hide() {
    GetNode().SetActive(false);
    IsShow = false;
}

RectTransform* StorySubView::RectTrans() const {
    return &GetNode().Rect();
}

}  // namespace fog
