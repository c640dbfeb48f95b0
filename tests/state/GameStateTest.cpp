/*
 * Checks the whole saved record: how a new game is built from content, how it is written as JSON,
 * and how text is read back. New-game tests share a fixture that mounts content and stops the
 * clock. Reading and writing are compared with the JSON library, which serves as the reference for
 * the hand-written reader and writer on valid, odd, deep and damaged text. Records are compared
 * through their JSON text, so a difference in a saved member shows up there.
 */
#include "state/GameState.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>

#include "content/GameDataManager.h"
#include "fixtures/FixtureEnvironment.h"
#include "platform/base/LogCapture.h"
#include "platform/base/WallClock.h"
#include "state/LateGameState.h"

namespace fog {
namespace {

// Gives each test a newly built default record, the index it came from and a clock that stands
// still.
class NewGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Order matters: the index reads the mounted content, and LoadDefault needs both the
        // filled index and the manual clock, whose time it stamps into the player's record.
        test::MountFixtures();
        m_index.Init();
        WallClock::UseManual(m_now);
        m_state.LoadDefault(m_index);
    }
    // The clock is shared by the whole process, so a manual time left behind would reach later
    // tests.
    void TearDown() override { WallClock::UseSystem(); }

    const DateTime m_now = DateTime::FromCivil(2026, 12, 23, 9, 30, 0);
    test::ScopedDataFolder m_folder;
    GameDataManager m_index;
    GameState m_state;
};

TEST_F(NewGameTest, SavedTextHasExactlyTheSevenMembersInOrderAndIsCompact) {
    const std::string text = m_state.ToJson();
    // The ordered variant keeps members as they stand in the text. The plain json type sorts them
    // by key and would hide a wrong order.
    const auto json = nlohmann::ordered_json::parse(text);
    std::vector<std::string> members;
    for (const auto& item : json.items())
        members.push_back(item.key());
    EXPECT_EQ(members, (std::vector<std::string>{"Character", "Chat", "Event", "Item", "Story",
                                                 "Player", "dui"}));
    EXPECT_EQ(json.dump(), text);  // no blanks or line breaks
    // Empty containers keep their stored form: two empty arrays, or one.
    EXPECT_NE(text.find(R"("Story":{"UnreadChapterHs":{"list":[]},"NewArticleHs":{"list":[]},)"
                        R"("ArticleReadingStateDic":{"keys":[],"values":[]}})"),
              std::string::npos);
    std::vector<std::string> player;
    for (const auto& item : json["Player"].items())
        player.push_back(item.key());
    EXPECT_EQ(player.front(), "UserId");
    EXPECT_EQ(player.back(), "GuideDoneIdList");
    EXPECT_EQ(player.size(), 19u);
}

TEST_F(NewGameTest, CharactersComeFromTheDefaultTextWithoutItsUnlockHistory) {
    const auto& characters = m_state.Character;
    // Stops the test here if the list is short, because the lines below index into it.
    ASSERT_EQ(characters.CharacterList.size(), 10u);
    EXPECT_EQ(characters.ResurrectionCharacterId, 0);
    EXPECT_TRUE(characters.UnlockList.empty());
    EXPECT_TRUE(characters.CharacterList[1].IsUnlock);
    EXPECT_EQ(characters.CharacterList[1].Affability, 10);
    EXPECT_FALSE(characters.CharacterList[5].IsAlive);
}

TEST_F(NewGameTest, OneChatPerCharacterInTableOrder) {
    ASSERT_EQ(m_state.Chat.ChatList.size(), 10u);
    for (int id = 1; id <= 10; ++id) {
        const auto* chat = m_state.Chat.GetCharacterChatState(id);
        ASSERT_NE(chat, nullptr);
        EXPECT_EQ(chat->CharacterId, id);
        EXPECT_EQ(chat->CurDSId, 0);
        EXPECT_FALSE(chat->GotNewMsg || chat->CanChat);
        // -1 means that no sentence has been shown yet, which differs from 0, the id of a first
        // sentence.
        EXPECT_EQ(chat->GetLastSentenceId(), -1);
    }
    EXPECT_EQ(m_state.Chat.LastChatCharacterId, 0);
}

TEST_F(NewGameTest, PoolsClueStatesAndStoryComeFromTheIndex) {
    // The pool must equal the index's list in content and order, while the two hash sets are
    // checked by size only.
    EXPECT_EQ(m_state.Event.InStackAIDSIdList, m_index.Data().AITriggeredDsIdList);
    EXPECT_EQ(m_state.Event.WaitToTriggerItemDsHs.Count(), 2u);
    EXPECT_EQ(m_state.Event.WaitToTriggerPlayerDsHs.Count(), 6u);
    EXPECT_TRUE(m_state.Event.WaitToTriggerAIDsEventList.list.empty());
    EXPECT_TRUE(m_state.Event.DsTimeoutDsEventList.list.empty());
    // TryGetValue returns whether the key exists and writes the value here, so both results need
    // checking.
    int state = 0;
    EXPECT_TRUE(m_state.Item.ItemStateDic.TryGetValue(20001, state));
    EXPECT_EQ(state, 3);
    EXPECT_TRUE(m_state.Item.TermStateDic.TryGetValue(70001, state));
    EXPECT_EQ(state, 2);
    EXPECT_EQ(m_state.Story.ArticleReadingStateDic.Count(), 0u);
}

TEST_F(NewGameTest, PlayerDefaults) {
    const auto& p = m_state.Player;
    EXPECT_TRUE(p.IsSmallThinkOk && p.IsBigThinkOK && p.IsTipThinkOK);
    EXPECT_TRUE(p.SoundEffectOn && p.MusicOn);
    EXPECT_FALSE(p.IsShowPlayerHeadClear || p.IsShowCopyright);
    EXPECT_EQ(p.NewUnlockChapterID, 1001);
    EXPECT_EQ(p.coverText.Id, 1001);
    EXPECT_EQ(p.coverText.Text, "很高兴认识你们。——叶秋云");
    // The clock does not move, so the five stamps can be compared for exact equality with the
    // fixture's time.
    for (const auto* stamp : {&p.SmallThinkCDTime, &p.BigThinkCDTime, &p.TipThinkCDTime,
                              &p.OfflineTime, &p.LoginTime}) {
        EXPECT_EQ(stamp->Time, m_now);
    }
    EXPECT_EQ(m_state.dui.size(), 32u);
}

TEST_F(NewGameTest, NonSavedPartsComeFromContentAndAreNeverWritten) {
    // These parts are loaded by a call of their own, after LoadDefault. The search below then
    // proves that even filled parts stay out of the text.
    m_state.LoadNonSaveData();
    EXPECT_EQ(m_state.ChapterDesc.ChapterDesList.size(), 5u);
    EXPECT_EQ(m_state.GuideData.GuideDataList.size(), 20u);
    const std::string text = m_state.ToJson();
    EXPECT_EQ(text.find("ChapterDes"), std::string::npos);
    EXPECT_EQ(text.find("GuideData"), std::string::npos);
}

TEST(NewGameWithoutContentTest, MissingDefaultsStillBuildAPlayableRecord) {
    // Drops content that an earlier test may have mounted. The fixture mounts it again for its own
    // tests.
    Resources::Unmount();
    GameDataManager index;
    index.Init();
    GameState state;
    // Starts after Init, so the expected message must come from LoadDefault.
    LogCapture log;
    state.LoadDefault(index);
    ASSERT_EQ(state.Character.CharacterList.size(), 10u);
    EXPECT_TRUE(state.Character.CharacterList[0].IsAlive);
    EXPECT_EQ(state.Chat.ChatList.size(), 10u);
    EXPECT_TRUE(log.Contains("SYSTEM: Game Date No initialization"));
}

TEST(UserIdTest, FirstEightBytesOfTheUuidLittleEndian) {
    // The bytes are 1 to 16. Only the first eight count, with byte 0 lowest, so byte 7 (value 8)
    // ends up at the top of 0x0807060504030201.
    std::array<std::uint8_t, 16> uuid{};
    for (std::size_t i = 0; i < 16; ++i)
        uuid[i] = static_cast<std::uint8_t>(i + 1);
    EXPECT_EQ(PlayerState::UserIdFromUuid(uuid), 0x0807060504030201);
    // Byte 7 holds the sign bit of the 64-bit result, so user ids can be negative.
    uuid[7] = 0xFF;
    EXPECT_LT(PlayerState::UserIdFromUuid(uuid), 0);
}

TEST(GameStateJsonTest, LateGameRecordRoundTripsExactly) {
    const GameState original = test::MakeLateGameState();
    const std::string text = original.ToJson();
    GameState read;
    ASSERT_EQ(GameState::Parse(text, read), GameState::ParseResult::Ok);
    EXPECT_EQ(read.ToJson(), text);
    EXPECT_EQ(read.Player.BigThinkCDTime.Time, original.Player.BigThinkCDTime.Time);
    // Event 49 is the last of the fifty and falls 49 * 97.5 = 4777.5 seconds after the base time,
    // so the half second must survive the round trip.
    EXPECT_EQ(read.Event.WaitToTriggerAIDsEventList.list[49].triggerTime.Time,
              original.Event.WaitToTriggerAIDsEventList.list[49].triggerTime.Time);
    int value = 0;
    EXPECT_TRUE(read.Item.ItemStateDic.TryGetValue(30002, value));
    EXPECT_TRUE(read.Item.ItemStateDic.keys.empty());  // working form only after reading
    // Guards the generated record itself: if it shrank, the round trip would prove much less.
    EXPECT_GT(text.size(), 80000u);
}

// The save writer writes straight into a string; it must write what the JSON library writes.
TEST(GameStateJsonTest, SaveWriterWritesWhatTheJsonLibraryWrites) {
    GameState state = test::MakeLateGameState();
    state.dui = "quote\" back\\ slash/ tab\t nl\n cr\r bs\b ff\f ctl\x01\x1f del\x7f";
    state.Player.coverText.Text = "雾港🌫 \u00e9";
    const std::string expected = nlohmann::ordered_json(state).dump();
    EXPECT_EQ(state.ToJson(), expected);
    // E9 9B begins a three-byte UTF-8 character that is never finished. By default the library's
    // dump throws on this, so the reference asks for the replacement character instead.
    state.dui = "broken \xE9\x9B utf-8";
    EXPECT_EQ(state.ToJson(),
              nlohmann::ordered_json(state).dump(-1, ' ', false,
                                                 nlohmann::ordered_json::error_handler_t::replace));
}

TEST(GameStateJsonTest, TextsThatAreNoGameState) {
    struct Case {
        const char* text;
        GameState::ParseResult result;
    };
    // NotJson covers broken syntax and also a known member of the wrong type. NotAGameState is
    // valid JSON without one of the seven top-level members; ItemStateDic does not count because
    // it belongs inside Item. A single known member is enough for Ok.
    const Case cases[] = {
        {"", GameState::ParseResult::NotJson},
        {"not json", GameState::ParseResult::NotJson},
        {R"({"Character": )", GameState::ParseResult::NotJson},
        {R"({"Character": 5})", GameState::ParseResult::NotJson},  // a member of the wrong type
        {R"({"Player": {"UserId": "x"}})", GameState::ParseResult::NotJson},
        {"null", GameState::ParseResult::NotAGameState},
        {"[1, 2]", GameState::ParseResult::NotAGameState},
        {R"("text")", GameState::ParseResult::NotAGameState},
        {"{}", GameState::ParseResult::NotAGameState},
        {R"({"ItemStateDic": {}})", GameState::ParseResult::NotAGameState},
        {R"({"dui": "abc"})", GameState::ParseResult::Ok},
    };
    for (const auto& c : cases) {
        GameState out;
        // A marker that shows whether a failed parse has touched the caller's record.
        out.dui = "kept";
        EXPECT_EQ(GameState::Parse(c.text, out), c.result) << c.text;
        if (c.result != GameState::ParseResult::Ok) {
            EXPECT_EQ(out.dui, "kept") << c.text;
        }
    }
}

// The save loader reads straight from the text; it must read what the JSON library reads.
GameState::ParseResult ReadWithTheJsonLibrary(const std::string& text, GameState& out) {
    // With exceptions switched off, a syntax error comes back as a discarded value.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded())
        return GameState::ParseResult::NotJson;
    if (!json.is_object())
        return GameState::ParseResult::NotAGameState;
    bool any = false;
    for (const char* m : {"Character", "Chat", "Event", "Item", "Story", "Player", "dui"}) {
        any = any || json.contains(m);
    }
    if (!any)
        return GameState::ParseResult::NotAGameState;
    try {
        // The record is converted in full before it is assigned, so a type error leaves out
        // unchanged.
        out = json.get<GameState>();
        return GameState::ParseResult::Ok;
    } catch (const nlohmann::json::exception&) {
        // The text was valid JSON but a member had the wrong type, which Parse reports as NotJson
        // too.
        return GameState::ParseResult::NotJson;
    }
}

TEST(GameStateJsonTest, SaveLoaderReadsWhatTheJsonLibraryReads) {
    const std::string late = test::MakeLateGameState().ToJson();
    // No expected results are listed, because the library supplies them. The rows probe text
    // around the record, numbers beyond 32 and 64 bits (4294967297 is 2^32 + 1), fractions and
    // exponents, repeated members, escapes, broken UTF-8 and syntax errors. Strings with a NUL
    // inside are given an explicit length, since a plain literal would end at the NUL.
    const std::string cases[] = {
        late,
        "\xEF\xBB\xBF" + late,  // byte-order mark
        " \n\t" + late + "\r\n ",
        late + "x",
        late + std::string(1, '\0') + "garbage after a NUL",
        std::string("{\"dui\":\"a\0b\"}", 13),
        std::string("[61\0 30", 8),
        late.substr(0, late.size() - 1),
        R"({"Character":{"CharacterList":[{"Id":1.9,"IsUnlock":true,"Affability":true}]}})",
        R"({"Character":{"CharacterList":[{"Id":-3e2,"Affability":1E+1}]}})",
        R"({"Character":{"CharacterList":[{"Id":9223372036854775807}]}})",
        R"({"Character":{"CharacterList":[{"Id":18446744073709551615}]}})",
        R"({"Character":{"CharacterList":[{"Id":3e9,"Affability":-3e9}]}})",
        R"({"Character":{"CharacterList":[{"Id":1e300,"Affability":4294967297}]}})",
        R"({"Character":{"ResurrectionCharacterId":-2147483648.9,"UnlockList":[-4294967297]}})",
        R"({"Player":{"UserId":1e19,"SmallThinkCDTime":{"timeInlong":-9.3e18}}})",
        R"({"Player":{"UserId":10000000000000000000}})",
        R"({"Player":{"coverText":{"Id":"x","Id":1}}})",  // the last of a repeated member counts
        R"({"Player":{"coverText":{"Id":1,"Id":"x"}}})",
        R"({"Player":{"UserId":1,"MusicOn":true},"Player":{"SoundEffectOn":true}})",
        R"({"Item":{"ItemStateDic":{"keys":[1],"values":["x"]},"ItemStateDic":{"keys":[2],"values":[3]}}})",
        R"({"Chat":{"ChatList":[{},{"CurSentenceList":{}},{"FinishedSentenceList":[{}]}]}})",
        R"({"Chat":{"ChatList":[null]}})",
        R"({"Character":{"CharacterList":[{"IsUnlock":1}]}})",
        R"({"Character":{"CharacterList":[{"Id":null}]}})",
        R"({"Character":{"CharacterList":{}}})",
        R"({"Character":[]})",
        R"({"dui":"a","dui":"b"})",
        R"({"\u0064ui":"escaped key"})",
        R"({"dui":"\u96fe\ud83c\udf2b\n\/\""})",
        R"({"dui":"\ud83c"})",
        R"({"dui":"\udf2b"})",
        R"({"dui":"\x"})",
        "{\"dui\":\"\xE9\x9B\"}",
        "{\"dui\":\"tab\tin\"}",
        R"({"dui":"x","Extra":{"deep":[1,{"a":null},true,"s",-0.5e-3]}})",
        R"({"dui":"x","Extra":[1,]})",
        R"({"dui":"x",})",
        R"({"dui":01})",
        R"({"dui":-})",
        R"({"dui":1.})",
        R"({"Item":{"ItemStateDic":{"keys":[4,4],"values":[1,2]},"UnreadItemHs":{"list":[5,5]}}})",
        R"({"Item":{"ItemStateDic":{"keys":4}}})",
        R"({"Player":{"OfflineTime":{"timeInlong":638700000000000000},"UserId":-1}})",
        R"({"Player":{"OfflineTime":{"timeInlong":"x"}}})",
        R"({"Player":{"OfflineTime":{"timeInlong":true}}})",  // no boolean into 64 bits
        R"({"Player":{"UserId":false}})",
        R"({"Event":{"WaitToTriggerAIDsEventList":{"list":[{"dsid":1,"triggerTime":{}}]}}})",
        "[1,2]",
        "[1,2",
        "null",
        "nul",
        "{}",
        R"({"other":1})",
        "",
        "   ",
        "{\"dui\":\"x\"} {}",
        R"({"dui":tru})",
        R"({"dui":true})",
    };
    for (const auto& text : cases) {
        GameState fast;
        GameState reference;
        const auto result = GameState::Parse(text, fast);
        // The message is cut to 120 characters because several rows hold the whole late-game text.
        EXPECT_EQ(result, ReadWithTheJsonLibrary(text, reference)) << text.substr(0, 120);
        if (result == GameState::ParseResult::Ok) {
            EXPECT_EQ(fast.ToJson(), reference.ToJson()) << text.substr(0, 120);
        }
    }
}

// The JSON library reads any depth; a save nested 300 000 deep must read the same way and
// not overflow the stack (skipped as an unknown member, or refused as a value of the wrong type).
TEST(GameStateJsonTest, DeeplyNestedValuesReadAsTheJsonLibraryReadsThem) {
    const std::size_t depth = 300'000;
    const std::string arrays = std::string(depth, '[') + std::string(depth, ']');
    std::string objects;
    for (std::size_t i = 0; i < depth; ++i)
        objects += "{\"a\":";
    objects += "1" + std::string(depth, '}');
    // The first two rows nest inside an unknown member, the next two where a number and a string
    // belong. The last row drops one opening bracket, so a closing bracket is left over and the
    // text is invalid.
    const std::string cases[] = {
        R"({"dui":"x","Extra":)" + arrays + "}",
        R"({"dui":"x","Extra":)" + objects + "}",
        R"({"Character":{"UnlockList":[)" + arrays + "]}}",
        R"({"dui":)" + objects + "}",
        R"({"dui":"x","Extra":)" + arrays.substr(1) + "}",
    };
    for (const auto& text : cases) {
        GameState fast;
        GameState reference;
        const auto result = GameState::Parse(text, fast);
        EXPECT_EQ(result, ReadWithTheJsonLibrary(text, reference)) << text.substr(0, 40);
    }
}

// Damaged saves (a byte changed, a piece lost or repeated) never crash the loader and are read
// exactly as the JSON library reads them.
TEST(GameStateJsonTest, DamagedTextsAreReadAsTheJsonLibraryReadsThem) {
    // A short record with something in most parts, so that random damage often hits brackets,
    // keys, numbers or escapes rather than long runs of similar data.
    GameState small;
    small.Character.CharacterList = {{1, true, 3, true}, {2, false, -1, false}};
    small.Chat.ChatList.resize(2);
    small.Chat.ChatList[0].FinishedDialogList = {66305};
    small.Chat.ChatList[0].FinishedSentenceList = {{{0, 1, 2}}};
    small.Item.ItemStateDic.Set(10001, 4);
    small.Player.coverText = {1001, "很高兴认识你们。——叶秋云"};
    small.Player.OfflineTime = SerializebleDateTime(DateTime::FromCivil(2026, 12, 23));
    // The quote forces an escape into the text, which damage can then split.
    small.dui = "a\"b";
    const std::string text = small.ToJson();
    // Replacement bytes are chosen to matter to a JSON reader: structure, number characters, the
    // letters of true, false and null, and single bytes of a UTF-8 character.
    const std::string alphabet = "{}[],:\"\\0123456789-.eE+ truefalsn\xE9\x9B\xAB";
    // The fixed seed makes the same damage come up on every run with the same library.
    std::mt19937 random(7);
    // Gives an index from 0 to n - 1. It needs n of at least 1, because n - 1 would wrap around
    // for 0.
    const auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    for (int i = 0; i < 3000; ++i) {
        std::string damaged = text;
        const std::size_t at = pick(damaged.size());
        // The three kinds of damage take turns, 1000 rounds each.
        switch (i % 3) {
            case 0:
                damaged[at] = alphabet[pick(alphabet.size())];
                break;
            case 1:
                // Removes 1 to 8 bytes, or fewer when the end of the text comes first.
                damaged.erase(at, pick(8) + 1);
                break;
            default:
                // Repeats a piece of 1 to 12 bytes right where it stands, which can double a
                // digit, a bracket or a whole short member.
                damaged.insert(at, damaged.substr(at, pick(12) + 1));
                break;
        }
        GameState fast;
        GameState reference;
        const auto result = GameState::Parse(damaged, fast);
        // Stops at the first mismatch and prints the damaged text, which can then be copied into
        // the table of fixed cases.
        ASSERT_EQ(result, ReadWithTheJsonLibrary(damaged, reference)) << damaged;
        if (result == GameState::ParseResult::Ok) {
            ASSERT_EQ(fast.ToJson(), reference.ToJson()) << damaged;
        }
    }
}

TEST(GameStateJsonTest, MissingMembersReadAsANewlyConstructedRecord) {
    GameState out;
    out.ChapterDesc.ChapterDesList.emplace_back().Id = 2001;
    ASSERT_TRUE(GameState::FromJson(R"({"Player": {"MusicOn": true}, "Extra": 1})", out));
    EXPECT_TRUE(out.Player.MusicOn);
    // Reading does not apply the new-game defaults: LoadDefault turns sound on and sets the
    // chapter to 1001, but members missing from the text read as false and 0.
    EXPECT_FALSE(out.Player.SoundEffectOn);
    EXPECT_EQ(out.Player.NewUnlockChapterID, 0);
    EXPECT_TRUE(out.Chat.ChatList.empty());
    EXPECT_EQ(out.dui, "");
    // The parts never saved stay as the caller had them.
    EXPECT_EQ(out.ChapterDesc.ChapterDesList.size(), 1u);
}

}  // namespace
}  // namespace fog
