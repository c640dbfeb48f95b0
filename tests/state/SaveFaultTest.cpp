// The disk fails under a save (full, I/O errors on sync or rename, a read-only or vanished
// folder): the save that was there still loads afterwards, and the player is told.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/CommonDefine.h"
#include "core/EventNames.h"
#include "fixtures/FixtureEnvironment.h"
#include "platform/base/Files.h"
#include "platform/base/Messenger.h"
#include "state/SaveFiles.h"

namespace fog {
namespace {

// Runs the saving child with the shim preloaded and a fault; returns what it printed.
std::string SaveUnderFault(const std::string& folder, const std::string& fault,
                           const std::string& dui = "new") {
    const std::string out = folder + "/child.out";
    // Under AddressSanitizer the shim is preloaded ahead of its runtime, which is fine here.
    const std::string command = std::string("ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD=") +
                                FOGTALK_FAULT_SHIM + " FOGTALK_FAULT=" + fault + " " +
                                FOGTALK_FAULT_CHILD + " " + folder + " " + dui + " > " + out +
                                " 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 0) << fault;
    std::string text = Files::ReadFile(out).value_or("");
    std::filesystem::remove(out);
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

// Saves a game whose id is "old" into the current data folder; gives the file's bytes.
std::string SaveOld() {
    GameState old;
    old.dui = "old";
    EXPECT_TRUE(SaveFiles::SavePlyaerData(old));
    return Files::ReadFile(CommonDefine::SAVE_PATH()).value_or("");
}

TEST(SaveFaultTest, TheOldSaveSurvivesEveryDiskFailureAndThePlayerIsTold) {
    test::MountFixtures();
    test::ScopedDataFolder folder;
    const std::string before = SaveOld();

    struct Case {
        const char* fault;
        const char* told;
    };
    const Case cases[] = {
        {"write:ENOSPC", "No space left on device"},
        {"fsync:EIO", "cannot sync"},
        {"rename:EIO", "cannot replace"},
        {"open:EROFS", "Read-only file system"},
    };
    for (const auto& c : cases) {
        const std::string said = SaveUnderFault(folder.Path(), c.fault);
        EXPECT_EQ(said.rfind("failed: ", 0), 0u) << c.fault << ": " << said;
        EXPECT_NE(said.find(c.told), std::string::npos) << c.fault << ": " << said;
        EXPECT_EQ(Files::ReadFile(CommonDefine::SAVE_PATH()), before) << c.fault;
        EXPECT_FALSE(Files::Exists(Files::TemporaryPathFor(CommonDefine::SAVE_PATH()))) << c.fault;
        GameState read;
        ASSERT_EQ(SaveFiles::ReadSave(CommonDefine::SAVE_PATH(), read), SaveFiles::ReadResult::Ok);
        EXPECT_EQ(read.dui, "old");
    }
    // Without a fault the same child saves: the failures above were the disk's.
    EXPECT_EQ(SaveUnderFault(folder.Path(), "none:EIO"), "saved");
}

// A damaged sector under the save: it cannot be read, nor copied, so start-up moves it aside
// before the new game's first save, and tells the player where it is.
TEST(SaveFaultTest, ASaveThatCannotBeReadIsMovedAsideNotWrittenOver) {
    test::MountFixtures();
    test::ScopedDataFolder folder;
    const std::string before = SaveOld();

    const std::string said = SaveUnderFault(folder.Path(), "read:EIO", "start");
    EXPECT_NE(said.find("存档“FogtalkSave”无法读取：读取失败"), std::string::npos) << said;
    EXPECT_NE(said.find("不会被覆盖"), std::string::npos) << said;
    EXPECT_EQ(said.substr(said.rfind('\n') + 1), "saved") << said;
    std::string kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("FogtalkSave.unreadable-", 0) == 0)
            kept = entry.path().string();
    }
    ASSERT_FALSE(kept.empty()) << said;
    EXPECT_EQ(Files::ReadFile(kept), before);
    GameState now;
    ASSERT_EQ(SaveFiles::ReadSave(CommonDefine::SAVE_PATH(), now), SaveFiles::ReadResult::Ok);
    EXPECT_EQ(now.dui, "start");
}

TEST(SaveFaultTest, AVanishedDataFolderComesBackAndAFileInItsPlaceIsTold) {
    test::MountFixtures();
    test::ScopedDataFolder folder;
    int told = 0;
    const auto id =
        Messenger::AddListener(EventNames::MSG_SAVE_FAILED, [&](const std::string&) { ++told; });
    GameState state;
    // Deleted while the game runs: the next save makes the folder again.
    std::filesystem::remove_all(folder.Path());
    EXPECT_TRUE(SaveFiles::SavePlyaerData(state));
    // A file where the folder should be: every save fails, the player hears it once.
    std::filesystem::remove_all(folder.Path());
    { std::ofstream(folder.Path()) << "not a folder"; }
    EXPECT_FALSE(SaveFiles::SavePlyaerData(state));
    EXPECT_FALSE(SaveFiles::SavePlyaerData(state));
    EXPECT_EQ(told, 1);
    EXPECT_NE(Files::WhyNotWritable(CommonDefine::SAVE_PATH()).find("is not a folder"),
              std::string::npos);
    std::filesystem::remove(folder.Path());
    EXPECT_TRUE(SaveFiles::SavePlyaerData(state));
    Messenger::RemoveListener(EventNames::MSG_SAVE_FAILED, id);
}

}  // namespace
}  // namespace fog
