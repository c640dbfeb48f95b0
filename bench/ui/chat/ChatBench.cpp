// The chat window on the software renderer at 720×1280, with the shipped story's own lines:
// opening a conversation of 300 sentences, scrolling it every frame, and the window idle.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/CommonDefine.h"
#include "platform/base/DataFolder.h"
#include "platform/base/FrameTime.h"
#include "platform/base/Logger.h"
#include "platform/base/Messenger.h"
#include "platform/base/Timers.h"
#include "platform/pool/ViewPools.h"
#include "platform/runtime/App.h"
#include "platform/scene/Node.h"
#include "platform/tween/Tweens.h"
#include "rules/GameplayManager.h"
#include "ui/UiComponents.h"
#include "ui/chat/ChatInterface.h"
#include "ui/chat/ChatWindowView.h"
#include "ui/shell/UGUIHelper.h"

namespace fog {
namespace {

constexpr int kSentences = 300;

// The character lines of the shipped sheets ("N: 你好。 | delay 8 | picture notes_last_page"),
// with their pictures and voices, repeated until there are `count`.
std::vector<SentenceData> StoryLines(int count) {
    std::vector<SentenceData> all;
    for (const auto& entry : std::filesystem::directory_iterator(FOGTALK_STORY_DIR "/sheets")) {
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            const std::size_t start = line.find_first_not_of(' ');
            // Blank lines, comments and "=" lines carry no sentence.
            if (start == std::string::npos || line[start] == '#' || line[start] == '=')
                continue;
            const bool player = line[start] == '>';
            const std::size_t colon = line.find(": ", start);
            // A speaker's name may take up at most 12 bytes, enough for four Chinese characters of
            // three UTF-8 bytes each. A colon further on belongs to the text, so such a line is
            // skipped.
            if (!player && (colon == std::string::npos || colon - start > 12))
                continue;
            std::string rest = line.substr(player ? start + 2 : colon + 2);
            SentenceData s;
            s.type = static_cast<int>(player ? ActorType::ACTOR_PLAYER : ActorType::ACTOR_AI);
            // Without any " |" option, find gives npos and the whole rest becomes the text.
            s.text = rest.substr(0, rest.find(" |"));
            // The name starts 10 characters after the bar, the length of "| picture ", and runs to
            // the next space. When it is the last word, npos makes the length huge and substr
            // stops at the end of the line.
            if (const std::size_t p = rest.find("| picture "); p != std::string::npos)
                s.attachment = rest.substr(p + 10, rest.find(' ', p + 10) - p - 10) + ".png";
            // There is one attachment per sentence, so on a line with both options the voice
            // replaces the picture.
            if (const std::size_t v = rest.find("| voice "); v != std::string::npos)
                s.attachment = rest.substr(v + 8, rest.find(' ', v + 8) - v - 8) + ".ogg";
            all.push_back(s);
        }
    }
    std::vector<SentenceData> out;
    for (int i = 0; i < count && !all.empty(); ++i) {
        out.push_back(all[static_cast<std::size_t>(i) % all.size()]);
        // Copies of one line would share an id, so each sentence takes its position, which is also
        // the number the child lists and the finished list use.
        out.back().sid = i;
    }
    return out;
}

// The chat tab over a game whose character 1 has one finished conversation of 300 lines.
class ChatBench {
public:
    // Order matters here: the shared static services are emptied first, then the game is created
    // from its setup, and only then the app and the chat view that sits over that game.
    ChatBench() {
        Logger::SetEnabled(false);
        m_dir = (std::filesystem::temp_directory_path() / "fogtalk-chat-bench").string();
        std::filesystem::create_directories(m_dir);
        DataFolder::Set(m_dir);
        FrameTime::Reset();
        Timers::Clear();
        Tweens::Clear();
        Messenger::Clear();
        ViewPools::Clear();

        GameplayManager::Setup setup;
        // The content tables stay empty; the one sheet and its index entry, added further down,
        // are all the story this game has.
        setup.Config = GameplayConfig{};
        setup.Index = GameDataHelperData{};
        setup.Items = ItemDataList{};
        setup.Story = StoryContents{};
        setup.ChapterDesc = AllChapterDesc{};
        setup.GuideData = AllGuideData{};
        GameState state;
        for (int id : CommonDefine::CHARACTER_IDS) {
            state.Character.CharacterList.push_back(CharacterState{id, true, 0, true});
            ChatCharacterState chat;
            chat.LoadDefault(id);
            state.Chat.ChatList.push_back(chat);
        }
        state.Player.LoadDefault();
        DialogSheetData sheet;
        sheet.dsid = DialogSheetData::MakeDsId(1, 1, DSType::DS_MAIN);
        sheet.sentences = StoryLines(kSentences);
        ChatCharacterState::SentenceList shown;
        // The sentences form a single chain: 0 leads to 1, 298 leads to 299, and 299 has no child.
        // All of them are also listed as shown.
        for (int i = 0; i < kSentences; ++i) {
            sheet.schildren.push_back(
                {i + 1 < kSentences ? std::vector<int>{i + 1} : std::vector<int>{}});
            shown.Sentences.push_back(i);
        }
        // Entry 0 belongs to the first of CHARACTER_IDS. The sheet id is made for 1 and the
        // benchmarks open chat 1, so that first id has to be 1. The dialog list and the sentence
        // list each get one entry, at the same index.
        state.Chat.ChatList[0].FinishedDialogList.push_back(sheet.dsid);
        state.Chat.ChatList[0].FinishedSentenceList.push_back(shown);
        DsBaseInfo info;
        info.dsid = sheet.dsid;
        info.fileName = "ds1";
        setup.Index->DsBaseInfoDic.Set(sheet.dsid, info);
        // Moved only now, because the state and the index above still read the sheet's dsid.
        setup.Sheets.push_back(std::move(sheet));
        setup.State = std::move(state);
        GameplayManager::Create()->Init(std::move(setup));

        AppOptions o;
        o.headless = true;
        o.width = 720;
        o.height = 1280;
        o.resDir = FOGTALK_RES_DIR;
        m_app = std::make_unique<App>(o);
        // Has to come before the chat template is created, since ChatInterface is fetched from the
        // new node right away.
        RegisterUiComponents();
        Node* tab = m_app->Root().CreateChild("Tab");
        // Stretched over the root, 120 shorter and hung from its top edge 120 down: under a root
        // 1280 high the tab is 1160 high and reaches the bottom.
        tab->Rect().SetAnchors({0, 0}, {1, 1});
        tab->Rect().SetSizeDelta({0, -120});
        tab->Rect().SetPivot({0.5f, 1.0f});
        tab->Rect().SetAnchoredPosition({0, -120});
        Chat = UGUIHelper::AddChild(*tab, ChatInterface::kTemplate)->GetComponent<ChatInterface>();
        Chat->Init();
        Chat->Show();
        // The first frame is spent here, outside any timed loop.
        Step();
    }
    ~ChatBench() {
        // The app goes first, while the game and the services its nodes may use still exist. The
        // folder is deleted last.
        m_app.reset();
        GameplayManager::Destroy();
        Messenger::Clear();
        Timers::Clear();
        Tweens::Clear();
        ViewPools::Clear();
        DataFolder::Reset();
        std::filesystem::remove_all(m_dir);
    }
    void Step() { m_app->Step(1.0 / 60.0); }
    App& GetApp() { return *m_app; }

    ChatInterface* Chat = nullptr;

private:
    std::string m_dir;
    std::unique_ptr<App> m_app;
};

// Opening the chat: 300 bubbles laid out and stacked, then the first frame drawn.
void BM_OpenChatWith300Sentences(benchmark::State& state) {
    ChatBench bench;
    std::size_t items = 0;
    for (auto _ : state) {
        bench.Chat->ShowChatWindow(1, false);
        bench.Step();
        // Going back to the contacts is not timed. It makes every iteration open the chat anew
        // instead of showing one that is already open.
        state.PauseTiming();
        items = bench.Chat->ChatWindow()->ContentItems().size();
        bench.Chat->ShowContactWindow(false);
        bench.Step();
        state.ResumeTiming();
    }
    state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_OpenChatWith300Sentences)->Unit(benchmark::kMillisecond);

// One frame of a 300-bubble conversation scrolled by a finger's worth every frame.
void BM_ScrollChatWith300Bubbles(benchmark::State& state) {
    ChatBench bench;
    bench.Chat->ShowChatWindow(1, false);
    bench.Step();
    Node* content = bench.Chat->ChatWindow()->Content();
    // Read after a stepped frame, so that the height is that of the laid-out bubbles.
    const float range = content->Rect().Height() - 1000.0f;
    float y = range;
    for (auto _ : state) {
        // With a range of 19000 the offset falls by 37 a frame to 611; the next step would give
        // 574, so it jumps back to 19000.
        y -= 37.0f;
        if (y < 600.0f)
            y = range;
        content->Rect().SetAnchoredY(y);
        bench.Step();
    }
}
BENCHMARK(BM_ScrollChatWith300Bubbles)->Unit(benchmark::kMillisecond);

// An open chat where nothing happens: frames cost the update only and draw nothing.
void BM_IdleChatWindow(benchmark::State& state) {
    ChatBench bench;
    bench.Chat->ShowChatWindow(1, false);
    // One second of frames lets the opening settle before the count of drawn frames is taken.
    for (int i = 0; i < 60; ++i)
        bench.Step();
    const int drawnBefore = bench.GetApp().FramesDrawn();
    for (auto _ : state)
        bench.Step();
    // A total over all the iterations, not a share per frame, so a single draw shows up as 1.
    state.counters["frames_drawn"] = bench.GetApp().FramesDrawn() - drawnBefore;
}
BENCHMARK(BM_IdleChatWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fog
