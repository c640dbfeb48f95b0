/*
 * Runs the story tool's check, build, media and graph commands on small stories and compares exit
 * codes, output streams and the files left on disk. A StoryFixture holds the source texts: Set
 * adds or replaces one, and Write puts them on disk and returns the folder to hand to Tool, so a
 * Set counts only if it comes before the Write whose files are read. The tests expect exit code 0
 * for success, 1 when the story or its settings are at fault, and 2 when the command line cannot
 * be carried out. The cipher key lives in EncryptHelper and in environment variables, which
 * outlast a single test, so the tests about where the key comes from clear both first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ContentTool.h"
#include "StoryFixture.h"
#include "core/EncryptHelper.h"

namespace fog::content {
namespace {

namespace fs = std::filesystem;
using testing::StoryFixture;

using testing::Tool;

std::string Cipher() {
    return std::string(FOGTALK_SOURCE_DIR) + "/assets/config/cipher.json";
}

void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before the tool reads it.
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string and not as a failure, so two missing files
// would compare equal. Callers that compare contents need another check that the file exists.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Nothing but data/ is the compiler's, and a failed build leaves the old data/ in place.
std::vector<std::string> Listing(const fs::path& root) {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(root))
        names.push_back(fs::relative(e.path(), root).generic_string());
    // Directory iteration has no fixed order; without the sort, two listings of equal trees could
    // differ. Folders are listed as well as files.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ContentTool, MissingFolderIsAClearError) {
    const auto r = Tool({"check", "/nonexistent/story"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("/nonexistent/story: error: no such folder"), std::string::npos) << r.err;
}

TEST(ContentTool, UnreadableFileIsReportedAndTheRestIsChecked) {
    StoryFixture story;
    const std::string src = story.Write();
    // A dangling link shows up in the folder listing but cannot be opened. Unlike a file with its
    // read permission removed, it also fails for a test run as root.
    fs::create_symlink("/nonexistent/target.txt", fs::path(src) / "broken.txt");
    const auto r = Tool({"check", src});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(src + "/broken.txt: error: cannot read the file"), std::string::npos)
        << r.err;
    // The count shows that the other files were still read: had the check stopped or dropped them,
    // this would not be the one error.
    EXPECT_NE(r.err.find("1 error, 0 warnings"), std::string::npos) << r.err;
}

TEST(ContentTool, InvalidUtf8IsReportedWithItsPlace) {
    StoryFixture story;
    // The column counts characters, not bytes: "title: " takes 1 to 7, the first Hanzi is 8 and
    // the bad byte is 9. Counted in bytes it would be 11, since that Hanzi takes three.
    story.Set("bad.txt", "=== item 10002\ntitle: 坏\xff字\n");
    const auto r = Tool({"check", story.Write()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(story.Shown("bad.txt") +
                         ":2:9: error: invalid UTF-8 (byte 0xFF); save the file as UTF-8"),
              std::string::npos)
        << r.err;
}

TEST(ContentTool, InvalidUtf8IsTheOnlyErrorOfAnOtherwiseSoundFile) {
    // The bad bytes sit in the file that holds the characters: were the file dropped, the
    // missing characters would bury the one real mistake under others.
    StoryFixture story;
    auto characters = StoryFixture::BaseStory()["characters.txt"];
    // Two faults on one line: a three-byte sequence cut short by a space, then a byte that never
    // occurs in UTF-8. Only the first is reported, at column 5 after "# " and two Hanzi, which is
    // why the total below is one error.
    characters = "# 注释\xe4\xb8 \xff\n" + characters;
    story.Set("characters.txt", characters);
    const auto r = Tool({"check", story.Write()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(story.Shown("characters.txt") + ":1:5: error: invalid UTF-8 (byte 0xE4)"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("1 error, 0 warnings"), std::string::npos) << r.err;
}

// In turn: no command, an unknown command, a build without its output folder, and an option
// without its value. The folders named here need not exist, as the expected code is 2 and not the
// 1 of a missing folder.
TEST(ContentTool, UsageErrors) {
    EXPECT_EQ(Tool({}).code, 2);
    EXPECT_EQ(Tool({"compile", "a"}).code, 2);
    EXPECT_EQ(Tool({"build", "only-one"}).code, 2);
    EXPECT_EQ(Tool({"build", "a", "b", "--cipher"}).code, 2);
}

TEST(ContentTool, BuildReplacesDataAndLeavesTheRestOfTheRoot) {
    StoryFixture story;
    // The output sits in the fixture's own root, apart from the sources, so the listing below
    // holds only what was put here and what the build made.
    const fs::path out = fs::path(story.Root()) / "res";
    WriteText(out / "data/stale.json", "{}");
    WriteText(out / "prefabs/UI/x.json", "{\"keep\": true}");
    // Left behind by a build that was killed half-way.
    WriteText(out / ".data.new-1/item/items.json", "{}");
    WriteText(out / ".data.old-2/item/items.json", "{}");
    const auto r = Tool({"build", story.Write(), out.string(), "--cipher", Cipher()});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto names = Listing(out);
    EXPECT_FALSE(fs::exists(out / "data/stale.json"));
    EXPECT_EQ(ReadText(out / "prefabs/UI/x.json"), "{\"keep\": true}");
    for (const char* file :
         {"data/ds/1/65793.json", "data/ds/3/66305.json", "data/item/items.json",
          "data/story/storycontents.json", "data/story/article/1001.json",
          "data/DefaultGameState/CharacterDefaultState.json",
          "data/DefaultGameState/ChapterDescription.json", "data/DefaultGameState/GuideData.json",
          "data/HelpData/GameDataHelpData.json", "data/HelpData/GameplayConfig.json"}) {
        EXPECT_TRUE(fs::exists(out / file)) << file;
    }
    // Nothing is left of the staging folders.
    for (const auto& n : names)
        EXPECT_EQ(n.find(".data."), std::string::npos) << n;
    // A content text is an envelope around the record; a designer record is plain JSON.
    const auto items = nlohmann::json::parse(ReadText(out / "data/item/items.json"));
    // DecryptDES is given no key; it uses the one EncryptHelper holds, so this has to come after
    // the build has loaded the cipher settings.
    const auto plain = EncryptHelper::DecryptDES(items.at("content").get<std::string>());
    EXPECT_EQ(nlohmann::json::parse(plain).at("items").at(0).at("itemid"), 10001);
    const auto index = nlohmann::json::parse(ReadText(out / "data/HelpData/GameDataHelpData.json"));
    EXPECT_EQ(index.at("AITriggeredDsIdList"), nlohmann::json({65793, 66305}));
    EXPECT_EQ(index.at("UnlockDsIdChapterIdDic").at("keys"), nlohmann::json({65793}));
    // The three lists differ on purpose: 20001 is an item of the story but is not among those
    // unlocked from the start, while 10001 and 20099 are in both.
    EXPECT_EQ(index.at("StoryItemInfoDic").at("keys"), nlohmann::json({10001, 20001, 20099}));
    EXPECT_EQ(index.at("UnlcokedItemIdList"), nlohmann::json({10001, 20099}));
}

// Other build steps render into data/ (the voice clips into data/sound): a story build keeps
// their folders, and drops only what the story itself wrote before.
TEST(ContentTool, BuildKeepsTheFoldersOtherStepsRender) {
    StoryFixture story;
    const fs::path out = fs::path(story.Root()) / "res";
    WriteText(out / "data/sound/keke_01.ogg", "OggS");
    WriteText(out / "data/sound/deeper/x.ogg", "OggS");
    WriteText(out / "data/ds/9/gone.json", "{}");
    WriteText(out / "data/stale.json", "{}");
    const std::string src = story.Write();
    // The second run starts from a data/ that the first one wrote, so the foreign folder has to
    // survive a replacement of real build output too, not only of the hand-made files above.
    for (int run = 0; run < 2; ++run) {
        const auto r = Tool({"build", src, out.string(), "--cipher", Cipher()});
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(ReadText(out / "data/sound/keke_01.ogg"), "OggS");
        EXPECT_EQ(ReadText(out / "data/sound/deeper/x.ogg"), "OggS");
        // The whole folder has to go, not just the file in it: ds belongs to the story, so a
        // character without sheets leaves no empty folder behind.
        EXPECT_FALSE(fs::exists(out / "data/ds/9"));
        EXPECT_FALSE(fs::exists(out / "data/stale.json"));
        EXPECT_TRUE(fs::exists(out / "data/item/items.json"));
    }
}

// Into an empty folder without options or environment: the settings beside the sources
// (assets/config/cipher.json for assets/story) are the project's.
TEST(ContentTool, BuildIntoAnEmptyFolderTakesTheProjectsCipher) {
    StoryFixture story;
    ::unsetenv("FOGTALK_CIPHER_KEY");
    ::unsetenv("FOGTALK_CIPHER_IV");
    // A key left over from an earlier test in this process would let the build pass without
    // finding the settings file.
    EncryptHelper::ClearKey();
    WriteText(fs::path(story.Root()) / "config/cipher.json", ReadText(Cipher()));
    const fs::path out = fs::path(story.Root()) / "empty";
    // The trailing slash matters: the parent of "story/" is "story" itself in std::filesystem, so
    // a plain parent_path would look for config inside the sources instead of beside them.
    const auto r = Tool({"build", story.Write() + "/", out.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto items = nlohmann::json::parse(ReadText(out / "data/item/items.json"));
    const auto plain = EncryptHelper::DecryptDES(items.at("content").get<std::string>());
    EXPECT_EQ(nlohmann::json::parse(plain).at("items").at(0).at("itemid"), 10001);
    EXPECT_FALSE(fs::exists(out / "config"));
}

TEST(ContentTool, MediaListsEveryClipAndPictureOnce) {
    StoryFixture story;
    story.Set("media.txt",
              "=== sheet 周可可:2:main\nstart: character\nafter-sheet: 周可可:1:main\n\n"
              "周可可: 听听这个。 | voice keke_01\n"
              "周可可: 再听一遍。 | voice keke_01\n"
              "周可可: | picture ferry\n"
              "周可可: 船票。 | attach ticket.png\n"
              "周可可: 录音\\|二。 | attach keke_02.wav\n"
              "> 好。 | picture ferry\n\n"
              "=== chapter 1001\nmusic: bgm_fog_harbor\n"
              "=== chapter 4012\nmusic: bgm_fog_harbor\n");
    const auto r = Tool({"media", story.Write()});
    ASSERT_EQ(r.code, 0) << r.err;
    // Entries keep the order of their first use, and a repeated clip keeps the text of its first
    // line. A bare voice name gets .ogg, whereas an attached .wav counts as voice and keeps its
    // extension; an attached .png is listed as a picture without it. The escaped bar in the source
    // comes out as a plain one.
    EXPECT_EQ(r.out,
              "voice\tdata/sound/keke_01.ogg\t听听这个。\n"
              "picture\tferry\n"
              "picture\tticket\n"
              "voice\tdata/sound/keke_02.wav\t录音|二。\n"
              "music\tbgm_fog_harbor\n");
    // A broken story names nothing: its errors go to the error stream.
    story.Set("broken.txt", "=== item 10009\n");
    const auto broken = Tool({"media", story.Write()});
    EXPECT_EQ(broken.code, 1);
    // Output has to stay empty, not partial, so that a script reading the list cannot take half of
    // it for the whole.
    EXPECT_EQ(broken.out, "");
    EXPECT_NE(broken.err.find("the item has no 'title'"), std::string::npos) << broken.err;
}

// The same sources always give the same bytes, so a rebuild changes nothing it need not.
TEST(ContentTool, BuildIsReproducible) {
    StoryFixture story;
    const std::string src = story.Write();
    const fs::path a = fs::path(story.Root()) / "a", b = fs::path(story.Root()) / "b";
    ASSERT_EQ(Tool({"build", src, a.string(), "--cipher", Cipher()}).code, 0);
    ASSERT_EQ(Tool({"build", src, b.string(), "--cipher", Cipher()}).code, 0);
    const auto names = Listing(a);
    // Must hold before the contents are compared: the loop walks only the names in a, so a file
    // found only in b would otherwise go unnoticed.
    ASSERT_EQ(names, Listing(b));
    for (const auto& n : names) {
        // The listing also names folders, which have no bytes to compare.
        if (fs::is_regular_file(a / n)) {
            EXPECT_EQ(ReadText(a / n), ReadText(b / n)) << n;
        }
    }
}

TEST(ContentTool, FailedBuildWritesNothing) {
    StoryFixture story;
    const fs::path out = fs::path(story.Root()) / "res";
    WriteText(out / "data/old.json", "old");
    // N:2 waits for N:3 and N:3 for N:2, so neither can ever start. Each sheet is well formed on
    // its own; the fault shows only when the conditions are followed across sheets.
    story.Set("x.txt",
              "=== sheet N:2:main\nstart: character\nafter-sheet: N:3:main\n\nN: 二\n\n"
              "=== sheet N:3:main\nstart: character\nafter-sheet: N:2:main\n\nN: 三\n");
    const auto before = Listing(out);
    const auto r = Tool({"build", story.Write(), out.string(), "--cipher", Cipher()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("conditions form a cycle"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("nothing written"), std::string::npos) << r.err;
    // Equal listings also rule out a staging folder left beside data/.
    EXPECT_EQ(Listing(out), before);
    EXPECT_EQ(ReadText(out / "data/old.json"), "old");
}

TEST(ContentTool, BuildWithoutAKeyWritesNothing) {
    StoryFixture story;
    const fs::path out = fs::path(story.Root()) / "res";
    ::unsetenv("FOGTALK_CIPHER_KEY");
    ::unsetenv("FOGTALK_CIPHER_IV");
    // With the variables unset and the held key cleared, the settings file named on the command
    // line is the only source left, and its key is unusable. The build has to fail before it
    // creates data/, rather than write texts the game could not decrypt.
    EncryptHelper::ClearKey();
    WriteText(fs::path(story.Root()) / "badcipher.json", "{\"key\": \"xyz\"}");
    const auto r = Tool({"build", story.Write(), out.string(), "--cipher",
                         (fs::path(story.Root()) / "badcipher.json").string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(fs::exists(out / "data"));
}

TEST(ContentTool, GraphWritesTheStoryStructure) {
    StoryFixture story;
    // No sheet or article opens 2001, which makes it the unreachable node looked for below.
    story.Set("x.txt", "=== article 2001\ntitle: 孤岛\n\n没有人来。\n");
    const std::string src = story.Write();
    const fs::path dot = fs::path(story.Root()) / "story.dot";
    ASSERT_EQ(Tool({"graph", src, dot.string()}).code, 0);
    const std::string text = ReadText(dot);
    EXPECT_NE(text.find("s65793 -> a1001 [penwidth=2, label=\"opens\"]"), std::string::npos)
        << text;
    EXPECT_NE(text.find("a1001 -> s66305 [style=dashed, label=\"after\"]"), std::string::npos)
        << text;
    // Out of reach: drawn red.
    EXPECT_NE(text.find("a2001 [shape=note, style=filled, fillcolor=white, color=red"),
              std::string::npos)
        << text;
    // For a reachable article the label follows the fill colour directly, so this match also
    // proves that no color=red stands between them. It depends on the order in which the
    // attributes are written.
    EXPECT_NE(text.find("a1001 [shape=note, style=filled, fillcolor=white, label="),
              std::string::npos)
        << text;
    // Only the SVG needs Graphviz; the checks on the .dot text above have already run. The skip
    // ends the test here.
    if (!fs::exists("/usr/bin/dot"))
        GTEST_SKIP() << "Graphviz is not installed";
    const fs::path svg = fs::path(story.Root()) / "story.svg";
    const auto r = Tool({"graph", src, svg.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(ReadText(svg).find("<svg"), std::string::npos);
}

TEST(ContentTool, GraphDrawsEvidenceGatesAndOneCharacter) {
    StoryFixture story;
    // The reply offers two items as evidence and accepts one: 20001 should be drawn as the answer
    // and 10001 as merely offered. Item 20009 is given by nobody, so it should come out red.
    story.Set("x.txt",
              "=== sheet N:6:main\nstart: character\nafter-sheet: N:1:main\naffinity: 2\n\n"
              "N: 哪个？\n> 这个 | evidence 10001 20001 | answer 20001\n  right:\n    N: 对。\n"
              "  wrong:\n    N: 不对。\n\n"
              "=== item 20009\ntitle: 没人给的线索\n");
    const std::string src = story.Write();
    const fs::path dot = fs::path(story.Root()) / "story.dot";
    ASSERT_EQ(Tool({"graph", src, dot.string()}).code, 0);
    const std::string text = ReadText(dot);
    // N:6:main appears as s393473, which is 6 * 65536 + 1 * 256 + 1, just as N:1:main is 65793 =
    // 65536 + 256 + 1.
    for (const char* expected :
         {"i20001 -> s393473 [color=purple, penwidth=2, arrowhead=diamond, label=\"answer\"]",
          "i10001 -> s393473 [color=purple, style=dotted, arrowhead=odiamond, "
          "label=\"evidence\"]",
          "character\\naffinity ≥ 2\", peripheries=2",
          "i20009 [shape=ellipse, style=filled, fillcolor=lightyellow, color=red"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;

    // One character: their sheets, the articles they wait for, the clues they touch.
    ASSERT_EQ(Tool({"graph", src, dot.string(), "--character", "周可可"}).code, 0);
    const std::string keke = ReadText(dot);
    EXPECT_NE(keke.find("s66305 ["), std::string::npos) << keke;
    EXPECT_NE(keke.find("a1001 ["), std::string::npos) << keke;
    // The text "s65793 [" would appear in that sheet's own entry or in an arrow leading to it, so
    // its absence rules out both.
    EXPECT_EQ(keke.find("s65793 ["), std::string::npos) << keke;
    EXPECT_EQ(keke.find("i20009 ["), std::string::npos) << keke;
    // An unknown character counts as a mistake in the command line, hence 2 and not 1.
    EXPECT_EQ(Tool({"graph", src, dot.string(), "--character", "路人"}).code, 2);
}

}  // namespace
}  // namespace fog::content
