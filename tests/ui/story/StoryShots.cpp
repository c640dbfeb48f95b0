// Draws the story screens' pictures in docs/screens from the small test story:
//     story_screens_shots OUTPUT_FOLDER
// or one article of another resource root (the shipped story) as it opens:
//     story_screens_shots OUTPUT_FOLDER RES_DIR ARTICLE_ID
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/runtime/App.h"
#include "platform/widgets/ScrollRect.h"
#include "rules/GameplayManager.h"
#include "rules/ItemStateManager.h"
#include "rules/StoryStateManager.h"
#include "ui/shell/UIRoot.h"
#include "ui/story/StoryArticleView.h"
#include "ui/story/StoryChapterView.h"
#include "ui/story/StoryChaterOptionView.h"
#include "ui/story/StoryInterface.h"
#include "ui/story/StoryScreenTest.h"

namespace fog::test {

// Borrows the test fixture outside the test runner, so each run calls SetUp and TearDown itself.
class StoryShots : public StoryScreenTest {
public:
    // The test base class leaves this pure virtual; without a body, main could not create the
    // object.
    void TestBody() override {}
    int RunArticle(const std::string& out, const std::string& res, int article) {
        // Must be set before SetUp, because Start copies it into the game's options.
        resDir = res;
        SetUp();
        // A failed ASSERT in Start returns from Start alone, so the failure has to be asked for
        // here before the game is used.
        if (HasFatalFailure())
            return 1;
        OpenArticle(article);
        game->GetApp().SaveScreenshot(out + "/story-article-" + std::to_string(article) + ".png");
        TearDown();
        return 0;
    }
    int Run(const std::string& out) {
        SetUp();
        if (HasFatalFailure())
            return 1;
        auto shot = [&](const char* name) { game->GetApp().SaveScreenshot(out + "/" + name); };
        StoryStateManager& stories = *GameplayManager::Instance()->StoryMgr;
        stories.UnlockArticle(1001);
        stories.UnlockArticle(1002);
        Tap("*/Toggles/Story");
        Tap(Story().ChapterView()->Options()[1]->GetNode());  // type 2 is locked
        // Short enough to catch the locked option in motion; the full second after the shot lets
        // it settle.
        Wait(0.15);
        shot("story-chapters-locked-shake.png");
        Wait(1.0);
        Tap(Story().ChapterView()->Options()[0]->GetNode());
        Wait(0.3);
        // Opens article 1002 and goes back, so the sections picture shows the list as it looks
        // after a visit to the reader.
        Story().ShowArticleView(1002, 0, false);
        Wait(0.3);
        UIRoot::Instance()->OnReturnClickBtnClick();
        Wait(0.3);
        shot("story-sections.png");
        OpenArticle(1001);
        shot("story-article.png");
        // Arms the small think, so that the tap on the words below spends it and starts the scan,
        // pictured 0.35 s in.
        Tap("*/Tools/Small/Btn");
        game->RunScript("tap */Body \"旧船票\"\n");
        Wait(0.35);
        shot("story-article-scan.png");
        Wait(1.2);
        ItemStateManager& items = *GameplayManager::Instance()->ItemMgr;
        items.ScanItem(20003);
        Wait(0.2);
        items.CollectItem(20003);
        items.CollectItem(10001);
        items.CollectItem(20004);
        Wait(1.0);
        Reader().Scroll()->SetVerticalNormalizedPosition(0.45f);
        Wait(0.5);
        shot("story-article-redline-tip.png");
        TearDown();
        return 0;
    }
};

}  // namespace fog::test

int main(int argc, char** argv) {
    // The exit code is 2 for missing arguments, 1 when the game did not start and 0 once the run
    // is through.
    if (argc < 2) {
        std::fprintf(stderr, "usage: story_screens_shots OUTPUT_FOLDER\n");
        return 2;
    }
    fog::test::StoryShots shots;
    // The resource root and article id are used together: the program name, folder, root and id
    // make an argc of 4.
    if (argc >= 4)
        return shots.RunArticle(argv[1], argv[2], std::atoi(argv[3]));
    return shots.Run(argv[1]);
}
