#include "ui/story/StoryComponents.h"

#include "ui/shell/RegisterView.h"
#include "ui/story/StoryInterface.h"

namespace fog {

void RegisterStoryComponents() {
    RegisterView<StoryInterface>("StoryInterface");
}

}  // namespace fog
