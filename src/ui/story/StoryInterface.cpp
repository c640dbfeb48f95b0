#include "ui/story/StoryInterface.h"

namespace fog {

void StoryInterface::ShowArticleView(int, int, bool) {}

}  // namespace fog
