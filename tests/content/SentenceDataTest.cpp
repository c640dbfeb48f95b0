/*
 * Checks how a sentence works out its waiting time, whether it offers a choice, which child
 * follows a presented card, and what a reset leaves behind. Each test fills a SentenceData by hand
 * and asks it directly, so no content file is needed. The delay tests hand the tuning values over
 * either as an argument or through the process-wide current config, which has to go back to null
 * afterwards.
 */
#include "content/SentenceData.h"

#include <gtest/gtest.h>

#include "content/GameplayConfig.h"

namespace fog {
namespace {

GameplayConfig Tuning(float perWord, float minimum) {
    GameplayConfig config;
    config.m_sentenceDelayPerWord = perWord;
    config.m_sentenceDelayMin = minimum;
    return config;
}

TEST(SentenceDataTest, DelayOfACharacterSentence) {
    struct Case {
        const char* name;
        int delay;
        std::string text;
        std::string attachment;
        float expected;
    };
    // Per character 0.5 s, at least 1.5 s.
    const Case cases[] = {
        {"nothing waits the minimum", 0, "", "", 1.5f},
        {"short text is raised to the minimum", 0, "ab", "", 1.5f},
        {"long text: delay + length x per word", 1, "abcdef", "", 4.0f},
        {"Chinese characters count one each", 0, "雾港的夜晚", "", 2.5f},
        {"outside the basic plane counts two", 0, "🌫🌫", "", 2.0f},
        {"picture waits minimum + 1", 0, "", "photo_pier.png", 2.5f},
        {"voice waits minimum + 2", 0, "", "call_kk_01.ogg", 3.5f},
        {"png anywhere means a picture", 0, "", "pngvoice.ogg", 2.5f},
        {"attachment comes after the minimum", 2, "abcd", "a.png", 5.0f},
    };
    // For "abcdef" the sum is 1 + 6 x 0.5 = 4 s. The five Chinese characters give 2.5 s, where
    // counting their 15 UTF-8 bytes would give 7.5 s. In the last case 2 + 4 x 0.5 = 4 s is
    // already above the minimum, and the picture adds 1 s.
    const GameplayConfig config = Tuning(0.5f, 1.5f);
    for (const auto& c : cases) {
        SentenceData s;
        s.delay = c.delay;
        s.text = c.text;
        s.attachment = c.attachment;
        EXPECT_FLOAT_EQ(s.GetDelay(config), c.expected) << c.name;
    }
}

TEST(SentenceDataTest, DelayWithoutArgumentsUsesTheCurrentTuningValues) {
    SentenceData s;
    s.text = "abcd";
    GameplayConfig::SetCurrent(nullptr);
    EXPECT_FLOAT_EQ(s.GetDelay(), 0.0f);  // defaults: no per-word time, no minimum
    const GameplayConfig config = Tuning(1.0f, 0.0f);
    GameplayConfig::SetCurrent(&config);
    EXPECT_FLOAT_EQ(s.GetDelay(), 4.0f);
    // Back to null, so that no later test runs on this tuning and nothing refers to the local
    // config once it is gone.
    GameplayConfig::SetCurrent(nullptr);
}

TEST(SentenceDataTest, AvailableOptionsNeedANonZeroItem) {
    const std::pair<std::vector<int>, bool> cases[] = {
        {{}, false}, {{0, 0, 0}, false}, {{0, 10001, 0}, true}};
    for (const auto& [ids, expected] : cases) {
        SentenceData s;
        s.optionalitemids = ids;
        EXPECT_EQ(s.GotAvailableOptions(), expected);
    }
}

// Child 1 follows the answer, child 2 + k the card with its own reaction wrongitemids[k], child
// 0 any other card.
TEST(SentenceDataTest, BranchForTheCardPresented) {
    SentenceData reply;
    reply.optionalitemids = {10001, 10002, 10003, 10004};
    // The branch comes from the card's place in wrongitemids, not among the options: 10003 is at
    // index 0 there and gives 2 + 0 = 2, while 10004 is in neither list and gives 0.
    reply.answeritemid = 10001;
    reply.wrongitemids = {10003, 10002};
    const std::pair<int, std::size_t> cases[] = {{10001, 1}, {10002, 3}, {10003, 2}, {10004, 0}};
    for (const auto& [card, branch] : cases)
        EXPECT_EQ(reply.BranchFor(card), branch) << card;
    reply.wrongitemids.clear();
    EXPECT_EQ(reply.BranchFor(10003), 0u);
}

TEST(SentenceDataTest, ResetClearsEverythingAndKeepsTheEvidencePlaces) {
    // The values go to the fields in declaration order, and each differs from what Reset leaves,
    // so a field that Reset forgets shows up below.
    SentenceData s{3, 1, 5, 10001, 70001, 2, {10001, 0, 10002}, 10001, "t", "o", "a.png", {10002}};
    s.Reset();
    // Three zeros rather than an empty list: the places stay, and a zero counts as no item.
    EXPECT_EQ(s.optionalitemids, (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(s.wrongitemids.empty());
    EXPECT_EQ(
        s.sid + s.type + s.endaffinity + s.unlockitemid + s.unlocktermid + s.delay + s.answeritemid,
        0);
    EXPECT_TRUE(s.text.empty() && s.optiontext.empty() && s.attachment.empty());
}

}  // namespace
}  // namespace fog
