/*
 * Runs the chat tab on a headless app with a hand-moved clock. SetUp() resets the process-wide
 * services and fills `setup`, the content helpers add sheets to it, and Start() moves it into the
 * GameplayManager, builds the tab and announces the loaded game. The content helpers therefore
 * belong before Start(), and Run(), Tap() and the view accessors after it. TearDown() dismantles
 * the game and resets the same services, so that no test sees what another left behind.
 */
#include "ui/chat/ChatScreenTest.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "core/CommonDefine.h"
#include "core/EventNames.h"
#include "platform/base/DataFolder.h"
#include "platform/base/DateTime.h"
#include "platform/base/FrameTime.h"
#include "platform/base/Random.h"
#include "platform/base/Timers.h"
#include "platform/base/WallClock.h"
#include "platform/pool/ViewPools.h"
#include "platform/prefab/TemplateLibrary.h"
#include "platform/scene/Node.h"
#include "platform/tween/Tweens.h"
#include "platform/widgets/LayoutSystem.h"
#include "rules/IUIRoot.h"
#include "rules/ScreenSeams.h"
#include "services/PlayerSettings.h"
#include "ui/UiComponents.h"
#include "ui/chat/ChatInterface.h"
#include "ui/shell/UGUIHelper.h"

namespace fog::test {

namespace {

// Ticks the rules once a frame after the screens, with the wall clock moving along, as the
// main scene's driver does.
class RulesTicker : public Component {
public:
    // The clock moves first, so the rules see the time of the current frame. It follows unscaled
    // time while the rules get scaled time. Without a manager only the clock moves.
    void Update() override {
        WallClock::AdvanceManual(FrameTime::UnscaledDeltaTime());
        if (GameplayManager* gm = GameplayManager::Instance())
            gm->Update(FrameTime::DeltaTime());
    }
};

// The main screen as the rules see it: conversations may always start.
class OpenScreen : public IUIRoot {
public:
    bool CanStartNewChatInCurView() const override { return true; }
    void ShowScreenEffect() override {}
};

// ScreenSeams is handed the address of this object, so it has to outlive the test; it holds no
// state, so one instance can serve every test.
OpenScreen& TheScreen() {
    static OpenScreen screen;
    return screen;
}

}  // namespace

// The listeners capture `this`, and each id is kept with its event name because the destructor
// needs both to remove it.
ChatEventSpy::ChatEventSpy() {
    m_listeners.emplace_back(
        EventNames::MSG_SHOW_GUIDE,
        Messenger::AddListener(EventNames::MSG_SHOW_GUIDE,
                               [this](int id, Action action, Action next) {
                                   // The text and the two actions are pushed together, so
                                   // GuideActions and GuideFollowUps share one index; Events also
                                   // holds other messages and does not line up with them.
                                   Events.push_back("MSG_SHOW_GUIDE " + std::to_string(id));
                                   GuideActions.push_back(action);
                                   GuideFollowUps.push_back(next);
                               }));
    m_listeners.emplace_back(
        EventNames::MSG_SHOW_GUIDE_POSITION,
        Messenger::AddListener(EventNames::MSG_SHOW_GUIDE_POSITION, [this](int id, Vector3) {
            Events.push_back("MSG_SHOW_GUIDE_POSITION " + std::to_string(id));
        }));
    m_listeners.emplace_back(
        EventNames::MSG_CHAT_IMAGE_ONCLICK,
        Messenger::AddListener(EventNames::MSG_CHAT_IMAGE_ONCLICK, [this](std::string name) {
            Events.push_back("MSG_CHAT_IMAGE_ONCLICK " + name);
        }));
    m_listeners.emplace_back(
        EventNames::MSG_CHAT_HEADICON_ONCLICK,
        Messenger::AddListener(EventNames::MSG_CHAT_HEADICON_ONCLICK, [this](int id) {
            Events.push_back("MSG_CHAT_HEADICON_ONCLICK " + std::to_string(id));
        }));
    m_listeners.emplace_back(EventNames::MSG_SHAKE_EVENT,
                             Messenger::AddListener(EventNames::MSG_SHAKE_EVENT, [this](bool) {
                                 Events.push_back("MSG_SHAKE_EVENT");
                             }));
}

// Must run before the object is gone, as a later broadcast would otherwise call into a destroyed
// spy.
ChatEventSpy::~ChatEventSpy() {
    for (const auto& [name, id] : m_listeners)
        Messenger::RemoveListener(name, id);
}

void ChatScreenTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite, test name and process id together keep tests that run in parallel processes out of
    // each other's folder.
    m_dataDir = (std::filesystem::temp_directory_path() /
                 (std::string("fogtalk-chat-") + info->test_suite_name() + "-" + info->name() +
                  "-" + std::to_string(getpid())))
                    .string();
    // Clears what an earlier process with the same id may have left.
    std::filesystem::remove_all(m_dataDir);
    std::filesystem::create_directories(m_dataDir);
    DataFolder::Set(m_dataDir);
    PlayerSettings::Instance().Reset();
    PlayerSettings::SetConfigDir(m_dataDir);
    WallClock::UseManual(DateTime::FromCivil(2026, 12, 23, 21, 0, 0));
    FrameTime::Reset();
    Timers::Clear();
    Tweens::Clear();
    // Fixed seeds, here and for Random below, make every run draw the same numbers.
    Tweens::SeedRandom(1);
    Messenger::Clear();
    ViewPools::Clear();
    Random::Seed(7);
    log = std::make_unique<LogCapture>();
    // Created after Messenger::Clear(), which would drop its listeners again.
    spy = std::make_unique<ChatEventSpy>();

    GameplayConfig config;
    config.m_waitSecondsWhenAIDsTriggerIsBlocked = 60;
    // With no cost per word, a character's line takes the 1 s minimum whatever its length, and the
    // tests' Run() times count on that.
    config.m_sentenceDelayPerWord = 0.0f;
    config.m_sentenceDelayMin = 1.0f;
    config.m_showReplyAnswerDelay = 0.5f;
    config.m_popdownReplyTableDelay = 1.0f;
    config.m_resurrectionDsId = ResurrectionDs;
    setup.Config = config;
    // The tables start empty but present, because AddSheet() and the tests write through
    // *setup.Index and *setup.Items.
    setup.Index = GameDataHelperData{};
    setup.Items = ItemDataList{};
    setup.Story = StoryContents{};
    setup.ChapterDesc = AllChapterDesc{};
    setup.GuideData = AllGuideData{};

    GameState s;
    for (int id : CommonDefine::CHARACTER_IDS) {
        const bool unlocked = id == 1 || id == 2 || id == 3 || id == 5 || id == 6 || id == 10;
        const bool alive = id != 5 && id != 6;
        s.Character.CharacterList.push_back(CharacterState{id, unlocked, 0, alive});
        ChatCharacterState chatState;
        chatState.LoadDefault(id);
        // One entry per character in id order, so character n sits at index n - 1;
        // AddFinishedSheet() and several tests index the list that way.
        s.Chat.ChatList.push_back(chatState);
    }
    s.Character.UnlockList = {1, 2, 3, 5, 6, 10};
    s.Character.ResurrectionCharacterId = 5;
    s.Player.LoadDefault();
    // state() dereferences this member, so it can be used from here on.
    setup.State = std::move(s);
}

// Takes things down in reverse: first the seams that point at the chat screen, then the driver
// that works on the app, then the app with its nodes, then the rules. It also runs for tests that
// never called Start(), when driver and app are still null.
void ChatScreenTest::TearDown() {
    ScreenSeams::Reset();
    driver.reset();
    app.reset();
    GameplayManager::Destroy();
    spy.reset();
    log.reset();
    Messenger::Clear();
    Timers::Clear();
    Tweens::Clear();
    ViewPools::Clear();
    FrameTime::Reset();
    WallClock::UseSystem();
    DataFolder::Reset();
    PlayerSettings::Instance().Reset();
    PlayerSettings::SetConfigDir({});
    // With an error code a failed removal is ignored instead of throwing out of the teardown.
    std::error_code ec;
    std::filesystem::remove_all(m_dataDir, ec);
}

int ChatScreenTest::Ds(int serial, int characterId, DSType type) {
    return DialogSheetData::MakeDsId(serial, characterId, type);
}

SentenceData ChatScreenTest::Ai(std::string text, std::string attachment) {
    SentenceData s;
    s.type = static_cast<int>(ActorType::ACTOR_AI);
    s.text = std::move(text);
    s.attachment = std::move(attachment);
    return s;
}

// `text` is the line that gets sent and `optiontext` the label on the reply button. Left empty,
// the button shows the line itself: Player("N。", "你是N？") is offered as "你是N？".
SentenceData ChatScreenTest::Player(std::string text, std::string optiontext) {
    SentenceData s;
    s.type = static_cast<int>(ActorType::ACTOR_PLAYER);
    s.text = std::move(text);
    s.optiontext = std::move(optiontext);
    return s;
}

DsBaseInfo ChatScreenTest::Info(int dsid, DSTriggerType trigger) const {
    DsBaseInfo info;
    info.dsid = dsid;
    info.fileName = "ds" + std::to_string(dsid);
    info.triggertype = static_cast<int>(trigger);
    return info;
}

// A sentence's position becomes its id, so the numbers in `children` are positions too: {{1}, {}}
// means sentence 0 leads to 1 and 1 ends the sheet. Give one list per sentence, an empty one for
// an ending.
void ChatScreenTest::AddSheet(DsBaseInfo info, std::vector<SentenceData> sentences,
                              std::vector<std::vector<int>> children) {
    DialogSheetData sheet;
    sheet.dsid = info.dsid;
    for (std::size_t i = 0; i < sentences.size(); ++i)
        sentences[i].sid = static_cast<int>(i);
    sheet.sentences = std::move(sentences);
    for (auto& c : children)
        sheet.schildren.push_back({std::move(c)});
    setup.Sheets.push_back(std::move(sheet));
    GameDataHelperData& index = *setup.Index;
    GameEventState& pools = state().Event;
    // The trigger decides who may start the sheet: a TRI_AI sheet is stacked for the engine to
    // start, a TRI_PLAYER one waits as an opener, and any other is indexed without entering a
    // pool.
    switch (static_cast<DSTriggerType>(info.triggertype)) {
        case DSTriggerType::TRI_AI:
            index.AITriggeredDsIdList.push_back(info.dsid);
            pools.InStackAIDSIdList.push_back(info.dsid);
            break;
        case DSTriggerType::TRI_PLAYER:
            index.PlayerTriggeredDsIdList.push_back(info.dsid);
            pools.WaitToTriggerPlayerDsHs.Add(info.dsid);
            break;
        default:
            index.ItemTriggeredDsIdList.push_back(info.dsid);
            break;
    }
    index.DsBaseInfoDic.Set(info.dsid, info);
}

void ChatScreenTest::AddFinishedSheet(int dsid, std::vector<std::string> texts) {
    std::vector<SentenceData> sentences;
    std::vector<std::vector<int>> children;
    std::vector<int> shown;
    // Links the lines into a chain: three texts give the children {1}, {2} and {}, and all of 0,
    // 1, 2 count as shown.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        sentences.push_back(Ai(texts[i]));
        children.push_back(i + 1 < texts.size() ? std::vector<int>{static_cast<int>(i + 1)}
                                                : std::vector<int>{});
        shown.push_back(static_cast<int>(i));
    }
    DsBaseInfo info = Info(dsid);
    AddSheet(info, std::move(sentences), std::move(children));
    GameEventState& pools = state().Event;
    // AddSheet() has just stacked the sheet as still to come; left there, a finished conversation
    // could be started again.
    pools.InStackAIDSIdList.erase(
        std::remove(pools.InStackAIDSIdList.begin(), pools.InStackAIDSIdList.end(), dsid),
        pools.InStackAIDSIdList.end());
    ChatCharacterState& chatState =
        state()
            .Chat.ChatList[static_cast<std::size_t>(DialogSheetData::GetCharacterIDFrom(dsid) - 1)];
    // The two lists run in parallel, so a finished sheet and its shown sentences have to be added
    // together.
    chatState.FinishedDialogList.push_back(dsid);
    chatState.FinishedSentenceList.push_back({shown});
}

void ChatScreenTest::Start() {
    AppOptions o;
    o.headless = true;
    o.width = 720;
    o.height = 1280;
    o.resDir = FOGTALK_RES_DIR;
    app = std::make_unique<App>(o);
    ASSERT_TRUE(app->Ok());
    driver = std::make_unique<UiTestDriver>(*app);
    // The templates name these components, so they are registered before anything is built.
    RegisterUiComponents();
    TemplateLibrary::ClearCache();

    GameplayManager* gm = GameplayManager::Create();
    // From here the game owns the prepared state; later changes through state() do not reach it.
    gm->Init(std::move(setup));

    app->Root().AddComponent<RulesTicker>();
    tab = app->Root().CreateChild("Tab");
    // Stretched over the canvas, 112 shorter and moved down by 112 from a top pivot: on 1280 units
    // the tab is 1168 high and ends at the bottom edge.
    tab->Rect().SetAnchors({0, 0}, {1, 1});
    tab->Rect().SetPivot({0.5f, 1.0f});
    tab->Rect().SetSizeDelta({0, -112});
    tab->Rect().SetAnchoredPosition({0, -112});
    Node* node = UGUIHelper::AddChild(*tab, ChatInterface::kTemplate);
    ASSERT_NE(node, nullptr);
    chat = node->GetComponent<ChatInterface>();
    ASSERT_NE(chat, nullptr);
    chat->Init();
    chat->Show();
    // The seams are plugged in before the load broadcast, so that rules reacting to it already
    // find the screen.
    ScreenSeams::SetChatInterface(chat);
    ScreenSeams::SetUIRoot(&TheScreen());
    Messenger::Broadcast(EventNames::MSG_GAME_LOAD_COMPLETE);
    Settle();
}

void ChatScreenTest::Run(double seconds) {
    driver->Seconds(seconds);
}

void ChatScreenTest::Settle() {
    driver->Frames(1);
}

ChatWindowView& ChatScreenTest::Window() {
    return *chat->ChatWindow();
}

ContactWindowView& ChatScreenTest::Contacts() {
    return *chat->ContactWindow();
}

bool ChatScreenTest::Tap(Node& node) {
    return driver->Tap(node);
}

}  // namespace fog::test
