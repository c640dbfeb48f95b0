/*
 * Checks that player settings are stored, announced and read back, with a temporary config folder
 * for each fixture test. The settings object and Pace are process-wide, so the fixture puts both
 * back and records the key of each change message in changes. Restart() imitates a new launch by
 * clearing them and loading from the same folder, so a test can write a file, restart and compare.
 * The notifier test at the end needs no fixture.
 */
#include "services/PlayerSettings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "core/EventNames.h"
#include "platform/base/Files.h"
#include "platform/base/Messenger.h"
#include "services/DesktopNotifier.h"

namespace fog::test {
namespace {

// A fresh config folder per test, and the settings back at a fresh start afterwards.
class PlayerSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "fogtalk-config-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs the string's own writable
        // buffer.
        m_dir = mkdtemp(pattern.data());
        Settings().Reset();
        PlayerSettings::SetConfigDir(m_dir);
        m_listener =
            Messenger::AddListener(EventNames::MSG_SETTINGS_CHANGED,
                                   [this](const std::string& key) { changes.push_back(key); });
    }
    void TearDown() override {
        // The listener captures this, so it must be gone before the fixture object is destroyed.
        Messenger::RemoveListener(EventNames::MSG_SETTINGS_CHANGED, m_listener);
        Settings().Reset();
        Pace::Set(PaceMode::Real);
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    static PlayerSettings& Settings() { return PlayerSettings::Instance(); }
    // What the next launch finds.
    void Restart() {
        Settings().Reset();
        // Pace goes back to Real before the load, so a Compact or Instant seen afterwards can only
        // have come from the file.
        Pace::Set(PaceMode::Real);
        PlayerSettings::SetConfigDir(m_dir);
        Settings().Load();
    }
    void WriteFile(const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is written out
        // before Restart() reads it.
        std::ofstream(m_dir + "/" + PlayerSettings::FileName) << text;
    }

    std::vector<std::string> changes;
    std::string m_dir;

private:
    Messenger::ListenerId m_listener = 0;
};

TEST_F(PlayerSettingsTest, EveryChoiceSurvivesARestartAndIsAnnouncedOnce) {
    Settings().Load();
    EXPECT_EQ(Settings().Get(), PlayerSettings::Values{});
    EXPECT_FALSE(Files::Exists(PlayerSettings::FilePath()));

    Settings().SetPace(PaceMode::Compact);
    Settings().SetTextSize(3);
    Settings().SetReducedMotion(true);
    Settings().SetShakeButton(true);
    Settings().SetNotifications(true);
    // Setting what is already set neither writes nor announces.
    Settings().SetShakeButton(true);
    Settings().SetTextSize(7);  // clamped to the last step, which it already is
    // Seven setter calls give five messages, in the order of the calls.
    EXPECT_EQ(changes, (std::vector<std::string>{"pace", "textSize", "reducedMotion", "shakeButton",
                                                 "notifications"}));
    EXPECT_EQ(Pace::Get(), PaceMode::Compact);

    Restart();
    const PlayerSettings::Values expected{PaceMode::Compact, 3, true, true, true};
    EXPECT_EQ(Settings().Get(), expected);
    EXPECT_EQ(Pace::Get(), PaceMode::Compact);
}

struct FileCase {
    const char* name;
    const char* text;
    PlayerSettings::Values expected;
};

TEST_F(PlayerSettingsTest, WhatCannotBeReadTakesItsDefaultAndTheRestIsKept) {
    // Members left out of an expected value keep the defaults of Values. A text size of -4 is a
    // usable number and clamps to 0, while "big" and 1e40 give the default 1, and the valid
    // members beside them still load.
    const FileCase cases[] = {
        {"not json", "{pace: fast", {}},
        {"not an object", "[1, 2]", {}},
        {"unknown pace", R"({"pace": "fast", "textSize": 2})", {PaceMode::Real, 2}},
        {"Chinese pace", R"({"pace": "即时"})", {PaceMode::Instant}},
        {"wrong types",
         R"({"textSize": "big", "reducedMotion": 1, "shakeButton": true})",
         {PaceMode::Real, 1, false, true}},
        {"size out of range", R"({"textSize": -4})", {PaceMode::Real, 0}},
        {"size beyond any integer",
         R"({"textSize": 1e40, "reducedMotion": true})",
         {PaceMode::Real, 1, true}},
        {"unknown member",
         R"({"volume": 3, "notifications": true})",
         {PaceMode::Real, 1, false, false, true}},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(c.text);
        Restart();
        EXPECT_EQ(Settings().Get(), c.expected);
        EXPECT_EQ(Pace::Get(), c.expected.pace);
    }
}

TEST_F(PlayerSettingsTest, FolderComesFromTheOptionThenTheEnvironment) {
    struct Case {
        const char* option;
        const char* own;
        const char* xdg;
        const char* expected;
    };
    // Each row drops one more source, so the next in order decides: the option, the program's own
    // variable, XDG_CONFIG_HOME with /fogtalk added, then HOME with /.config/fogtalk added.
    const Case cases[] = {
        {"/opt/a", "/env/b", "/xdg", "/opt/a"},
        {"", "/env/b", "/xdg", "/env/b"},
        {"", "", "/xdg", "/xdg/fogtalk"},
        {"", "", "", "/home/someone/.config/fogtalk"},
    };
    // Copied before setenv, because the pointer from getenv may stop being valid once the variable
    // changes.
    const std::string home = getenv("HOME") ? getenv("HOME") : "";
    setenv("HOME", "/home/someone", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        PlayerSettings::SetConfigDir(c.option);
        setenv(PlayerSettings::ConfigDirVariable, c.own, 1);
        setenv("XDG_CONFIG_HOME", c.xdg, 1);
        EXPECT_EQ(PlayerSettings::ConfigDir(), c.expected);
    }
    unsetenv(PlayerSettings::ConfigDirVariable);
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", home.c_str(), 1);
}

// The headless driver never reads the file; what it changes must not land in the player's.
TEST_F(PlayerSettingsTest, SettingsThatWereNeverReadAreNeverWritten) {
    // No Load() comes before this setter, so the value changes in memory only.
    Settings().SetNotifications(true);
    EXPECT_TRUE(Settings().Get().notifications);
    EXPECT_FALSE(Files::Exists(PlayerSettings::FilePath()));
}

TEST_F(PlayerSettingsTest, AMissingFolderIsMadeOnTheFirstChange) {
    PlayerSettings::SetConfigDir(m_dir + "/deeper/fogtalk");
    Settings().Load();
    Settings().SetReducedMotion(true);
    EXPECT_TRUE(Files::Exists(m_dir + "/deeper/fogtalk/settings.json"));
}

TEST(DesktopNotifierTest, FirstWordsAreShortPlainAndCutAtABreak) {
    // The limit of 20 counts characters, not bytes. The 22-character sentence is cut at its comma,
    // leaving 13 characters and an ellipsis; the 23-character one has no break, so it keeps 20 and
    // gains the ellipsis on top. Tags and line breaks are dropped without a space in their place.
    const std::pair<const char*, const char*> cases[] = {
        {"你在吗", "你在吗"},
        {"<color=#E2A84B>船票</color>还在我这里", "船票还在我这里"},
        {"我查到了那艘渡轮的航行记录，你一定要看看这个", "我查到了那艘渡轮的航行记录…"},
        {"一二三四五六七八九十一二三四五六七八九十一二三",
         "一二三四五六七八九十一二三四五六七八九十…"},
        {"第一行\n第二行", "第一行第二行"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(DesktopNotifier::FirstWords(text, 20), expected) << text;
}

}  // namespace
}  // namespace fog::test
