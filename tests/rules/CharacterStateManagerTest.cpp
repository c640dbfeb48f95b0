/*
 * Checks how the character manager changes affability, unlocking and life, both through direct
 * calls and through sheet events sent over Messenger. Each test prepares state() before Start()
 * where it needs to, then acts through Gm() and compares the records, the log lines and the
 * broadcasts caught by spy. Ids count from 1 while CharacterList counts from 0, so character 5 is
 * element 4.
 */
#include <climits>

#include "core/EventNames.h"
#include "rules/CharacterStateManager.h"
#include "rules/PlayerStateManager.h"
#include "rules/RulesTestSupport.h"

namespace fog::test {
namespace {

using CharacterStateManagerTest = RulesTest;

struct AffabilityCase {
    int start;
    int amount;
    int expected;
    const char* line;  // nullptr: nothing logged and nothing broadcast
};

TEST_F(CharacterStateManagerTest, AffabilityChangesAreUnboundedAndZeroIsNoChange) {
    const AffabilityCase cases[] = {
        {2, -3, -1, "CHARACTER: Character N affability changed: 2 -> -1"},
        {-5, -10, -15, "CHARACTER: Character N affability changed: -5 -> -15"},
        {7, 0, 7, nullptr},
    };
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        // Written straight into the record, and the log and spy are cleared afterwards, so the
        // whole-list comparisons below see what AddAffability alone produced. In the first case 2
        // - 3 gives -1, which is kept and not raised to 0.
        Gm().State().Character.CharacterList[0].Affability = c.start;
        log->Clear();
        spy->Clear();
        Gm().CharacterMgr->AddAffability(1, c.amount);
        EXPECT_EQ(Gm().CharacterMgr->GetCharacterAffability(1), c.expected);
        if (c.line) {
            EXPECT_EQ(log->Lines(), std::vector<std::string>{c.line});
            EXPECT_EQ(spy->Events(),
                      std::vector<std::string>{"MSG_CHARACTER_AFFABILITY_CHANGED 1"});
        } else {
            EXPECT_TRUE(log->Entries().empty());
            EXPECT_TRUE(spy->Events().empty());
        }
    }
}

TEST_F(CharacterStateManagerTest, UnlockOrderFollowsTheOrderOfUnlocking) {
    // Elements 1 and 2 are characters 2 and 3. They are locked before Start() so that the calls
    // below really unlock them and fill the first two places of the order.
    state().Character.CharacterList[1].IsUnlock = false;
    state().Character.CharacterList[2].IsUnlock = false;
    Start();
    Gm().CharacterMgr->UnlockCharacter(3);
    Gm().CharacterMgr->UnlockCharacter(2);
    EXPECT_EQ(Gm().CharacterMgr->GetUnlockOrder(3), 0);
    EXPECT_EQ(Gm().CharacterMgr->GetUnlockOrder(2), 1);
    // An id that is not in the unlock list gets the largest int, so it sorts behind every unlocked
    // one.
    EXPECT_EQ(Gm().CharacterMgr->GetUnlockOrder(4), INT_MAX);
    EXPECT_TRUE(Gm().CharacterMgr->IsCharacterUnlocked(3));
    EXPECT_TRUE(log->Contains("CHARACTER: Character 周可可 is unlocked!"));
    EXPECT_EQ(spy->Only({EventNames::MSG_CHARACTER_UNLOCKED}),
              (std::vector<std::string>{"MSG_CHARACTER_UNLOCKED 3", "MSG_CHARACTER_UNLOCKED 2"}));
}

struct StorySheetCase {
    const char* event;
    int dsid;
    int dies;  // 0: nobody
    // How many alive-or-dead broadcasts the event must cause.
    int aliveChanges;
    bool clearsPlayerHead;
};

TEST_F(CharacterStateManagerTest, FixedStorySheetsKillTheirCharacters) {
    const StorySheetCase cases[] = {
        // Sheet 5308673 belongs to character 1 but kills character 5.
        {EventNames::MSG_DS_START, 5308673, 5, 1, false},
        {EventNames::MSG_DS_START, 4588033, 9, 1, false},
        {EventNames::MSG_DS_END, 6947073, 1, 1, false},
        {EventNames::MSG_DS_END, 133633, 0, 0, true},
        // Ending a sheet that kills on its start does nothing.
        {EventNames::MSG_DS_END, 5308673, 0, 0, false},
    };
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dsid);
        // Everyone is brought back to life first, so a death from an earlier case can neither hide
        // nor fake the one expected now.
        for (CharacterState& character : Gm().State().Character.CharacterList)
            character.IsAlive = true;
        Gm().PlayerMgr->SetIsShowPlayerHeadClear(false);
        spy->Clear();
        // The event is sent by hand and no sheet is running, so the outcome rests on the event
        // name and the id alone.
        Messenger::Broadcast(c.event, c.dsid);
        // When dies is 0 no id matches it, and all ten must be alive.
        for (int id = 1; id <= 10; ++id)
            EXPECT_EQ(Gm().CharacterMgr->IsCharacterAlive(id), id != c.dies) << id;
        EXPECT_EQ(spy->Count(EventNames::MSG_CHARACTER_ALIVEORDEAD_CHANGE), c.aliveChanges);
        EXPECT_EQ(Gm().PlayerMgr->IsShowPlayerHeadClear(), c.clearsPlayerHead);
    }
}

TEST_F(CharacterStateManagerTest, ResurrectionRecordsCharacter5WithoutMakingItAlive) {
    state().Character.CharacterList[4].IsAlive = false;
    Start();
    // The event records the id and announces one change, yet the alive flag set to false above
    // stays as it was.
    Messenger::Broadcast(EventNames::MSG_DS_START, ResurrectionDs);
    EXPECT_EQ(Gm().CharacterMgr->ResurrectionCharacterId(), 5);
    EXPECT_FALSE(Gm().CharacterMgr->IsCharacterAlive(5));
    EXPECT_EQ(spy->Count(EventNames::MSG_CHARACTER_ALIVEORDEAD_CHANGE), 1);
}

TEST_F(CharacterStateManagerTest, IdsOutsideTheTableReadAsLockedAndDeadWithoutCrashing) {
    Start();
    CharacterStateManager& characters = *Gm().CharacterMgr;
    // The table holds ids 1 to 10, so 0 and 11 lie just outside it and the other two further off.
    for (int id : {0, 11, -1, 255}) {
        SCOPED_TRACE(id);
        log->Clear();
        EXPECT_FALSE(characters.IsCharacterUnlocked(id));
        EXPECT_FALSE(characters.IsCharacterAlive(id));
        EXPECT_EQ(characters.GetCharacterAffability(id), 0);
        // The whole record reads as null here, so a caller must test it before use, unlike the
        // single-value getters above.
        EXPECT_EQ(characters.GetCharacterState(id), nullptr);
        characters.AddAffability(id, 3);
        characters.UnlockCharacter(id);
        characters.SetCharacterDead(id);
        EXPECT_TRUE(log->Contains("CHARACTER: Character id " + std::to_string(id) + " is invalid"));
    }
    // Checked after all the ids: none of the refused writes left an unlock or a broadcast behind.
    EXPECT_TRUE(Gm().State().Character.UnlockList.empty());
    EXPECT_TRUE(spy->Events().empty());
}

}  // namespace
}  // namespace fog::test
