#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/DsBaseInfo.h"
#include "platform/base/LogCapture.h"
#include "platform/base/Messenger.h"
#include "platform/runtime/App.h"
#include "platform/testing/UiTestDriver.h"
#include "rules/GameplayManager.h"

namespace fog {

class ChatInterface;
class ChatWindowView;
class ContactWindowView;

namespace test {

// Every named event a chat screen sends, recorded as "MSG_SHOW_GUIDE 17" or
// "MSG_CHAT_IMAGE_ONCLICK photo".
class ChatEventSpy {
public:
    ChatEventSpy();
    ~ChatEventSpy();
    std::vector<std::string> Events;
    // The guide actions of the MSG_SHOW_GUIDE broadcasts, in order.
    std::vector<Action> GuideActions;
    std::vector<Action> GuideFollowUps;

private:
    std::vector<std::pair<const char*, Messenger::ListenerId>> m_listeners;
};

// The chat tab on a headless 720 × 1280 app over a story built in memory: characters 1, 2, 3,
// 5, 6 and 10 are unlocked in that order, 6 is dead, 5 is dead but is the one a conversation
// can bring back. Frames run the rules too, with the wall clock moving along.
class ChatScreenTest : public ::testing::Test {
protected:
    static constexpr int ResurrectionDs = 0x50501;  // serial 5 of character 5

    void SetUp() override;
    void TearDown() override;

    static int Ds(int serial, int characterId, DSType type = DSType::DS_MAIN);
    static SentenceData Ai(std::string text, std::string attachment = {});
    static SentenceData Player(std::string text, std::string optiontext = {});
    DsBaseInfo Info(int dsid, DSTriggerType trigger = DSTriggerType::TRI_AI) const;
    // Adds a sheet to the index, the sheet cache and its trigger pool; `children[i]` lists
    // what follows sentence i.
    void AddSheet(DsBaseInfo info, std::vector<SentenceData> sentences,
                  std::vector<std::vector<int>> children);
    // A sheet of character lines, already finished and in the character's history.
    void AddFinishedSheet(int dsid, std::vector<std::string> texts);

    // Creates the game and the chat tab, plugged in as the engine's chat screen.
    void Start();
    void Run(double seconds);
    // Lays the canvas out and draws, so positions are final.
    void Settle();

    GameplayManager& Gm() { return *GameplayManager::Instance(); }
    ChatWindowView& Window();
    ContactWindowView& Contacts();
    bool Tap(Node& node);

    GameplayManager::Setup setup;
    GameState& state() { return *setup.State; }
    std::unique_ptr<App> app;
    std::unique_ptr<UiTestDriver> driver;
    std::unique_ptr<LogCapture> log;
    std::unique_ptr<ChatEventSpy> spy;
    ChatInterface* chat = nullptr;
    Node* tab = nullptr;

private:
    std::string m_dataDir;
};

}  // namespace test
}  // namespace fog
