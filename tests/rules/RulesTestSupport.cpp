/*
 * Gives the rules tests a repeatable game with a manual clock, seeded random numbers, a data
 * folder of its own and screens that record their calls. A test changes `setup` between SetUp and
 * Start, and Start hands it to the gameplay manager, so sheets have to be added before that. Run
 * then moves both clocks, the timers and the manager forward frame by frame. EventSpy merges
 * broadcasts, screen calls and log lines into one timeline by taking in the pending log lines
 * before each entry of its own. TearDown also serves tests that play several games in a loop.
 */
#include "rules/RulesTestSupport.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "core/CommonDefine.h"
#include "core/EncryptHelper.h"
#include "core/EventNames.h"
#include "platform/base/DataFolder.h"
#include "platform/base/FrameTime.h"
#include "platform/base/Random.h"
#include "platform/base/Timers.h"
#include "platform/base/WallClock.h"
#include "rules/ScreenSeams.h"
#include "state/SaveFiles.h"

namespace fog::test {

namespace {

// {1, 2} gives "1,2" and an empty list gives an empty string.
std::string Join(const std::vector<int>& ids) {
    std::string out;
    for (std::size_t i = 0; i < ids.size(); ++i)
        out += (i ? "," : "") + std::to_string(ids[i]);
    return out;
}

// Events whose listeners take one int. The spy registers those without an argument separately,
// because their listeners have another signature.
const char* const kIntEvents[] = {
    EventNames::MSG_DS_START,
    EventNames::MSG_DS_END,
    EventNames::MSG_CHARACTER_UNLOCKED,
    EventNames::MSG_CHARACTER_AFFABILITY_CHANGED,
    EventNames::MSG_ITEM_UNLOCKED,
    EventNames::MSG_ITEM_SCANNED,
    EventNames::MSG_ITEM_COLLECTED,
    EventNames::MSG_TERM_UNLOCKED,
    EventNames::MSG_TERM_SCANNED,
    EventNames::MSG_PLAYER_READ_ITEM,
    EventNames::MSG_STORY_ARTICLE_UNLOCKED,
    EventNames::MSG_STORY_ARTICLE_FINISHED,
    EventNames::MSG_STORY_PLAYER_READ_CHAPTER,
};

}  // namespace

// The listeners keep `this`, so the spy must stay where it is until its destructor removes them.
// Without a log the timeline holds no log lines.
EventSpy::EventSpy(const LogCapture* log) : m_log(log) {
    for (const char* name : kIntEvents) {
        m_listeners.emplace_back(name, Messenger::AddListener(name, [this, name](int v) {
                                     const std::string entry =
                                         std::string(name) + " " + std::to_string(v);
                                     // Kept twice: `m_events` holds broadcasts alone for Only and
                                     // Count, while the timeline mixes them with screen calls and
                                     // log lines.
                                     m_events.push_back(entry);
                                     Note(entry);
                                 }));
    }
    for (const char* name : {EventNames::MSG_CHARACTER_ALIVEORDEAD_CHANGE,
                             EventNames::MSG_GAME_LOAD_COMPLETE, EventNames::MSG_HIDE_GUIDE}) {
        m_listeners.emplace_back(name, Messenger::AddListener(name, [this, name]() {
                                     m_events.push_back(name);
                                     Note(name);
                                 }));
    }
}

EventSpy::~EventSpy() {
    for (const auto& [name, id] : m_listeners)
        Messenger::RemoveListener(name, id);
}

// Returns the entries in the order they were broadcast, whatever the order of `names`.
std::vector<std::string> EventSpy::Only(std::initializer_list<const char*> names) const {
    std::vector<std::string> out;
    for (const std::string& e : m_events) {
        // An entry is a name with a number or a name alone. Without a space, find returns npos and
        // substr keeps the whole entry.
        const std::string name = e.substr(0, e.find(' '));
        for (const char* n : names) {
            if (name == n)
                out.push_back(e);
        }
    }
    return out;
}

// Compares the whole entry, so the number after the name has to be given too.
int EventSpy::Count(const std::string& entry) const {
    return static_cast<int>(std::count(m_events.begin(), m_events.end(), entry));
}

void EventSpy::Clear() {
    m_events.clear();
    m_timeline.clear();
    // Skips what the log already holds and leaves the capture itself untouched.
    m_logSeen = m_log != nullptr ? m_log->Entries().size() : 0;
}

// `m_logSeen` is the index of the first log entry not yet in the timeline, so each call adds only
// the new ones.
void EventSpy::TakeLogLines() {
    if (m_log == nullptr)
        return;
    const auto& entries = m_log->Entries();
    // With 5 entries seen and only 2 now present, the count cannot belong to this content, so
    // reading starts again at 0.
    if (m_logSeen > entries.size())
        m_logSeen = 0;  // the capture was cleared since
    for (; m_logSeen < entries.size(); ++m_logSeen) {
        const LogEntry& e = entries[m_logSeen];
        const char* level = e.level == LogLevel::Error     ? "E "
                            : e.level == LogLevel::Warning ? "W "
                                                           : "I ";
        m_timeline.push_back(level + e.Line());
    }
}

// Pending log lines were written before this entry, so they have to go in first to keep the true
// order.
void EventSpy::Note(const std::string& entry) {
    TakeLogLines();
    m_timeline.push_back(entry);
}

std::vector<std::string> EventSpy::Timeline() {
    // Takes in the lines logged after the last noted entry, which would otherwise be missing at
    // the end.
    TakeLogLines();
    return m_timeline;
}

void RecordingChat::Record(std::string call) {
    // Noted before the push below, which moves the string away.
    if (Spy != nullptr)
        Spy->Note("screen " + call);
    Calls.push_back(std::move(call));
}

void RecordingChat::AIIstryingToSendMsg(int characterId) {
    Record("typing " + std::to_string(characterId));
}

void RecordingChat::ReceiveNewDsMsg(const SentenceData& sentence, int characterId) {
    Record("msg " + std::to_string(characterId) + " " + sentence.text);
}

void RecordingChat::DoChatReply(const DialogSheetData& sheet, const std::vector<int>& options) {
    Record("reply " + std::to_string(sheet.dsid) + " " + Join(options));
}

void RecordingChat::ReceiveDsEnd(const DialogSheetData* sheet, int dsId) {
    // A null sheet is accepted and recorded as "end none" with the id.
    Record(std::string(sheet ? "end " : "end none ") + std::to_string(dsId));
}

void FakeGuideWindow::ShowGuideWin(const GuideDataListItem& item) {
    Shown.push_back(item.Id);
    Showing = true;
}

void FakeGuideWindow::ShowGuideWin(const GuideDataListItem& item, const Vector3& worldPos) {
    Shown.push_back(item.Id);
    // The overload without a position leaves the last one as it was.
    LastPosition = worldPos;
    Showing = true;
}

// Prepares a default game but does not create the manager, so that a test can still change the
// setup. A looping test calls it again after TearDown.
void RulesTest::SetUp() {
    setup = {};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite, test name and process id keep tests that run at the same time out of each other's
    // folder.
    m_dataDir = (std::filesystem::temp_directory_path() /
                 (std::string("fogtalk-rules-") + info->test_suite_name() + "-" + info->name() +
                  "-" + std::to_string(getpid())))
                    .string();
    std::filesystem::remove_all(m_dataDir);
    std::filesystem::create_directories(m_dataDir);
    DataFolder::Set(m_dataDir);

    // The tests with hour windows count on the game starting at 10:00.
    WallClock::UseManual(DateTime::FromCivil(2026, 12, 23, 10, 0, 0));
    FrameTime::Reset();
    Timers::Clear();
    // Has to come before the spy is created, because it would drop the spy's listeners.
    Messenger::Clear();
    Random::Seed(7);
    EncryptHelper::SetKey({0x46, 0x6f, 0x67, 0x74, 0x61, 0x6c, 0x6b, 0x21},
                          {0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde, 0xf0});
    // These pointers lead to members of the fixture, so TearDown has to reset them before it is
    // destroyed.
    ScreenSeams::SetChatInterface(&chat);
    ScreenSeams::SetUIRoot(&root);
    ScreenSeams::SetGuideWindow(&guide);
    log = std::make_unique<LogCapture>();
    spy = std::make_unique<EventSpy>(log.get());
    chat.Spy = spy.get();
    root.Spy = spy.get();

    GameplayConfig config;
    config.m_waitSecondsWhenAIDsTriggerIsBlocked = WaitSeconds;
    // With 0 s per word and a minimum of 1 s, the computed delay of a sentence does not depend on
    // its length.
    config.m_sentenceDelayPerWord = 0.0f;
    config.m_sentenceDelayMin = 1.0f;
    config.m_smallThinkCD = 60.0f;
    config.m_bigThinkCD = 60.0f;
    config.m_tipThinkCD = 60.0f;
    config.m_resurrectionDsId = ResurrectionDs;
    setup.Config = config;
    // AddSheet dereferences the index, so it has to exist before a test adds sheets.
    setup.Index = GameDataHelperData{};
    setup.Items = ItemDataList{};
    setup.Story = StoryContents{};
    setup.ChapterDesc = AllChapterDesc{};
    setup.GuideData = AllGuideData{};

    GameState s;
    // Both lists are filled in the same order, so one index means the same character in each.
    for (int id : CommonDefine::CHARACTER_IDS) {
        s.Character.CharacterList.push_back(CharacterState{id, true, 0, true});
        ChatCharacterState chatState;
        chatState.LoadDefault(id);
        s.Chat.ChatList.push_back(chatState);
    }
    s.Player.LoadDefault();
    setup.State = std::move(s);
}

// The manager goes first, while the spy and the screens it may report to still exist. The screens
// then drop their pointers to the spy, and the spy goes before the log it reads. This also has to
// work when Start was not called, as in the first round of a looping test.
void RulesTest::TearDown() {
    GameplayManager::Destroy();
    chat.Spy = nullptr;
    root.Spy = nullptr;
    spy.reset();
    log.reset();
    ScreenSeams::Reset();
    Messenger::Clear();
    Timers::Clear();
    FrameTime::Reset();
    WallClock::UseSystem();
    DataFolder::Reset();
    // With an error code a folder that cannot be removed does not throw out of the teardown.
    std::error_code ec;
    std::filesystem::remove_all(m_dataDir, ec);
}

DsBaseInfo RulesTest::Info(int dsid, DSTriggerType trigger) const {
    DsBaseInfo info;
    info.dsid = dsid;
    info.fileName = "ds" + std::to_string(dsid);
    info.triggertype = static_cast<int>(trigger);
    return info;
}

void RulesTest::AddSheet(DsBaseInfo info, std::vector<SentenceData> sentences,
                         std::vector<std::vector<int>> children) {
    DialogSheetData sheet;
    sheet.dsid = info.dsid;
    // `children` refers to sentences by position, so each id is set to its position and replaces
    // whatever the caller gave.
    for (std::size_t i = 0; i < sentences.size(); ++i)
        sentences[i].sid = static_cast<int>(i);
    sheet.sentences = std::move(sentences);
    for (auto& c : children)
        sheet.schildren.push_back({std::move(c)});
    setup.Sheets.push_back(std::move(sheet));

    GameDataHelperData& index = *setup.Index;
    GameEventState& pools = state().Event;
    // The sheet is entered by trigger type in the index and in the matching pool of the starting
    // state. Other types go into neither and get only the entry in the dictionary below.
    switch (static_cast<DSTriggerType>(info.triggertype)) {
        case DSTriggerType::TRI_AI:
            index.AITriggeredDsIdList.push_back(info.dsid);
            pools.InStackAIDSIdList.push_back(info.dsid);
            break;
        case DSTriggerType::TRI_ITEM:
            index.ItemTriggeredDsIdList.push_back(info.dsid);
            pools.WaitToTriggerItemDsHs.Add(info.dsid);
            break;
        case DSTriggerType::TRI_PLAYER:
            index.PlayerTriggeredDsIdList.push_back(info.dsid);
            pools.WaitToTriggerPlayerDsHs.Add(info.dsid);
            break;
        default:
            break;
    }
    index.DsBaseInfoDic.Set(info.dsid, info);
}

void RulesTest::AddLinearSheet(DsBaseInfo info, std::vector<std::string> texts) {
    std::vector<SentenceData> sentences;
    std::vector<std::vector<int>> children;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        sentences.push_back(Ai(texts[i]));
        // Each sentence leads to the next and the last to none: three texts give {1}, {2} and {}.
        children.push_back(i + 1 < texts.size() ? std::vector<int>{static_cast<int>(i + 1)}
                                                : std::vector<int>{});
    }
    AddSheet(std::move(info), std::move(sentences), std::move(children));
}

GameplayManager& RulesTest::Start() {
    GameplayManager* gm = GameplayManager::Create();
    // Leaves `setup` moved from, so another game needs SetUp first.
    gm->Init(std::move(setup));
    return *gm;
}

void RulesTest::Run(double seconds) {
    constexpr double dt = 1.0 / 60.0;
    // Rounds to whole frames: 1.05 s gives 63 frames and 1/60 s gives 1.
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) {
        // Both clocks move before the timers and the manager run, so these see the time of the new
        // frame.
        FrameTime::Advance(dt);
        WallClock::AdvanceManual(dt);
        Timers::Tick();
        // Looked up in each frame, so that frames can also run while no manager exists.
        if (GameplayManager* gm = GameplayManager::Instance())
            gm->Update(FrameTime::DeltaTime());
    }
}

GameState RulesTest::ReadSaveFile() const {
    GameState saved;
    // A failed read marks the test as failed but does not stop it, and the caller still gets
    // `saved` back.
    EXPECT_EQ(SaveFiles::ReadSave(CommonDefine::SAVE_PATH(), saved), SaveFiles::ReadResult::Ok);
    return saved;
}

DateTime RulesTest::Now() const {
    return WallClock::Now();
}

std::string FixtureRoot() {
    // The source directory is fixed at compile time, so this path does not depend on the data
    // folder a test sets.
    return std::string(FOGTALK_SOURCE_DIR) + "/tests/fixtures/res";
}

}  // namespace fog::test
