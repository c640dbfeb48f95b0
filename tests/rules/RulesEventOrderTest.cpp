/*
 * Plays a fixed series of state changes in one game and compares a merged timeline for each with
 * the expected list. The spy adds broadcasts, screen calls and the taking of saves as they happen,
 * and pulls in the log lines written before them, so the order holds across all these sources. The
 * steps build on each other: an item goes from unlocked to collected, finishing an article opens
 * the next, and a sheet is played to its end and past its time-out. For steps that name an event,
 * an extra listener also checks that the new state can already be read during the broadcast.
 */
#include <functional>

#include "core/EventNames.h"
#include "platform/base/Messenger.h"
#include "rules/CharacterStateManager.h"
#include "rules/ChatStateManager.h"
#include "rules/GameEventManager.h"
#include "rules/ItemStateManager.h"
#include "rules/PlayerStateManager.h"
#include "rules/RulesTestSupport.h"
#include "rules/StoryStateManager.h"
#include "state/SaveFiles.h"

namespace fog::test {
namespace {

// Screens and the other managers rely on when each change is stored, broadcast and logged:
// listeners read the new state, the log line of a change says what already happened, and the
// gameplay manager's save is the first reaction to every event it saves on.
class RulesEventOrderTest : public RulesTest {
protected:
    const int kLine = Ds(1, 2, DSType::DS_CHAT);  // one line of 苏岚, ends 30 s after it starts
    // Noted as a save takes its record; the write is reported later, whenever it finishes.
    const std::string kSaved = "save taken";
    const std::string kWritten = "I SYSTEM: Save Player data Succeed! ";

    void SetUp() override {
        RulesTest::SetUp();
        // Has to come after the base SetUp, which creates the spy. The returned function is empty
        // because only the moment a save is taken matters here.
        SaveFiles::SetWrittenHook([this](const GameState&) {
            spy->Note(kSaved);
            return std::function<void()>{};
        });
        setup.Items->items = {ItemData{10001, false, 0, "旧档案袋", "", {}},
                              ItemData{10002, false, 0, "车票", "", {}}};
        setup.Story->terms = {TermData{30001, "雾港"}};
        setup.Story->contents = {StoryBasicContent{2001, "", ""}, StoryBasicContent{2002, "", ""}};
        // Finishing article 2001 unlocks 2002, which the finishing step relies on.
        setup.Index->UnlockDsIdChapterIdDic.Set(2001, 2002);
        // The base setup creates the characters unlocked. This one is locked again so that
        // unlocking character 3 has a change to make.
        state().Character.CharacterList[2].IsUnlock = false;
        SentenceData line = Ai("好");
        // Receiving the sentence unlocks item 10002 and adds 1 to the affability of its character.
        // Both have to show up in the timeline before the bubble.
        line.unlockitemid = 10002;
        line.endaffinity = 1;
        DsBaseInfo info = Info(kLine, DSTriggerType::TRI_PLAYER);
        // The sentence step runs 1.05 s and the next one 30 s, so the time-out falls into the
        // second: 1.05 < 30 < 31.05.
        info.suspendtime = 30;
        AddSheet(info, {line}, {{}});
    }
    void TearDown() override {
        // The hook writes to the spy, which the base TearDown destroys, so it has to be removed
        // first.
        SaveFiles::SetWrittenHook(nullptr);
        RulesTest::TearDown();
    }
};

// One step of the shared game: an action and the exact timeline it must leave. Without an event no
// listener is added and `seenByListeners` is not called, so it may stay empty.
struct OrderCase {
    const char* name;
    std::function<void()> act;
    std::vector<std::string> timeline;
    // Checked inside the first broadcast of `event`: what its listeners must already see.
    const char* event = nullptr;
    std::function<bool()> seenByListeners = {};
};

TEST_F(RulesEventOrderTest, EachChangeIsStoredThenBroadcastAndLoggedInItsOrder) {
    Start();
    GameplayManager& gm = Gm();
    gm.IsAutoSaveData = false;  // only the saves of the reactions
    ItemStateManager& items = *gm.ItemMgr;
    StoryStateManager& story = *gm.StoryMgr;
    const std::string line = std::to_string(kLine);
    // Can be worked out here because no step before the start of the sheet runs a frame. The clock
    // still shows this time when the time-out is set.
    const std::string timeout = Now().AddSeconds(30).ToString();
    // The cases run in this order, each on the state the ones before it left.
    const OrderCase cases[] = {
        {"unlock an item",
         [&] { items.UnlockItem(10001); },
         {"MSG_ITEM_UNLOCKED 10001", "I ITEM: Item 10001 is unlocked!"},
         EventNames::MSG_ITEM_UNLOCKED,
         [&] { return items.GetItemState(10001) == ItemAndTermState::UNLOCKED; }},
        {"unlock it again",
         [&] { items.UnlockItem(10001); },
         {"E ITEM: Unlock Item 10001 failed. Its state is UNLOCKED"}},
        {"scan it: the found-clue effect comes after the event",
         [&] { items.ScanItem(10001); },
         {"MSG_ITEM_SCANNED 10001", "screen effect", "I ITEM: Item 10001 is scanned!"},
         EventNames::MSG_ITEM_SCANNED,
         [&] { return items.GetItemState(10001) == ItemAndTermState::SCANNED; }},
        {"collect it: the listeners do not see it unread yet",
         [&] { items.CollectItem(10001); },
         {"MSG_ITEM_COLLECTED 10001", kSaved, "I ITEM: Item 10001 is collected!"},
         EventNames::MSG_ITEM_COLLECTED,
         [&] {
             // The state is already COLLECTED while the item does not count as unread, so a
             // listener cannot rely on the unread mark to notice the new item.
             return items.GetItemState(10001) == ItemAndTermState::COLLECTED &&
                    !items.IsItemUnread(10001);
         }},
        {"unlock a term",
         [&] { items.UnlockTerm(30001); },
         {"MSG_TERM_UNLOCKED 30001", "I ITEM: Term 30001 is unlocked!"},
         EventNames::MSG_TERM_UNLOCKED,
         [&] { return items.GetTermState(30001) == ItemAndTermState::UNLOCKED; }},
        {"unlock a character: the line comes before the event",
         [&] { gm.CharacterMgr->UnlockCharacter(3); },
         {"I CHARACTER: Character 周可可 is unlocked!", "MSG_CHARACTER_UNLOCKED 3", kSaved},
         EventNames::MSG_CHARACTER_UNLOCKED,
         [&] {
             return gm.CharacterMgr->IsCharacterUnlocked(3) &&
                    gm.CharacterMgr->GetUnlockOrder(3) == 0;
         }},
        {"change an affability: the line comes before the event",
         [&] { gm.CharacterMgr->AddAffability(3, 2); },
         {"I CHARACTER: Character 周可可 affability changed: 0 -> 2",
          "MSG_CHARACTER_AFFABILITY_CHANGED 3"},
         EventNames::MSG_CHARACTER_AFFABILITY_CHANGED,
         [&] { return gm.CharacterMgr->GetCharacterAffability(3) == 2; }},
        {"unlock an article: the save file, then the save point",
         [&] { story.UnlockArticle(2001); },
         {"MSG_STORY_ARTICLE_UNLOCKED 2001", kSaved, kSaved, "I STORY: Article 2001 is unlocked!"},
         EventNames::MSG_STORY_ARTICLE_UNLOCKED,
         [&] {
             // The read state, the new mark, the unread mark of chapter 2 and the player's newest
             // article all have to change before the broadcast, since a listener may read them
             // together.
             return story.GetArticleReadState(2001) == ArticleReadState::READING &&
                    story.IsArticleNew(2001) && story.IsChapterUnread(2) &&
                    gm.PlayerMgr->NewUnlockChapterID() == 2001;
         }},
        {"unlock it again",
         [&] { story.UnlockArticle(2001); },
         {"W STORY: Try to unlock article 2001, but its state is READING"}},
        {"finish it: saved before the article it opens is unlocked",
         [&] { story.FinishArticle(2001); },
         {"MSG_STORY_ARTICLE_FINISHED 2001", kSaved, "MSG_STORY_ARTICLE_UNLOCKED 2002", kSaved,
          kSaved, "I STORY: Article 2002 is unlocked!", "I STORY: Article 2001 is finished!"},
         EventNames::MSG_STORY_ARTICLE_FINISHED,
         [&] { return story.GetArticleReadState(2001) == ArticleReadState::FINISHED; }},
        {"start a sheet with a time-out",
         [&] { gm.TryToStartOneDs(kLine, false); },
         {"I DSEVENT: Ds " + line + " will timeout in " + timeout,
          "I AI DS Event is triggered. Id:" + line, "MSG_DS_START " + line, kSaved,
          "screen typing 2"},
         EventNames::MSG_DS_START,
         [&] {
             // The time-out is queued before the start is announced, which is why its log line
             // leads the timeline.
             return gm.ChatMgr->GetCurDSId(kLine) == kLine &&
                    gm.State().Event.DsTimeoutDsEventList.list.size() == 1;
         }},
        {"its sentence: recorded, its effects, the bubble, then the end",
         [&] { Run(1.05); },
         {"I CHAT: Receive ds msg dsid:" + line + " setenceId:0 text:好", "MSG_ITEM_UNLOCKED 10002",
          "I ITEM: Item 10002 is unlocked!",
          "I CHARACTER: Character 苏岚 affability changed: 0 -> 1",
          "MSG_CHARACTER_AFFABILITY_CHANGED 2", "screen msg 2 好", "screen end " + line,
          "MSG_DS_END " + line, kSaved, "I DS " + line + " is completed!"},
         EventNames::MSG_ITEM_UNLOCKED,
         [&] {
             // The item unlock is the first effect to be broadcast. Sentence 0 is already recorded
             // and the chat flags are set by then, although the bubble reaches the screen later.
             const ChatCharacterState& c = *gm.ChatMgr->GetCharacterChatState(2);
             return c.CurSentenceList.Sentences == std::vector<int>{0} && c.CanChat && c.GotNewMsg;
         }},
        {"its time-out after it ended: ended once more",
         [&] { Run(30); },
         {"I DSEVENT: Ds " + line + " is completed by event",
          "W CHAT: Can't finish ds:" + line + ".Cause' it's not a ongoing ds", "screen end " + line,
          "MSG_DS_END " + line, kSaved, "I DS " + line + " is completed!"},
         EventNames::MSG_DS_END,
         [&] { return gm.ChatMgr->IsDsTriggerd(kLine) && gm.ChatMgr->GetCurDSId(kLine) == 0; }},
        {"its sentence once more",
         [&] { gm.ChatMgr->ReceiveOneChatMsg(kLine, 0, true); },
         {"W CHAT: Receive ds msg dsid:" + line + " setenceId:0, but this ds is not ongoing"}},
        {"start it again",
         [&] { gm.TryToStartOneDs(kLine, false); },
         {"W CHAT: Ds " + line + " is finished!", "I AI DS Event is blocked. Id:" + line}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int checks = 0;
        bool seen = false;
        Messenger::ListenerId listener = Messenger::kRefused;
        if (c.event != nullptr) {
            listener = Messenger::AddListener(c.event, [&](int) {
                // Only the first broadcast is judged, because a later one in the same step could
                // already see a newer state.
                if (checks++ == 0)
                    seen = c.seenByListeners();
            });
        }
        // The log is cleared before the spy, because the spy takes the current number of log
        // entries as its starting point. In the other order it would keep the old count and could
        // skip new lines.
        log->Clear();
        spy->Clear();
        c.act();
        if (c.event != nullptr) {
            // The listener refers to variables of this round, so it must be gone before the round
            // ends.
            Messenger::RemoveListener(c.event, listener);
            // Tells an event that never came from one whose listener saw the old state, since both
            // leave `seen` false.
            EXPECT_GT(checks, 0);
            EXPECT_TRUE(seen);
        }
        std::vector<std::string> timeline = spy->Timeline();
        // A write finishes at no fixed moment, so its line can appear anywhere in the timeline or
        // not at all. The rest has to match exactly.
        std::erase(timeline, kWritten);
        EXPECT_EQ(timeline, c.timeline);
    }
}

}  // namespace
}  // namespace fog::test
