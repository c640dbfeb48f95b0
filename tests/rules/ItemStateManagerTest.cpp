/*
 * Items move from LOCKED through UNLOCKED and SCANNED to COLLECTED, while terms stop at SCANNED.
 * These tests drive the changes through the item manager and read back the stored state, the
 * events and the log lines. A change asked for from the wrong state is refused with an error and
 * sends no event. The later tests check what is derived from these states: unread marks, the items
 * still hidden in an article, and whether a collected item can start its sheet.
 */
#include "core/EventNames.h"
#include "rules/ChatStateManager.h"
#include "rules/ItemStateManager.h"
#include "rules/RulesTestSupport.h"
#include "rules/StoryStateManager.h"

namespace fog::test {
namespace {

constexpr int kPlain = 10001;
constexpr int kFolder = 10002;
constexpr int kInFolder = 10003;  // scanned only once the folder is collected
constexpr int kEvidence = 20001;  // starts the item sheet
constexpr int kTerm = 30001;
constexpr int kArticle = 2001;
const int kItemDs = Ds(1, 3, DSType::DS_BRANCH);

class ItemStateManagerTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // The second value marks a folder, the third is the id of the folder the item lies in,
        // with 0 for none, and the last lists the sheets the item can start.
        setup.Items->items = {
            ItemData{kPlain, false, 0, "旧档案袋", "", {}},
            ItemData{kFolder, true, 0, "卷宗", "", {}},
            ItemData{kInFolder, false, kFolder, "照片", "", {}},
            ItemData{kEvidence, false, 0, "车票", "", {kItemDs}},
        };
        setup.Story->terms = {TermData{kTerm, "雾港"}};
        setup.Story->contents = {StoryBasicContent{kArticle, "story/2001", "第一篇"}};
        AddLinearSheet(Info(kItemDs, DSTriggerType::TRI_ITEM), {"你找到了车票"});
        // The link back from the sheet to its item; the item's own data holds the link from item
        // to sheet.
        setup.Index->DsIdItemIdDic.Set(kItemDs, kEvidence);
        // All four items belong to one article, so the test of hidden items can tell them apart by
        // state and folder flag alone.
        for (int id : {kPlain, kFolder, kInFolder, kEvidence})
            setup.Index->StoryItemInfoDic.Set(id, kArticle);
    }
    ItemStateManager& Items() { return *Gm().ItemMgr; }
    // Writes the stored number directly, past the state checks, events and log lines, so a test
    // can begin at any state. It reaches items only, not terms.
    void SetState(int id, ItemAndTermState s) {
        Gm().State().Item.ItemStateDic.Set(id, static_cast<int>(s));
    }
};

TEST_F(ItemStateManagerTest, UnlockFromNoStoredStateThenRefuseTheSecond) {
    Start();
    // An item that exists but has nothing stored reads as LOCKED, which is why a new game needs no
    // entry for it.
    EXPECT_EQ(Items().GetItemState(kPlain), ItemAndTermState::LOCKED);
    Items().UnlockItem(kPlain);
    EXPECT_EQ(Items().GetItemState(kPlain), ItemAndTermState::UNLOCKED);
    EXPECT_TRUE(log->Contains("ITEM: Item 10001 is unlocked!"));
    log->Clear();
    Items().UnlockItem(kPlain);
    EXPECT_EQ(log->Lines(),
              std::vector<std::string>{"ITEM: Unlock Item 10001 failed. Its state is UNLOCKED"});
    // Two calls but one event: the refused unlock announces nothing.
    EXPECT_EQ(spy->Events(), std::vector<std::string>{"MSG_ITEM_UNLOCKED 10001"});
}

struct RefusalCase {
    const char* name;
    // A pointer to the method under test, so that one loop can run item and term changes alike.
    void (ItemStateManager::*change)(int);
    int id;
    ItemAndTermState start;  // INVALID: nothing stored
    std::vector<std::string> lines;
};

// Where the id itself is bad, the lookup may log its own line before the refusal, so the order of
// the expected lines matters: id 0 gives "Item id is invalid" first and then the failed unlock.
TEST_F(ItemStateManagerTest, ChangesFromTheWrongStateAreRefusedWithTheirError) {
    const RefusalCase cases[] = {
        {"scan locked",
         &ItemStateManager::ScanItem,
         kPlain,
         ItemAndTermState::INVALID,
         {"ITEM: Scan Item 10001 failed. Its state is LOCKED"}},
        {"collect unlocked",
         &ItemStateManager::CollectItem,
         kPlain,
         ItemAndTermState::UNLOCKED,
         {"ITEM: Collect Item 10001 failed. Its state is UNLOCKED"}},
        {"unlock collected",
         &ItemStateManager::UnlockItem,
         kPlain,
         ItemAndTermState::COLLECTED,
         {"ITEM: Unlock Item 10001 failed. Its state is COLLECTED"}},
        {"unlock id 0",
         &ItemStateManager::UnlockItem,
         0,
         ItemAndTermState::INVALID,
         {"ITEM: Item id is invalid", "ITEM: Unlock Item 0 failed. Its state is INVALID"}},
        {"scan unknown item",
         &ItemStateManager::ScanItem,
         19999,
         ItemAndTermState::INVALID,
         {"ITEM: Scan Item 19999 failed. Its state is INVALID"}},
        {"scan locked term",
         &ItemStateManager::ScanTerm,
         kTerm,
         ItemAndTermState::INVALID,
         {"ITEM: Scan Term 30001 failed. Its state is LOCKED"}},
        {"unlock term 0",
         &ItemStateManager::UnlockTerm,
         0,
         ItemAndTermState::INVALID,
         {"ITEM: Tring to unlock invalid term",
          "ITEM: Unlock Term 0 failed. Its state is INVALID"}},
        {"unlock unknown term",
         &ItemStateManager::UnlockTerm,
         39999,
         ItemAndTermState::INVALID,
         {"ITEM: Term 39999 does not exsit",
          "ITEM: Unlock Term 39999 failed. Its state is INVALID"}},
    };
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Gm().State().Item.ItemStateDic.Clear();
        Gm().State().Item.TermStateDic.Clear();
        // INVALID is left unstored, so a known id starts as LOCKED and an unknown one as INVALID.
        // A case for a term has to use INVALID, because SetState fills the item states only.
        if (c.start != ItemAndTermState::INVALID)
            SetState(c.id, c.start);
        log->Clear();
        spy->Clear();
        (Items().*c.change)(c.id);
        EXPECT_EQ(log->Lines(), c.lines);
        EXPECT_TRUE(spy->Events().empty());
        // A refused change must not leave an unread mark behind either.
        EXPECT_TRUE(Gm().State().Item.UnreadItemHs.Items().empty());
    }
}

TEST_F(ItemStateManagerTest, ItemInAFolderIsScannedOnlyOnceTheFolderIsCollected) {
    Start();
    SetState(kInFolder, ItemAndTermState::UNLOCKED);
    SetState(kFolder, ItemAndTermState::SCANNED);
    log->Clear();
    Items().ScanItem(kInFolder);
    EXPECT_EQ(Items().GetItemState(kInFolder), ItemAndTermState::UNLOCKED);
    // Unlike a scan from the wrong state, a scan held back by the folder is silent: no log line,
    // no effect, and the item stays UNLOCKED so that it can be tried again.
    EXPECT_TRUE(log->Entries().empty());
    EXPECT_EQ(root.Effects, 0);

    Items().CollectItem(kFolder);
    Items().ScanItem(kInFolder);
    EXPECT_EQ(Items().GetItemState(kInFolder), ItemAndTermState::SCANNED);
    EXPECT_EQ(root.Effects, 1);
    EXPECT_EQ(spy->Count("MSG_ITEM_SCANNED 10003"), 1);
    EXPECT_TRUE(log->Contains("ITEM: Item 10003 is scanned!"));
}

TEST_F(ItemStateManagerTest, CollectedItemBecomesUnreadAfterItsEvent) {
    Start();
    SetState(kPlain, ItemAndTermState::SCANNED);
    // Starts as true so that the check below also fails if the listener is never called.
    bool unreadDuringEvent = true;
    const auto id = Messenger::AddListener(EventNames::MSG_ITEM_COLLECTED, [&](int item) {
        unreadDuringEvent = Items().IsItemUnread(item);
    });
    Items().CollectItem(kPlain);
    Messenger::RemoveListener(EventNames::MSG_ITEM_COLLECTED, id);
    // A listener of the collected event still sees the item as read; the unread mark is set after
    // the broadcast returns.
    EXPECT_FALSE(unreadDuringEvent);
    EXPECT_TRUE(Items().IsItemUnread(kPlain));
    EXPECT_EQ(Items().GetItemState(kPlain), ItemAndTermState::COLLECTED);
    // The stray 99 shows that the list is emptied before it is filled, not appended to.
    std::vector<int> collected{99};
    Items().GetCollectedItemList(collected);
    EXPECT_EQ(collected, std::vector<int>{kPlain});

    Items().ReadItem(kPlain);
    Items().ReadItem(kPlain);
    EXPECT_FALSE(Items().IsItemUnread(kPlain));
    // Reading an item that is already read still sends the event, so listeners must accept
    // repeats.
    EXPECT_EQ(spy->Count("MSG_PLAYER_READ_ITEM 10001"), 2);
}

TEST_F(ItemStateManagerTest, TermsStopAtScanned) {
    Start();
    Items().UnlockTerm(kTerm);
    Items().ScanTerm(kTerm);
    EXPECT_EQ(Items().GetTermState(kTerm), ItemAndTermState::SCANNED);
    EXPECT_EQ(spy->Events(),
              (std::vector<std::string>{"MSG_TERM_UNLOCKED 30001", "MSG_TERM_SCANNED 30001"}));
    log->Clear();
    // There is no further state for a term, so a second scan is refused like any other change from
    // the wrong state.
    Items().ScanTerm(kTerm);
    EXPECT_TRUE(log->Contains("ITEM: Scan Term 30001 failed. Its state is SCANNED"));
}

TEST_F(ItemStateManagerTest, UnknownItemDataIsNullAndLoggedRatherThanACrash) {
    Start();
    EXPECT_EQ(Items().GetItemData(kPlain)->title, "旧档案袋");
    EXPECT_EQ(Items().GetItemData(12345), nullptr);
    EXPECT_TRUE(log->Contains("ITEM: Item 12345 does not exist"));
    // Callers of the data lookup must expect null; these two queries answer false for an unknown
    // id.
    EXPECT_FALSE(Items().IsItemDirContainsNewDs(12345));
    EXPECT_FALSE(Gm().CanItemTriggerNewDs(12345));
}

TEST_F(ItemStateManagerTest, UnreadMarksOfFoldersAndTypes) {
    Start();
    Gm().State().Item.UnreadItemHs.Add(kInFolder);
    // One unread item marks itself, the folder it lies in and its type. The same query takes an
    // item id or a type: 10003 counts under ITEM_CHARACTER, and ITEM_EVENT has nothing unread.
    EXPECT_TRUE(Items().IsItemDicUnread(kFolder));
    EXPECT_TRUE(Items().IsItemDicUnread(kInFolder));
    EXPECT_FALSE(Items().IsItemDicUnread(kPlain));
    EXPECT_TRUE(Items().IsItemDicUnread(ItemType::ITEM_CHARACTER));
    EXPECT_FALSE(Items().IsItemDicUnread(ItemType::ITEM_EVENT));
}

TEST_F(ItemStateManagerTest, HiddenItemsOfAnArticleSkipFoldersAndTheFoundOnes) {
    Start();
    SetState(kPlain, ItemAndTermState::SCANNED);
    SetState(kFolder, ItemAndTermState::UNLOCKED);
    SetState(kInFolder, ItemAndTermState::COLLECTED);
    SetState(kEvidence, ItemAndTermState::UNLOCKED);
    // Of the four items, the folder is skipped although it is unlocked, and the collected one
    // counts as found, which leaves kPlain and kEvidence.
    EXPECT_EQ(Gm().GetHideItemCountByChapterId(kArticle), 2);  // scanned + unlocked
    EXPECT_EQ(Gm().GetHideItemIdByChapterId(kArticle), kEvidence);
    SetState(kEvidence, ItemAndTermState::SCANNED);
    // The id query looks for an UNLOCKED item only, while the count above includes a scanned one.
    // With both remaining items scanned it has none to give and returns 0.
    EXPECT_EQ(Gm().GetHideItemIdByChapterId(kArticle), 0);
    EXPECT_EQ(Gm().GetHideItemCountByChapterId(9999), 0);
}

TEST_F(ItemStateManagerTest, StateOfAnItemTriggeredSheet) {
    DsBaseInfo gated = Info(Ds(2, 3, DSType::DS_BRANCH), DSTriggerType::TRI_ITEM);
    // Gives this sheet a second condition besides its item: the article, which is never finished
    // in this test.
    gated.unlockchapterid = kArticle;
    AddLinearSheet(gated, {"还要读完文章"});
    setup.Index->DsIdItemIdDic.Set(gated.dsid, kEvidence);
    AddLinearSheet(Info(Ds(3, 3), DSTriggerType::TRI_PLAYER), {"玩家发起"});
    Start();
    // NONE covers both a sheet that is not started by an item and a sheet the index does not know.
    EXPECT_EQ(Gm().GetItemDsState(Ds(3, 3)), ItemDsState::NONE);
    EXPECT_EQ(Gm().GetItemDsState(Ds(9, 3)), ItemDsState::NONE);
    EXPECT_EQ(Gm().GetItemDsState(kItemDs), ItemDsState::WAIT);
    EXPECT_FALSE(Gm().CanItemTriggerNewDs(kEvidence));

    SetState(kEvidence, ItemAndTermState::COLLECTED);
    EXPECT_EQ(Gm().GetItemDsState(kItemDs), ItemDsState::CAN_TRIGGER);
    // Collecting the item is not enough here, since the article is still unfinished.
    EXPECT_EQ(Gm().GetItemDsState(gated.dsid), ItemDsState::WAIT);
    EXPECT_TRUE(Gm().CanItemTriggerNewDs(kEvidence));
    EXPECT_TRUE(Items().IsItemDirContainsNewDs(ItemType::ITEM_EVENT));
    EXPECT_FALSE(Items().IsItemDirContainsNewDs(kEvidence));  // not a folder

    ASSERT_TRUE(Gm().TryToStartOneDs(Ds(3, 3), false));  // the character is now busy
    // Both sheets belong to character 3, so the item sheet falls back from CAN_TRIGGER to WAIT
    // while the other one runs. Completing that one frees the character for the start below.
    EXPECT_EQ(Gm().GetItemDsState(kItemDs), ItemDsState::WAIT);
    Gm().ChatMgr->CompleteDs(Ds(3, 3));

    ASSERT_TRUE(Gm().TryToStartOneDs(kItemDs, false));
    // TRIGGERED holds from the start of the sheet on, not only after its end.
    EXPECT_EQ(Gm().GetItemDsState(kItemDs), ItemDsState::TRIGGERED);
}

}  // namespace
}  // namespace fog::test
