/*
 * Ties the view classes of the story tab to string keys by calling RegisterView once for each, in
 * one function that keeps no state of its own. The function has to run before anything looks one
 * of these views up by its key.
 */
#include "ui/story/StoryComponents.h"

#include "ui/shell/RegisterView.h"
#include "ui/story/StoryArticleView.h"
#include "ui/story/StoryBigThink.h"
#include "ui/story/StoryChapterView.h"
#include "ui/story/StoryChaterOptionView.h"
#include "ui/story/StoryInterface.h"
#include "ui/story/StoryLinkText.h"
#include "ui/story/StoryScannedItemEffect.h"
#include "ui/story/StorySectionTitleView.h"
#include "ui/story/StorySectionView.h"
#include "ui/story/StorySmallThink.h"
#include "ui/story/StoryTermScanEffect.h"
#include "ui/story/StoryTipsThink.h"

namespace fog {

// The compiler does not check a key against its class, so renaming a class leaves the string as it
// was. Spellings such as StoryChaterOptionView are part of the key.
void RegisterStoryComponents() {
    RegisterView<StoryInterface>("StoryInterface");
    RegisterView<StoryChapterView>("StoryChapterView");
    RegisterView<StoryChaterOptionView>("StoryChaterOptionView");
    RegisterView<StorySectionView>("StorySectionView");
    RegisterView<StorySectionTitleView>("StorySectionTitleView");
    RegisterView<StoryArticleView>("StoryArticleView");
    RegisterView<StorySmallThink>("StorySmallThink");
    RegisterView<StoryBigThink>("StoryBigThink");
    RegisterView<StoryTipsThink>("StoryTipsThink");
    RegisterView<StoryTermScanEffect>("StoryTermScanEffect");
    RegisterView<StoryScannedItemEffect>("StoryScannedItemEffect");
    RegisterView<StoryLinkText>("StoryLinkText");
}

}  // namespace fog
