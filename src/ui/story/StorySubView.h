#pragma once

#include "core/GameEnums.h"
#include "platform/scene/Component.h"

namespace fog {

class RectTransform;

// One level of the story tab (chapter list, section list, article reader); exactly one is
// shown at a time.
class StorySubView : public Component {
public:
    virtual void Init() {}
    // Activates the view and refreshes it.
    virtual void Show();
    virtual void Hide();
    virtual StorySubViewType GetViewType() const = 0;
    virtual void UpdateView() = 0;

    bool IsShow = false;
    RectTransform* RectTrans() const;
};

}  // namespace fog
