/*
 * Pins the JSON form in which the containers are stored, and what reading it back yields. A
 * dictionary is stored as two parallel arrays, a set or list as one array under "list", and a time
 * stamp as its tick count. Written forms are compared as whole text through ordered_json, which
 * keeps members in the order they were written, so a change of member name or order fails here.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/SerializableDictionary.h"
#include "core/SerializebleDateTime.h"
#include "core/SerializebleHashSet.h"
#include "core/SerializebleList.h"

namespace fog {
namespace {

using ordered = nlohmann::ordered_json;

TEST(ContainersTest, EmptyContainersWriteTheirEmptyStoredForm) {
    EXPECT_EQ(ordered(IntIntDictionary{}).dump(), R"({"keys":[],"values":[]})");
    EXPECT_EQ(ordered(IntHashSet{}).dump(), R"({"list":[]})");
    EXPECT_EQ(ordered(SerializebleList<int>{}).dump(), R"({"list":[]})");
}

TEST(ContainersTest, DictionaryWritesPairsByPositionInInsertionOrder) {
    IntIntDictionary d;
    d.Set(3, 2);
    d.Set(7, 4);
    d.Set(3, 5);  // replacing keeps the key's place
    EXPECT_EQ(ordered(d).dump(), R"({"keys":[3,7],"values":[5,4]})");
}

TEST(ContainersTest, DictionaryReadingRebuildsTheMapAndDropsTheArrays) {
    struct Case {
        const char* text;
        std::vector<std::pair<int, int>> entries;
    };
    const Case cases[] = {
        {R"({"keys":[4,4],"values":[1,2]})", {{4, 2}}},  // a repeated key keeps the later value
        {R"({"keys":[1,2],"values":[10,20]})", {{1, 10}, {2, 20}}},
        {R"({"keys":[1,2,3],"values":[10]})", {{1, 10}}},  // unpaired keys are dropped
        {R"({})", {}},
    };
    // Keys and values are paired by index up to the shorter array: three keys with the single
    // value 10 leave only 1 -> 10.
    for (const auto& c : cases) {
        const auto d = nlohmann::json::parse(c.text).get<IntIntDictionary>();
        EXPECT_EQ(d.Count(), c.entries.size()) << c.text;
        for (const auto& [k, v] : c.entries) {
            int value = 0;
            EXPECT_TRUE(d.TryGetValue(k, value)) << c.text;
            EXPECT_EQ(value, v) << c.text;
        }
        // The arrays exist only for the stored form; once read, the entries live in the map and
        // the arrays are empty again.
        EXPECT_TRUE(d.keys.empty());
        EXPECT_TRUE(d.values.empty());
    }
}

TEST(ContainersTest, RemovingKeepsTheOrderOfTheRest) {
    IntIntDictionary d;
    for (int i = 1; i <= 4; ++i)
        d.Set(i, i * 10);
    EXPECT_TRUE(d.Remove(2));
    EXPECT_FALSE(d.Remove(2));
    EXPECT_EQ(ordered(d).dump(), R"({"keys":[1,3,4],"values":[10,30,40]})");
    // Key 4 has moved from the fourth place to the third, and looking it up must still reach its
    // own value.
    EXPECT_EQ(*d.Find(4), 40);
}

TEST(ContainersTest, SetReadingCollapsesRepeats) {
    // The second 5 is ignored and the first keeps its place, so the set is written back as 5, 9.
    const auto s = nlohmann::json::parse(R"({"list":[5,9,5]})").get<IntHashSet>();
    EXPECT_EQ(s.Count(), 2u);
    EXPECT_TRUE(s.Contains(5));
    EXPECT_TRUE(s.Contains(9));
    EXPECT_EQ(ordered(s).dump(), R"({"list":[5,9]})");
}

TEST(ContainersTest, TimeStampRoundTripsToTheTick) {
    // The odd fraction would be lost by a form that stores only whole seconds or milliseconds.
    const DateTime t = DateTime::FromCivil(2026, 12, 23, 23, 59, 59).AddSeconds(0.1234567);
    const SerializebleDateTime stamp(t);
    const std::string text = ordered(stamp).dump();
    EXPECT_EQ(text, "{\"timeInlong\":" + std::to_string(t.ticks) + "}");
    EXPECT_EQ(nlohmann::json::parse(text).get<SerializebleDateTime>().Time, t);
}

}  // namespace
}  // namespace fog
