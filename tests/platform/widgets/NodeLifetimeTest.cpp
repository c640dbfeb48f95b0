#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Signal.h"
#include "platform/widgets/Button.h"

namespace fog {
namespace {

// A view that listens to a button and unhooks itself when it goes, the way screens do.
struct Listener : Component {
    Button* button = nullptr;
    int id = 0;
    std::vector<std::string>* log = nullptr;
    std::string name;
    void OnDestroy() override { log->push_back("destroy " + name); }
    ~Listener() override {
        log->push_back("free " + name);
        if (button)
            button->OnClick().Remove(id);
    }
};

TEST(NodeLifetimeTest, ComponentsGoInTheReverseOfTheOrderTheyWereAdded) {
    std::vector<std::string> log;
    auto node = std::make_unique<Node>("Row");
    auto* button = node->AddComponent<Button>();
    for (const char* name : {"first", "second"}) {
        auto* l = node->AddComponent<Listener>();
        l->log = &log;
        l->name = name;
        l->button = button;
        l->id = button->OnClick().Add([] {});
    }
    node.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"destroy second", "destroy first", "free second",
                                             "free first"}));
}

TEST(NodeLifetimeTest, AConnectionOutlivesItsSignalAndRemovesItselfOnlyWhileTheSignalLives) {
    int clicks = 0;
    auto row = std::make_unique<Node>("Row");
    auto* button = row->CreateChild("Button")->AddComponent<Button>();
    SignalConnection connection = button->OnClick().Connect([&] { ++clicks; });
    {
        SignalConnection other = button->OnClick().Connect([&] { clicks += 10; });
        button->OnClick().Invoke();
        EXPECT_EQ(clicks, 11);
    }
    // The scoped one went with its scope.
    EXPECT_EQ(button->OnClick().Count(), 1u);
    SignalConnection moved = std::move(connection);
    EXPECT_FALSE(connection.Connected());
    EXPECT_TRUE(moved.Connected());
    // The child goes first, as a view's children do; the connection then does nothing.
    Node::Destroy(row->Child(0));
    Node::FlushDestroyed();
    EXPECT_FALSE(moved.Connected());
    moved.Disconnect();
}

}  // namespace
}  // namespace fog
