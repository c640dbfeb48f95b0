#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fixtures/FixtureEnvironment.h"
#include "game/HeadlessGame.h"
#include "platform/base/Messenger.h"
#include "platform/base/Vector3.h"
#include "platform/math/Geometry.h"

namespace fog {

class Node;
class StoryArticleView;
class StoryInterface;
class StoryLinkText;
struct StoryLinkInfo;
struct StoryLinkSegment;

namespace test {

// The guide steps the story screens ask for, in order.
class GuideSpy {
public:
    GuideSpy();
    ~GuideSpy();
    std::vector<int> Steps;
    std::vector<Action> OnDismissed;

private:
    Messenger::ListenerId m_id = 0;
};

// The whole game, headless, over the story screens' small story (tests/ui/story/story): a new
// game with the main screen up. Article 1001 holds seven clues; see the story's comments.
class StoryScreenTest : public ::testing::Test {
protected:
    void SetUp() override { Start(); }
    void TearDown() override { Stop(); }

    void Start();
    void Stop();
    // Ends the game and starts it again on the same data folder, `away` seconds later.
    void Restart(double away);

    void Wait(double seconds) { game->Wait(seconds); }
    bool Tap(const std::string& target);
    bool Tap(Node& node);
    // Taps the body's characters "她在", on a line without found clues.
    bool TapBody();
    StoryInterface& Story();
    StoryArticleView& Reader();
    StoryLinkText& Links();
    // Unlocks the article if need be and opens it in the reader from the story tab.
    void OpenArticle(int chapterId, int itemId = 0, bool showHint = false);
    // The first link of a clue, and its segments.
    int LinkOf(int id);
    std::vector<StoryLinkSegment> Segments(int linkIndex);
    // World centre of a segment's characters.
    Vector3 SegmentCenterWorld(int linkIndex, const StoryLinkSegment& seg);
    // The segment's box in world units (lower-left corner, size).
    Rect SegmentWorldBox(int linkIndex, const StoryLinkSegment& seg);

    ScopedDataFolder data;
    std::unique_ptr<HeadlessGame> game;
    std::unique_ptr<GuideSpy> guides;
    DateTime now = DateTime::FromCivil(2040, 3, 1, 21, 0, 0);
    std::string resDir = STORY_SCREENS_RES;
};

}  // namespace test
}  // namespace fog
