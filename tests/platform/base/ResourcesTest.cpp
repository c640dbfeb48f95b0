/*
 * Checks that resource lookups work inside a mounted root folder and are refused for paths that
 * could lead out of it. Each test gets a real folder tree on disk, named by process id so that
 * parallel runs stay apart, and mounts it before any lookup.
 */
#include "platform/base/Resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/LogCapture.h"

namespace fog {
namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(m_root / "data/item");
        std::ofstream(m_root / "data/item/items.json") << "{}";
        // Lies beside the root, so a path that escaped would find a real file rather than fail
        // merely because nothing is there.
        std::ofstream(m_root.parent_path() / "outside.json") << "secret";
        ASSERT_TRUE(Resources::Mount(m_root.string()));
    }
    void TearDown() override {
        Resources::Unmount();
        // Removes the parent, which takes both the root and the file beside it.
        std::filesystem::remove_all(m_root.parent_path());
    }

    const std::filesystem::path m_root = std::filesystem::temp_directory_path() /
                                         ("fogtalk-res-" + std::to_string(getpid())) / "root";
};

TEST_F(ResourcesTest, ReadsFilesInsideTheRoot) {
    EXPECT_EQ(Resources::ReadText("data/item/items.json").value_or(""), "{}");
    EXPECT_TRUE(Resources::Exists("data/item/items.json"));
    EXPECT_EQ(Resources::List("data"), std::vector<std::string>{"item"});
    // List names the direct children, while ListFiles goes down into subfolders and gives paths
    // relative to the folder asked for.
    EXPECT_EQ(Resources::ListFiles("data"), std::vector<std::string>{"item/items.json"});
    EXPECT_FALSE(Resources::ReadText("data/item/none.json"));
    // Dots inside a name are not a step up.
    EXPECT_TRUE(Resources::IsSafePath("data/a..b/c.json"));
}

TEST_F(ResourcesTest, PathsThatCouldLeaveTheRootAreRefusedAndLogged) {
    // "data/item/.." would still end inside the root but is refused too. The NUL case needs its
    // explicit length, 20 + 1 + 4 = 25, or the string would stop at the NUL.
    const std::string cases[] = {
        "../outside.json",
        "data/../../outside.json",
        "data/item/..",
        "/etc/passwd",
        std::string("data/item/items.json\0../x", 25),  // NUL byte
        "data\\..\\..\\outside.json",
        "",
    };
    for (const auto& path : cases) {
        LogCapture log;
        EXPECT_FALSE(Resources::IsSafePath(path)) << path;
        EXPECT_FALSE(Resources::ReadBytes(path)) << path;
        EXPECT_FALSE(Resources::Exists(path)) << path;
        // Counted afresh for each path, as the capture is made inside the loop.
        ASSERT_EQ(log.Entries().size(), 2u) << path;
        EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
        EXPECT_EQ(log.Entries()[0].tag, "SYSTEM");
        EXPECT_EQ(log.Entries()[0].message.rfind("Resource path refused: ", 0), 0u);
    }
}

}  // namespace
}  // namespace fog
