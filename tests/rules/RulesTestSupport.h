#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/DialogSheetData.h"
#include "content/DsBaseInfo.h"
#include "platform/base/DateTime.h"
#include "platform/base/LogCapture.h"
#include "platform/base/Messenger.h"
#include "rules/GameplayManager.h"
#include "rules/IChatInterface.h"
#include "rules/IGuideWindow.h"
#include "rules/IUIRoot.h"

namespace fog::test {

// A sheet's id as the events and the log write it.
inline std::string Id(int dsid) {
    return std::to_string(dsid);
}

// Records every named event of the game with its arguments, in broadcast order
// ("MSG_DS_START 131329"). Made before the gameplay manager, so an event is recorded before
// the broadcasts its listeners make.
class EventSpy {
public:
    // With a log capture, Timeline() also interleaves the log lines with the events.
    explicit EventSpy(const LogCapture* log = nullptr);
    ~EventSpy();
    EventSpy(const EventSpy&) = delete;
    EventSpy& operator=(const EventSpy&) = delete;

    const std::vector<std::string>& Events() const { return m_events; }
    // The recorded entries whose name is one of `names`, in order.
    std::vector<std::string> Only(std::initializer_list<const char*> names) const;
    int Count(const std::string& entry) const;
    void Clear();

    // Everything since the last Clear in the order it happened: events as in Events(), log
    // lines with their level ("I DS 131585 is completed!", "W CHAT: ...", "E ITEM: ..."), and
    // whatever else was noted ("screen end 131585").
    std::vector<std::string> Timeline();
    void Note(const std::string& entry);

private:
    void TakeLogLines();

    std::vector<std::string> m_events;
    std::vector<std::string> m_timeline;
    const LogCapture* m_log = nullptr;
    std::size_t m_logSeen = 0;
    std::vector<std::pair<const char*, Messenger::ListenerId>> m_listeners;
};

// The chat screen as a list of calls: "typing 2", "msg 2 3" (character, sentence sid... the
// sentence's text), "reply 131585 1,2", "end 131585", "end none 131585".
class RecordingChat : public IChatInterface {
public:
    void AIIstryingToSendMsg(int characterId) override;
    void ReceiveNewDsMsg(const SentenceData& sentence, int characterId) override;
    void DoChatReply(const DialogSheetData& sheet, const std::vector<int>& options) override;
    void ReceiveDsEnd(const DialogSheetData* sheet, int dsId) override;
    bool IsChatingWith(int characterId) const override { return characterId == ChattingWith; }

    std::vector<std::string> Calls;
    int ChattingWith = 0;
    EventSpy* Spy = nullptr;  // also notes each call as "screen <call>"

private:
    void Record(std::string call);
};

class FakeUIRoot : public IUIRoot {
public:
    bool CanStartNewChatInCurView() const override { return CanStart; }
    void ShowScreenEffect() override {
        ++Effects;
        if (Spy != nullptr)
            Spy->Note("screen effect");
    }

    bool CanStart = true;
    int Effects = 0;
    EventSpy* Spy = nullptr;
};

class FakeGuideWindow : public IGuideWindow {
public:
    bool IsGuideWinShowing() const override { return Showing; }
    void ShowGuideWin(const GuideDataListItem& item) override;
    void ShowGuideWin(const GuideDataListItem& item, const Vector3& worldPos) override;

    bool Showing = false;
    std::vector<int> Shown;
    Vector3 LastPosition;
};

inline int Ds(int serial, int characterId, DSType type = DSType::DS_MAIN) {
    return DialogSheetData::MakeDsId(serial, characterId, type);
}

inline SentenceData Ai(std::string text) {
    SentenceData s;
    s.type = static_cast<int>(ActorType::ACTOR_AI);
    s.text = std::move(text);
    return s;
}

inline SentenceData Player(std::string text) {
    SentenceData s;
    s.type = static_cast<int>(ActorType::ACTOR_PLAYER);
    s.text = std::move(text);
    return s;
}

// Every test of the rules: a per-test data folder, a manual wall clock at 2026-12-23 10:00,
// the frame clock and timers at zero, the three screens plugged in, a capturing log, and
// content built in memory in `setup` (ten characters unlocked and alive, no sheets).
class RulesTest : public ::testing::Test {
protected:
    static constexpr int ResurrectionDs = 0x50501;  // serial 5 of character 5
    static constexpr int WaitSeconds = 60;

    void SetUp() override;
    void TearDown() override;

    // Adds a sheet to the index, the sheet cache and its trigger pool of the game state.
    // `children[i]` lists what follows sentence i.
    void AddSheet(DsBaseInfo info, std::vector<SentenceData> sentences,
                  std::vector<std::vector<int>> children);
    // A sheet of one character sentence per text, one after the other.
    void AddLinearSheet(DsBaseInfo info, std::vector<std::string> texts);
    DsBaseInfo Info(int dsid, DSTriggerType trigger = DSTriggerType::TRI_AI) const;

    GameplayManager& Start();
    GameplayManager& Gm() { return *GameplayManager::Instance(); }
    // Frames of 1/60 s: frame clock, wall clock, timers, then the manager's tick.
    void Run(double seconds);
    // The save file's record as it is on disk now.
    GameState ReadSaveFile() const;
    DateTime Now() const;
    std::string DataDir() const { return m_dataDir; }

    GameplayManager::Setup setup;
    GameState& state() { return *setup.State; }
    RecordingChat chat;
    FakeUIRoot root;
    FakeGuideWindow guide;
    std::unique_ptr<EventSpy> spy;
    std::unique_ptr<LogCapture> log;

private:
    std::string m_dataDir;
};

// The resource root of the test fixtures (enciphered content with fixed ids).
std::string FixtureRoot();

}  // namespace fog::test
