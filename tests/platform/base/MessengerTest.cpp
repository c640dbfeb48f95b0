/*
 * Exercises a process-wide message hub that matches listeners by message name and argument types.
 * Listeners append to a list or set locals, and the tests compare what was recorded after
 * broadcasting. Delivery happens inside the Broadcast call, so results can be checked right after
 * it. Refusals are observed through captured log entries.
 */
#include "platform/base/Messenger.h"

#include <gtest/gtest.h>

#include "platform/base/LogCapture.h"

namespace fog {
namespace {

class MessengerTest : public ::testing::Test {
protected:
    // The hub outlives each test while its listeners hold references to the fixture and to locals,
    // so they must be dropped before another test broadcasts.
    void TearDown() override { Messenger::Clear(); }
    std::vector<std::string> calls;
};

TEST_F(MessengerTest, DeliversInOrderOfAddingAndNestsInnerBroadcastsCompletely) {
    Messenger::AddListener("OUTER", [&](int v) {
        calls.push_back("A" + std::to_string(v));
        // Runs to its end before B hears the outer message, which is why X7 and Y7 stand between
        // A1 and B1 in the expected list.
        Messenger::Broadcast("INNER", 7);
    });
    Messenger::AddListener("OUTER", [&](int v) { calls.push_back("B" + std::to_string(v)); });
    Messenger::AddListener("INNER", [&](int v) { calls.push_back("X" + std::to_string(v)); });
    Messenger::AddListener("INNER", [&](int v) { calls.push_back("Y" + std::to_string(v)); });

    Messenger::Broadcast("OUTER", 1);
    Messenger::Broadcast("OUTER", 2);

    EXPECT_EQ(calls, (std::vector<std::string>{"A1", "X7", "Y7", "B1", "A2", "X7", "Y7", "B2"}));
}

TEST_F(MessengerTest, BroadcastWithoutListenersOrWithOtherTypesDoesNothing) {
    LogCapture log;
    Messenger::Broadcast("NOBODY");
    Messenger::Broadcast("NOBODY", 3, true);
    Messenger::AddListener("TYPED", [&](int) { calls.push_back("int"); });
    // A bool would convert to int in a plain call, but here the types must match exactly, so the
    // int listener stays silent.
    Messenger::Broadcast("TYPED", true);
    Messenger::Broadcast("TYPED", std::string("x"));
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(MessengerTest, RefusesListenerOfAnotherSignatureNamingBothTypes) {
    LogCapture log;
    // The first listener fixes the signature of the message; the second, with a shorter one, is
    // turned away.
    Messenger::AddListener("MSG_SHOW_GUIDE", [](int, Action, Action) {});
    const auto id = Messenger::AddListener("MSG_SHOW_GUIDE", [](int) {});
    EXPECT_EQ(id, Messenger::kRefused);
    ASSERT_EQ(log.Entries().size(), 1u);
    const auto& e = log.Entries()[0];
    EXPECT_EQ(e.level, LogLevel::Error);
    EXPECT_EQ(e.tag, "MESSENGER");
    EXPECT_NE(e.message.find("MSG_SHOW_GUIDE"), std::string::npos);
    EXPECT_NE(e.message.find("Callback<int, Action, Action>"), std::string::npos);
    EXPECT_NE(e.message.find("Callback<int>"), std::string::npos);
}

TEST_F(MessengerTest, CarriesEveryArgumentKind) {
    std::string got;
    Messenger::AddListener("ALL", [&](std::string s, Vector3 p, Action a) {
        // The float 2 prints as 2.000000, and the literal "name" arrives as a std::string.
        got = s + std::to_string(p.y);
        a();
    });
    bool ran = false;
    Messenger::Broadcast("ALL", "name", Vector3{1, 2, 3}, Action([&] { ran = true; }));
    EXPECT_EQ(got, "name2.000000");
    EXPECT_TRUE(ran);
}

TEST_F(MessengerTest, LambdasAndNullptrBroadcastAsActions) {
    int ran = 0;
    bool secondEmpty = false;
    Messenger::AddListener("GUIDE", [&](int, Action first, Action second) {
        if (first) first();
        secondEmpty = !second;
    });
    // The lambda must arrive as a callable Action and nullptr as an empty one, so a listener has
    // to test an Action before calling it.
    Messenger::Broadcast("GUIDE", 5, [&] { ++ran; }, nullptr);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(secondEmpty);
}

TEST_F(MessengerTest, RemovedListenerIsNotCalledEvenDuringTheBroadcastThatRemovesIt) {
    // Declared ahead of the first listener, which captures it by reference and so sees the id
    // assigned further down.
    Messenger::ListenerId second = 0;
    Messenger::AddListener("E", [&] {
        calls.push_back("first");
        Messenger::RemoveListener("E", second);
    });
    second = Messenger::AddListener("E", [&] { calls.push_back("second"); });
    Messenger::Broadcast("E");
    // The first listener now removes an id that is already gone, which must do no harm.
    Messenger::Broadcast("E");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first"}));
}

}  // namespace
}  // namespace fog
