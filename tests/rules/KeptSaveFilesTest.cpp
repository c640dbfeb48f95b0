#include "core/CommonDefine.h"
#include "core/EventNames.h"
#include "platform/base/Files.h"
#include "platform/base/Messenger.h"
#include "rules/ChatStateManager.h"
#include "rules/RulesTestSupport.h"
#include "state/SaveFiles.h"

namespace fog::test {
namespace {

using KeptSaveFilesTest = RulesTest;

// Once the player has restored the save point, every kind of save leaves both files alone.
TEST_F(KeptSaveFilesTest, NoSaveWritesTheFilesOnceTheyAreKept) {
    AddLinearSheet(Info(Ds(1, 2)), {"我来了"});
    Start();
    Gm().SaveGameState();
    Gm().SaveGameStatePoint();
    SaveFiles::FlushWrites();
    const auto save = Files::ReadFile(CommonDefine::SAVE_PATH());
    const auto point = Files::ReadFile(CommonDefine::SAVE_TEMP_PATH());
    ASSERT_TRUE(save && point);

    Gm().KeepSaveFilesUntilQuit();
    const int before = Gm().SaveCount();
    Run(10);  // the sheet starts and ends, the periodic save comes round twice
    EXPECT_TRUE(Gm().ChatMgr->IsDsTriggerd(Ds(1, 2)));
    Messenger::Broadcast(EventNames::MSG_STORY_ARTICLE_UNLOCKED, 1001);
    Gm().SaveGameState();

    EXPECT_EQ(Gm().SaveCount(), before);
    SaveFiles::FlushWrites();
    EXPECT_EQ(Files::ReadFile(CommonDefine::SAVE_PATH()), save);
    EXPECT_EQ(Files::ReadFile(CommonDefine::SAVE_TEMP_PATH()), point);
}

}  // namespace
}  // namespace fog::test
