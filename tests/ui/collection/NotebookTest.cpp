#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/DialogSheetData.h"
#include "platform/prefab/TemplateLibrary.h"
#include "platform/prefab/ViewBinder.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/ParticleSystem.h"
#include "platform/widgets/ScrollRect.h"
#include "rules/ChatStateManager.h"
#include "ui/collection/CollectionCatalog.h"
#include "ui/collection/CollectionCatalogOption.h"
#include "ui/collection/CollectionFileView.h"
#include "ui/collection/CollectionItemCardView.h"
#include "ui/collection/NotebookGame.h"
#include "ui/collection/ThinkBubbleView.h"
#include "ui/collection/ThinkTableView.h"
#include "ui/shell/CommonWindowMgr.h"
#include "ui/shell/GuideWindow.h"

namespace fog::test {
namespace {

int Ds(int serial, int characterId, DSType type) {
    return DialogSheetData::MakeDsId(serial, characterId, type);
}

// The ids of the cards shown, top to bottom.
std::vector<int> ShownCards(CollectionWidowView& window) {
    std::vector<int> ids;
    for (Node* child : window.ItemsScrollRect()->Content()->Children()) {
        auto* card = child->GetComponent<CollectionItemCardView>();
        if (card && child->ActiveSelf())
            ids.push_back(card->Data().itemid);
    }
    return ids;
}

class NotebookTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.Game().Ok()) << game.Game().Error();
        game.GuidesDoneExcept({});
        game.Wait(12);  // N's first conversation has been had; she is free again
        ASSERT_TRUE(game.Gm().ChatMgr->IsDsTriggerd(Ds(1, 1, DSType::DS_MAIN)));
    }
    void OpenBook(ItemType type) {
        CollectionCatalogOption* option = game.Window().Option(type);
        ASSERT_NE(option, nullptr);
        ASSERT_TRUE(game.Tap(option->GetNode()));
        game.Wait(0.5);
    }

    NotebookGame game;
};

TEST_F(NotebookTest, EveryNotebookTemplateBuildsAndBindsEveryField) {
    for (const char* path :
         {"Prefabs/UI/Collection/CollectionInterface", "Prefabs/UI/Collection/CollectionWindow",
          "Prefabs/UI/Collection/CollectionBook", "Prefabs/UI/Collection/CollectionCatalog",
          "Prefabs/UI/Collection/CollectionFile", "Prefabs/UI/Collection/CollectionItemCardView",
          "Prefabs/UI/Collection/ThinkTable", "Prefabs/UI/Collection/ThinkBubble",
          "Prefabs/UI/Setting/SettingInterface", "Prefabs/UI/Setting/SettingWindow",
          "Prefabs/UI/Setting/SettingSwitchRow", "Prefabs/UI/Setting/SettingButtonRow",
          "Prefabs/UI/Setting/SettingChoice"}) {
        SCOPED_TRACE(path);
        Node* node = TemplateLibrary::AddChild(game.Game().Canvas(), path);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(ViewBinder::CheckAll(*node), std::vector<std::string>{});
        Node::Destroy(node);
    }
}

TEST_F(NotebookTest, FirstOpeningShowsTheReasoningBookAndItsFirstFile) {
    game.CollectRead(30001);
    game.ShowTab(MainInterfaceType::Collection);
    EXPECT_TRUE(game.Window().Option(ItemType::ITEM_REASONING)->IsOn());
    EXPECT_FALSE(game.Window().Option(ItemType::ITEM_CHARACTER)->IsOn());
    EXPECT_EQ(game.Window().CurrentFileItemId(), 30001);
    EXPECT_EQ(ShownCards(game.Window()), std::vector<int>{30001});
    // The book opened while the notebook was hidden made no sound; one opened on it does.
    NotebookGame::Sounds();
    OpenBook(ItemType::ITEM_EVENT);
    EXPECT_EQ(NotebookGame::Sounds(), std::vector<std::string>{"sound Paper-Book-Open"});
    EXPECT_FALSE(game.Window().Option(ItemType::ITEM_REASONING)->IsOn());
}

// An empty book has no catalogue column either: its words sit in the middle of the desk, not
// in the cards' column beside an empty strip.
TEST_F(NotebookTest, AnEmptyBookSaysSoInTheMiddleOfTheDesk) {
    game.CollectRead(30001);
    game.ShowTab(MainInterfaceType::Collection);
    EXPECT_FALSE(game.Game().IsVisible("*/EmptyHint"));
    OpenBook(ItemType::ITEM_CHARACTER);
    Node* hint = game.Game().Find("*/EmptyHint");
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(game.Game().IsVisible("*/EmptyHint"));
    EXPECT_NEAR(hint->Rect().WorldPosition().x, 0.0f, 0.01f);
}

struct CardOrderCase {
    const char* name;
    std::vector<int> collected;  // read unless listed in `unread`
    std::vector<int> unread;
    ItemType book;
    int file;                // the row the book opens on
    std::vector<int> order;  // the cards shown, top to bottom
};

void PrintTo(const CardOrderCase& c, std::ostream* os) {
    *os << c.name;
}

class CardOrderTest : public NotebookTest, public ::testing::WithParamInterface<CardOrderCase> {};

// New cards first (the newest on top), then those that open a conversation, then the rest.
TEST_P(CardOrderTest, CardsComeUnreadFirstThenStartableThenTheRest) {
    const CardOrderCase& c = GetParam();
    for (int itemId : c.collected) {
        game.Collect(itemId);
        if (std::find(c.unread.begin(), c.unread.end(), itemId) == c.unread.end())
            game.Items().ReadItem(itemId);
    }
    game.ShowTab(MainInterfaceType::Collection);
    OpenBook(c.book);
    ASSERT_EQ(game.Window().CurrentFileItemId(), c.file);
    EXPECT_EQ(ShownCards(game.Window()), c.order);
    for (int itemId : c.order)
        EXPECT_EQ(game.Window().Card(itemId)->IsNew(), game.Items().IsItemUnread(itemId));

    // A card's paper and pin are drawn once: leaving and coming back keeps them.
    CollectionItemCardView* card = game.Window().Card(c.order.back());
    const Vector2 pin = card->PinPosition();
    const int paper = card->BackgroundIndex();
    EXPECT_GE(pin.x, CollectionItemCardView::kPinMinX);
    EXPECT_LE(pin.x, CollectionItemCardView::kPinMaxX);
    EXPECT_GE(pin.y, CollectionItemCardView::kPinMinY);
    EXPECT_LE(pin.y, CollectionItemCardView::kPinMaxY);
    game.ShowTab(MainInterfaceType::Chat);
    game.ShowTab(MainInterfaceType::Collection);
    EXPECT_EQ(ShownCards(game.Window()), c.order);
    EXPECT_EQ(card->PinPosition(), pin);
    EXPECT_EQ(card->BackgroundIndex(), paper);
}

// 20002 can be raised with 苏岚, 20001 and 20005 with N; 10001, 10002, 20003 and the fillers
// with nobody.
INSTANTIATE_TEST_SUITE_P(
    Files, CardOrderTest,
    ::testing::Values(CardOrderCase{"Mixed",
                                    {10002, 20003, 20002, 20010, 20011, 20012},
                                    {20010, 20011},
                                    ItemType::ITEM_CHARACTER,
                                    10002,
                                    {20011, 20010, 20002, 10002, 20003, 20012}},
                      // No other file's cards lie among these: a plain folder card walked first
                      // must still end up below the cards that can start a conversation.
                      CardOrderCase{"FewCards",
                                    {10001, 20001, 20005},
                                    {},
                                    ItemType::ITEM_CHARACTER,
                                    10001,
                                    {20001, 20005, 10001}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NotebookTest, FileWithNewsFloatsToTheTopAndReadingItClearsTheDots) {
    game.CollectRead(10001);
    game.CollectRead(10002);
    game.ShowTab(MainInterfaceType::Collection);
    OpenBook(ItemType::ITEM_CHARACTER);
    CollectionCatalog* book = game.Window().Catalog(ItemType::ITEM_CHARACTER);
    EXPECT_EQ(book->RowOrder(), (std::vector<int>{10001, 10002}));

    game.Collect(20003);  // new, in 苏岚's folder
    game.ShowTab(MainInterfaceType::Chat);
    game.ShowTab(MainInterfaceType::Collection);
    OpenBook(ItemType::ITEM_EVENT);
    OpenBook(ItemType::ITEM_CHARACTER);
    EXPECT_EQ(book->RowOrder(), (std::vector<int>{10002, 10001}));
    EXPECT_EQ(game.Window().CurrentFileItemId(), 10002);
    EXPECT_TRUE(book->File(10002)->GotNew());
    // The book of the item's own type tells of it (the ticket is evidence of an event).
    EXPECT_TRUE(game.Window().Option(ItemType::ITEM_EVENT)->RedDotShown());
    EXPECT_FALSE(game.Window().Option(ItemType::ITEM_CHARACTER)->RedDotShown());

    NotebookGame::Sounds();
    ASSERT_TRUE(game.Tap(game.Window().Card(20003)->GetNode()));
    EXPECT_EQ(NotebookGame::Sounds(), std::vector<std::string>{"sound nail"});
    EXPECT_FALSE(game.Window().Card(20003)->IsNew());
    EXPECT_FALSE(book->File(10002)->GotNew());
    EXPECT_FALSE(game.Window().Option(ItemType::ITEM_EVENT)->RedDotShown());
}

TEST_F(NotebookTest, TheStoryButtonOpensTheItemsArticleFromTheNotebook) {
    game.CollectRead(10001);
    game.CollectRead(20001);
    game.ShowTab(MainInterfaceType::Collection);
    OpenBook(ItemType::ITEM_CHARACTER);
    Node* button = game.Window().Card(20001)->GetNode().Find("StoryBtn");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(game.Tap(*button));
    game.Wait(0.5);
    EXPECT_EQ(game.Root().CurInterface, MainInterfaceType::Story);
    EXPECT_EQ(game.Root().LastInterface, MainInterfaceType::Collection);
}

struct Head {
    int character;
    bool shown;
    bool pickable;
};

TEST_F(NotebookTest, ThinkTableShowsEachHeadByItsSheetsState) {
    game.SetCharacter(3, false, true);  // 周可可 locked
    game.SetCharacter(4, true, false);  // 韩若溪 dead
    game.CollectRead(10001);
    game.CollectRead(20005);
    // N has already been asked about it: her head is there, greyed.
    ASSERT_TRUE(game.Gm().TryToStartOneDs(Ds(3, 1, DSType::DS_BRANCH), true));
    game.ShowTab(MainInterfaceType::Collection);
    OpenBook(ItemType::ITEM_CHARACTER);
    Node* think = game.Window().Card(20005)->GetNode().Find("ThinkBtn");
    ASSERT_TRUE(game.Tap(*think));
    ThinkTableView& table = *game.Window().ThinkTable();
    ASSERT_TRUE(table.IsShow());
    EXPECT_TRUE(
        game.Window().GetNode().GetComponentInParent<CollectionInterface>()->IsShowThinkWindow());
    EXPECT_FALSE(game.Root().CanStartNewChatInCurView());

    const Head heads[] = {
        {1, true, false},   // played
        {2, true, true},    // her later sheet only waits; it must not hide this one
        {3, false, false},  // locked
        {4, false, false},  // dead
        {5, true, true},    // dead, but this is the sheet that brings him back
        {6, false, false},  // not named by the item
    };
    for (const Head& h : heads) {
        SCOPED_TRACE(h.character);
        EXPECT_EQ(table.Bubble(h.character)->IsShown(), h.shown);
        EXPECT_EQ(table.Bubble(h.character)->IsPickable(), h.pickable);
    }
    // Heads fade in after 0.8 s over 1 s; the pick tip comes after 1 s.
    auto alpha = [&](int id) {
        return table.Bubble(id)->GetNode().GetComponent<CanvasGroup>()->Alpha();
    };
    EXPECT_FLOAT_EQ(alpha(2), 0.0f);
    EXPECT_FALSE(table.TipShown());
    game.Wait(1.1);
    EXPECT_TRUE(table.TipShown());
    game.Wait(0.8);
    EXPECT_FLOAT_EQ(alpha(2), 1.0f);
    EXPECT_FALSE(table.ChatButtonShown());

    ASSERT_TRUE(game.Tap(table.Bubble(5)->GetNode()));
    EXPECT_TRUE(table.Bubble(5)->IsOn());
    ASSERT_TRUE(game.Tap(table.Bubble(2)->GetNode()));
    EXPECT_TRUE(table.Bubble(2)->IsOn());
    EXPECT_FALSE(table.Bubble(5)->IsOn());
    EXPECT_TRUE(table.ChatButtonShown());
    EXPECT_FALSE(table.TipShown());
}

TEST_F(NotebookTest, ChatFromTheTableOpensThatChatOrKeepsTheTableWhenRefused) {
    game.CollectRead(10001);
    game.CollectRead(20005);
    game.ShowTab(MainInterfaceType::Collection);
    OpenBook(ItemType::ITEM_CHARACTER);
    ThinkTableView& table = *game.Window().ThinkTable();
    ASSERT_TRUE(game.Tap(*game.Window().Card(20005)->GetNode().Find("ThinkBtn")));
    game.Wait(2);
    ASSERT_TRUE(game.Tap(table.Bubble(2)->GetNode()));

    // 苏岚 is busy with another conversation by the time the player presses: nothing starts.
    game.SetCharacter(2, true, false);
    ASSERT_TRUE(game.Tap("*/ThinkTable/ChatBtn"));
    EXPECT_TRUE(table.IsShow());
    EXPECT_EQ(game.Root().CurInterface, MainInterfaceType::Collection);

    game.SetCharacter(2, true, true);
    ASSERT_TRUE(game.Tap("*/ThinkTable/ChatBtn"));
    EXPECT_FALSE(table.IsShow());
    EXPECT_EQ(game.Root().CurInterface, MainInterfaceType::Chat);
    EXPECT_EQ(game.Gm().ChatMgr->GetCurDSId(Ds(3, 2, DSType::DS_BRANCH)),
              Ds(3, 2, DSType::DS_BRANCH));
}

// A pick belongs to its opening: after closing and opening again, a chat request that comes
// before any new pick (the tutorial's own) starts nothing.
TEST_F(NotebookTest, ClosingTheTableForgetsThePick) {
    game.CollectRead(10001);
    game.CollectRead(20005);
    game.ShowTab(MainInterfaceType::Collection);
    OpenBook(ItemType::ITEM_CHARACTER);
    ThinkTableView& table = *game.Window().ThinkTable();
    ASSERT_TRUE(game.Tap(*game.Window().Card(20005)->GetNode().Find("ThinkBtn")));
    game.Wait(2);
    ASSERT_TRUE(game.Tap(table.Bubble(2)->GetNode()));
    ASSERT_TRUE(game.Tap("*/ThinkTable/CloseBtn"));
    EXPECT_FALSE(table.IsShow());
    EXPECT_TRUE(game.Root().CanStartNewChatInCurView());

    ASSERT_TRUE(game.Tap(*game.Window().Card(20005)->GetNode().Find("ThinkBtn")));
    table.TryToChat();
    EXPECT_TRUE(table.IsShow());
    EXPECT_EQ(game.Gm().ChatMgr->GetCurDSId(Ds(3, 2, DSType::DS_BRANCH)), 0);

    // Switching tabs closes the table too.
    game.ShowTab(MainInterfaceType::Story);
    EXPECT_FALSE(table.IsShow());
}

TEST_F(NotebookTest, FirstCardsShownAskForTheNotebookTipWhichOpensTheEventBook) {
    game.GuidesDoneExcept({9});
    game.CollectRead(10001);
    game.ShowTab(MainInterfaceType::Collection);
    OpenBook(ItemType::ITEM_CHARACTER);
    ASSERT_NE(CommonWindowMgr::Instance()->OpenGuideWin(), nullptr);
    ASSERT_TRUE(game.Tap("*/GuideWindow/Panel/Ok"));
    game.Wait(1);
    EXPECT_TRUE(game.Window().Option(ItemType::ITEM_EVENT)->IsOn());
    EXPECT_FALSE(game.Window().Option(ItemType::ITEM_CHARACTER)->IsOn());
}

// With reduced motion the books turn, the heads appear and nothing sparkles at once.
TEST_F(NotebookTest, ReducedMotionShowsEverythingAtOnce) {
    PlayerSettings::Instance().SetReducedMotion(true);
    game.CollectRead(10001);
    game.CollectRead(20005);
    game.ShowTab(MainInterfaceType::Collection);
    CollectionCatalogOption* people = game.Window().Option(ItemType::ITEM_CHARACTER);
    ASSERT_TRUE(game.Tap(people->GetNode()));
    EXPECT_FLOAT_EQ(people->Rect().LocalRotationZ(), 0.0f);
    EXPECT_FLOAT_EQ(game.Window().Option(ItemType::ITEM_REASONING)->Rect().LocalRotationZ(),
                    CollectionCatalogOption::kTilt);
    ASSERT_TRUE(game.Tap(*game.Window().Card(20005)->GetNode().Find("ThinkBtn")));
    ThinkTableView& table = *game.Window().ThinkTable();
    EXPECT_FLOAT_EQ(table.Bubble(2)->GetNode().GetComponent<CanvasGroup>()->Alpha(), 1.0f);
    EXPECT_FALSE(
        game.Game().Find("*/ThinkTable/Table/Sparks")->GetComponent<ParticleSystem>()->IsAlive());
    ASSERT_TRUE(game.Tap(table.Bubble(2)->GetNode()));
    EXPECT_FALSE(table.Bubble(2)->GetNode().Find("Effect")->ActiveSelf());
}

// Item 20001 teaches the think table: read the card, think, pick, chat.
TEST_F(NotebookTest, Item20001LeadsThroughTheWholeThinkTableTutorial) {
    game.GuidesDoneExcept({10, 11, 12, 13});
    game.CollectRead(10001);
    game.Collect(20001);
    game.ShowTab(MainInterfaceType::Collection);
    OpenBook(ItemType::ITEM_CHARACTER);
    const std::pair<int, const char*> steps[] = {
        {10, "card read"}, {11, "table open"}, {12, "head picked"}, {13, "chat open"}};
    game.Wait(0.6);
    for (const auto& [step, what] : steps) {
        SCOPED_TRACE(what);
        game.Wait(1.2);
        GuideWindow* guide = CommonWindowMgr::Instance()->OpenGuideWin();
        ASSERT_NE(guide, nullptr);
        EXPECT_EQ(game.Game().Driver().TextOf("UIRoot/Windows/GuideWindow/Panel/Text"),
                  "第" + std::to_string(step) + "步。");
        ASSERT_TRUE(game.Tap("*/GuideWindow/Panel/Ok"));
        game.Wait(1);
        const auto& done = game.Gm().PlayerMgr->GuideDoneIdList();
        EXPECT_NE(std::find(done.begin(), done.end(), step), done.end());
    }
    EXPECT_FALSE(game.Window().Card(20001)->IsNew());
    EXPECT_FALSE(game.Window().ThinkTable()->IsShow());
    EXPECT_EQ(game.Root().CurInterface, MainInterfaceType::Chat);
    EXPECT_EQ(game.Gm().ChatMgr->GetCurDSId(Ds(2, 1, DSType::DS_BRANCH)),
              Ds(2, 1, DSType::DS_BRANCH));
}

}  // namespace
}  // namespace fog::test
