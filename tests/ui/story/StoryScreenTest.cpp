/*
 * Runs a complete headless game under each test and gives the tests short ways to tap, open
 * articles and measure clue links. Start builds the game and then the guide spy, and lets half a
 * second pass before it checks the screen. The accessors reach through the running game's
 * singletons, so references and pointers taken from them must be fetched again after Restart.
 */
#include "ui/story/StoryScreenTest.h"

#include "core/EventNames.h"
#include "platform/base/WallClock.h"
#include "platform/scene/Node.h"
#include "platform/testing/UiTestDriver.h"
#include "platform/widgets/Text.h"
#include "rules/GameplayManager.h"
#include "rules/PlayerStateManager.h"
#include "rules/StoryStateManager.h"
#include "ui/shell/UIRoot.h"
#include "ui/story/StoryArticleView.h"
#include "ui/story/StoryInterface.h"
#include "ui/story/StoryLinkText.h"

namespace fog::test {

GuideSpy::GuideSpy() {
    // The listener captures this, so its id is kept for the destructor; left registered, it would
    // write into a destroyed spy.
    m_id = Messenger::AddListener(EventNames::MSG_SHOW_GUIDE, [this](int step, Action a, Action) {
        Steps.push_back(step);
        // Both lists grow together: OnDismissed[i] belongs to the request in Steps[i].
        OnDismissed.push_back(std::move(a));
    });
}

GuideSpy::~GuideSpy() {
    Messenger::RemoveListener(EventNames::MSG_SHOW_GUIDE, m_id);
}

void StoryScreenTest::Start() {
    HeadlessOptions o;
    o.resDir = resDir;
    o.dataDir = data.Path();
    o.now = now;
    o.startAt = HeadlessOptions::StartAt::Main;
    game = std::make_unique<HeadlessGame>(o);
    ASSERT_TRUE(game->Ok()) << game->Error();
    guides = std::make_unique<GuideSpy>();
    // The tutorial's windows would cover the screen; its requests are still recorded.
    auto& done = GameplayManager::Instance()->PlayerMgr->GuideDoneIdList();
    for (int step = 1; step <= 20; ++step)
        done.push_back(step);
    Wait(0.5);
    ASSERT_NE(UIRoot::Instance(), nullptr);
    ASSERT_TRUE(Story().IsCreated());
}

void StoryScreenTest::Stop() {
    // Reverse order of Start, so the spy stops listening before the game is torn down.
    guides.reset();
    game.reset();
}

void StoryScreenTest::Restart(double away) {
    // Read before Stop, while the old game still runs; Start hands this time to the next game.
    now = WallClock::Now().AddSeconds(away);
    Stop();
    Start();
}

bool StoryScreenTest::Tap(const std::string& target) {
    Node* node = game->Find(target);
    return node && Tap(*node);
}

bool StoryScreenTest::Tap(Node& node) {
    return game->Driver().Tap(node);
}

bool StoryScreenTest::TapBody() {
    return game->RunScript("tap */Scroll/Content/Body \"她在\"\n").first == 0;
}

StoryInterface& StoryScreenTest::Story() {
    return *UIRoot::Instance()->SubInterfaceStory;
}

StoryArticleView& StoryScreenTest::Reader() {
    return *Story().ArticleView();
}

StoryLinkText& StoryScreenTest::Links() {
    return *Reader().ArticleLinks();
}

void StoryScreenTest::OpenArticle(int chapterId, int itemId, bool showHint) {
    StoryStateManager& story = *GameplayManager::Instance()->StoryMgr;
    // Only a locked article is unlocked, so a read state reached earlier in the test stays as it
    // is.
    if (story.GetArticleReadState(chapterId) == ArticleReadState::LOCKED)
        story.UnlockArticle(chapterId);
    UIRoot::Instance()->ShowStoryArticleWindow(chapterId, MainInterfaceType::Story, itemId,
                                               showHint);
    Wait(0.5);
}

int StoryScreenTest::LinkOf(int id) {
    for (int i = 0; i < Links().storyInfoCount; ++i) {
        if (Links().storyInfo[i].Id == id)
            return i;
    }
    // Records the failure without ending the test, which goes on with link 0.
    ADD_FAILURE() << "no link of " << id;
    return 0;
}

std::vector<StoryLinkSegment> StoryScreenTest::Segments(int linkIndex) {
    std::vector<StoryLinkSegment> out;
    Links().storyInfo[linkIndex].GetSegments(out);
    return out;
}

Vector3 StoryScreenTest::SegmentCenterWorld(int linkIndex, const StoryLinkSegment& seg) {
    const Vector3 local = Links().storyInfo[linkIndex].GetCenterPos(seg.start, seg.end);
    return Links().GetText()->Rect().TransformPoint(local);
}

// Spans from the first character's lower left to the last one's upper right, so it fits a segment
// on a single line. Corners (10, 5) and (70, 25) give a box 60 wide and 20 high.
Rect StoryScreenTest::SegmentWorldBox(int linkIndex, const StoryLinkSegment& seg) {
    Text& text = *Links().GetText();
    const TextCharInfo a = text.LocalCharacter(seg.start);
    const TextCharInfo b = text.LocalCharacter(seg.end);
    const Vector3 lo = text.Rect().TransformPoint({a.bottomLeftX, a.descender, 0});
    const Vector3 hi = text.Rect().TransformPoint({b.topRightX, b.ascender, 0});
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace fog::test
