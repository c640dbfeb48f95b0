/*
 * Decides when dialog sheets start and when timed ones end. Ids wait in InStackAIDSIdList until
 * CheckNewAIDSEvent finds their conditions met and AddAIDsEvent turns them into timed entries;
 * UpdateAIDsEvent then starts or postpones those through TryStart, where GameplayManager has the
 * last word. Messenger broadcasts drive the re-checks, GameplayManager::Update the timed work. The
 * lists are part of the game state and can grow while a sheet is started or ended, so the loops
 * doing that go by index from the end. Init has to come after the character, chat, item and story
 * managers are ready.
 */
#include "rules/GameEventManager.h"

#include <algorithm>

#include "content/DialogSheetData.h"
#include "core/CommonDefine.h"
#include "core/DebugLogDefine.h"
#include "core/EventNames.h"
#include "platform/base/Logger.h"
#include "platform/base/Random.h"
#include "platform/base/WallClock.h"
#include "rules/CharacterStateManager.h"
#include "rules/ChatStateManager.h"
#include "rules/GameplayManager.h"
#include "rules/ItemStateManager.h"
#include "rules/Pace.h"
#include "rules/ScreenSeams.h"
#include "rules/StoryStateManager.h"

namespace fog {

namespace {

GameplayManager& Gm() {
    return *GameplayManager::Instance();
}

bool IsResurrection(int dsid) {
    return dsid == Gm().GameplayConfig.ResurrectionDsId();
}

// Sheets whose start unlocks their character. They may be scheduled while that character is still
// locked, because GameplayManager::TryToStartOneDs does the unlocking.
bool InUnlockList(int dsid) {
    const auto& list = Gm().GameplayConfig.CharacterUnlockDsList();
    return std::find(list.begin(), list.end(), dsid) != list.end();
}

}  // namespace

GameEventManager::~GameEventManager() {
    for (const auto& [name, id] : m_listeners)
        Messenger::RemoveListener(name, id);
}

// The first re-check is made here because the conditions may already hold in a loaded game, with
// no broadcast to announce it.
void GameEventManager::Init(GameEventState& state) {
    m_state = &state;
    CheckNewAIDSEvent();
    RegisterListeners();
}

void GameEventManager::RegisterListeners() {
    auto recheck = [this](int) { CheckNewAIDSEvent(); };
    m_listeners.emplace_back(EventNames::MSG_DS_START,
                             Messenger::AddListener(EventNames::MSG_DS_START, [this](int dsid) {
                                 // The started sheet leaves both pools at once;
                                 // GameplayManager::GetItemDsState relies on that to tell a played
                                 // sheet from a waiting one.
                                 m_state->WaitToTriggerItemDsHs.Remove(dsid);
                                 m_state->WaitToTriggerPlayerDsHs.Remove(dsid);
                                 CheckNewAIDSEvent();
                             }));
    for (const char* name :
         {EventNames::MSG_DS_END, EventNames::MSG_CHARACTER_UNLOCKED,
          EventNames::MSG_ITEM_COLLECTED, EventNames::MSG_STORY_ARTICLE_UNLOCKED,
          EventNames::MSG_STORY_ARTICLE_FINISHED, EventNames::MSG_CHARACTER_AFFABILITY_CHANGED}) {
        m_listeners.emplace_back(name, Messenger::AddListener(name, recheck));
    }
    m_listeners.emplace_back(
        EventNames::MSG_SHAKE_EVENT,
        Messenger::AddListener(EventNames::MSG_SHAKE_EVENT, [this](bool b) { OnShake(b); }));
}

// Runs the update straight away instead of waiting for the next frame. The flag is cleared there
// once a shake sheet has been tried, started or not.
void GameEventManager::OnShake(bool shaken) {
    m_shakeFlag = shaken;
    UpdateAIDsEvent();
}

// An id of 0 leaves that end open. With beginchapterid 3 and endchapterid 5 the condition holds
// once article 3 is finished, and stops holding as soon as article 5 is being read.
bool GameEventManager::StoryConditionHolds(const DsBaseInfo& info) const {
    const StoryStateManager& story = *Gm().StoryMgr;
    if (info.beginchapterid != 0 &&
        story.GetArticleReadState(info.beginchapterid) != ArticleReadState::FINISHED) {
        return false;
    }
    if (info.endchapterid != 0) {
        const ArticleReadState end = story.GetArticleReadState(info.endchapterid);
        if (end == ArticleReadState::READING || end == ArticleReadState::FINISHED)
            return false;
    }
    return true;
}

// A clue that is unlocked but not yet collected neither enables nor disables the sheet. When both
// clues are collected, the disabling one wins.
bool GameEventManager::ItemConditionHolds(const DsBaseInfo& info) const {
    const ItemStateManager& items = *Gm().ItemMgr;
    if (info.enabledbyitemid != 0 &&
        items.GetItemState(info.enabledbyitemid) != ItemAndTermState::COLLECTED) {
        return false;
    }
    if (info.disabledbyitemid != 0 &&
        items.GetItemState(info.disabledbyitemid) == ItemAndTermState::COLLECTED) {
        return false;
    }
    return true;
}

bool GameEventManager::DsConditionHolds(const DsBaseInfo& info) const {
    const ChatStateManager& chat = *Gm().ChatMgr;
    if (info.enabledbydsid != 0 && !chat.IsDsTriggerd(info.enabledbydsid))
        return false;
    if (info.disabledbydsid != 0 && chat.IsDsTriggerd(info.disabledbydsid))
        return false;
    return true;
}

bool GameEventManager::ConditionsHold(const DsBaseInfo& info) const {
    return StoryConditionHolds(info) && ItemConditionHolds(info) && DsConditionHolds(info);
}

// Adds the character's own state to the conditions. Reaching the threshold is enough: with
// affinitythreshold 20, an affability of 20 passes and 19 does not. Once a sheet is scheduled, its
// start no longer depends on the story, clue or affability conditions.
bool GameEventManager::CanBeScheduled(const DsBaseInfo& info) const {
    const CharacterStateManager& characters = *Gm().CharacterMgr;
    const int characterId = DialogSheetData::GetCharacterIDFrom(info.dsid);
    if (!characters.IsCharacterUnlocked(characterId) && !InUnlockList(info.dsid))
        return false;
    if (!characters.IsCharacterAlive(characterId) && !IsResurrection(info.dsid))
        return false;
    if (!ConditionsHold(info))
        return false;
    return characters.GetCharacterAffability(characterId) >= info.affinitythreshold;
}

// True tells CheckNewAIDSEvent to drop the id from the stack. No entry of the same sheet is looked
// for here, so that removal is what keeps a sheet from being scheduled again.
bool GameEventManager::AddAIDsEvent(int dsid) {
    if (dsid == CommonDefine::INVALID_DS_ID)
        return false;
    const DsBaseInfo* info = Gm().GameDataMgr.GetDsBaseInfo(dsid);
    if (info == nullptr)
        return false;
    const DateTime now = WallClock::Now();
    DateTime trigger;
    if (info->begintime == -1 || info->entime == -1) {
        trigger = now.AddSeconds(Pace::CharacterWait(info->aidelay));
    } else if (Pace::WindowsOpenAtOnce()) {
        // One second back, because UpdateAIDsEvent wants a time strictly before now.
        trigger = now.AddSeconds(-1);
    } else {
        // Draws a time inside the window. For 9 to 12 at 14:00, 14 > 12 moves the date to
        // tomorrow; a draw of 10, 30 and 15 gives 10 * 3600 + 30 * 60 + 15 = 37815 seconds after
        // midnight, which is 10:30:15. At 11:00 the date stays today and the same draw is already
        // past, so the sheet is due at the next update.
        DateTime date = now.Date();
        if (now.Hour() > info->entime)
            date = date.AddDays(1);
        // A window that does not open (end not after begin) is read as its first hour.
        const int hour = info->entime > info->begintime
                             ? Random::Range(info->begintime, info->entime - 1)
                             : info->begintime;
        const int minute = Random::Range(0, 59);
        const int second = Random::Range(0, 59);
        trigger = date.AddSeconds(hour * 3600.0 + minute * 60.0 + second);
    }
    AIDsEvent event;
    event.dsid = dsid;
    event.edittag = info->edittag;
    event.triggerTime = SerializebleDateTime(trigger);
    m_state->WaitToTriggerAIDsEventList.list.push_back(event);
    return true;
}

// Goes through the stack from the end, so erasing an id does not shift those still to be visited.
// Ids whose conditions fail, or that have no index entry, stay for a later re-check.
void GameEventManager::CheckNewAIDSEvent() {
    if (m_state == nullptr)
        return;
    auto& stack = m_state->InStackAIDSIdList;
    for (std::size_t i = stack.size(); i-- > 0;) {
        const int dsid = stack[i];
        const DsBaseInfo* info = Gm().GameDataMgr.GetDsBaseInfo(dsid);
        if (info == nullptr || !CanBeScheduled(*info))
            continue;
        if (AddAIDsEvent(dsid))
            stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void GameEventManager::CheckFinishedDsData() {
    if (m_state == nullptr)
        return;
    const ChatStateManager& chat = *Gm().ChatMgr;
    // A sheet leaves its pool or the schedule when it starts, but the save made on that start
    // still holds it there (the game was closed before the next save). Left in the item pool
    // it would read as waiting rather than played on the think table, and left scheduled it
    // would be put off for ever and keep the contact's waiting or shake mark.
    for (IntHashSet* pool : {&m_state->WaitToTriggerPlayerDsHs, &m_state->WaitToTriggerItemDsHs}) {
        // The id is noted and removed after the walk, so the set is not changed while it is
        // iterated. Of several played sheets the last one met goes now, the others in later calls.
        int last = CommonDefine::INVALID_DS_ID;
        bool found = false;
        for (int dsid : *pool) {
            if (chat.IsDsTriggerd(dsid)) {
                last = dsid;
                found = true;
            }
        }
        if (found)
            pool->Remove(last);
    }
    auto& events = m_state->WaitToTriggerAIDsEventList.list;
    for (std::size_t i = events.size(); i-- > 0;) {
        if (chat.IsDsTriggerd(events[i].dsid)) {
            const int dsid = events[i].dsid;
            events.erase(events.begin() + static_cast<std::ptrdiff_t>(i));
            Logger::InfoTag(DebugLogDefine::DSEVENT,
                            "AI DS Event Id:{0} is dropped: its sheet has been played", dsid);
            break;
        }
    }
}

bool GameEventManager::TryStart(int dsid) {
    // The screen test comes first: while a chat or think window is open nothing is attempted.
    return ScreenSeams::CanStartNewChatInCurView() && Gm().TryToStartOneDs(dsid, false);
}

void GameEventManager::UpdateAIDsEvent() {
    if (m_state == nullptr)
        return;
    auto& events = m_state->WaitToTriggerAIDsEventList.list;
    const DateTime now = WallClock::Now();
    const double waitSeconds =
        Pace::BlockedWait(Gm().GameplayConfig.WaitSecondsWhenAIDsTriggerIsBlocked());
    // A start appends re-checked events to the list; work by index, never by reference.
    auto postpone = [&](std::size_t i) {
        // Counted from now, not from the missed time: with a wait of 300 seconds, a sheet blocked
        // at 10:00 is tried again just after 10:05, however long it was overdue.
        const DateTime when = now.AddSeconds(waitSeconds);
        events[i].triggerTime = SerializebleDateTime(when);
        Logger::InfoTag(DebugLogDefine::DSEVENT, "AI DS Event Id:{0} will be triggered in {1}",
                        events[i].dsid, when);
    };
    auto startOrPostpone = [&](std::size_t i) {
        const int dsid = events[i].dsid;
        if (TryStart(dsid)) {
            // The start has run the listeners, which may have changed the list, so the entry is
            // erased only if it is still at this index.
            if (i < events.size() && events[i].dsid == dsid)
                events.erase(events.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            postpone(i);
        }
    };

    // FIRST_SHAKE_DS goes ahead of the other shake sheets and of whatever is due. The pass ends
    // after it, so due sheets wait for the next update.
    if (m_shakeFlag) {
        const auto first = std::find_if(events.begin(), events.end(), [](const AIDsEvent& e) {
            return e.dsid == FIRST_SHAKE_DS;
        });
        if (first != events.end()) {
            startOrPostpone(static_cast<std::size_t>(first - events.begin()));
            m_shakeFlag = false;
            IsCanShake = false;
            return;
        }
    }

    // Entries appended by a start lie above the index and wait for the next call. If two sheets of
    // one character are due, the later entry is tried first; once it is in progress,
    // IsDSCanbeTriggered refuses the earlier one, which is postponed.
    for (std::size_t i = events.size(); i-- > 0;) {
        if (i >= events.size())
            continue;
        if (events[i].edittag != TAG_SHAKE) {
            if (events[i].triggerTime.Time < now)
                startOrPostpone(i);
        } else if (m_shakeFlag) {
            // The trigger time plays no part for a shake sheet. Clearing the flag afterwards
            // limits one shake to one sheet.
            startOrPostpone(i);
            m_shakeFlag = false;
            IsCanShake = false;
        }
    }
}

// Needs Init to have run. The end is kept as a clock time, not a countdown: 600 seconds set at
// 20:00 end the sheet at the first update after 20:10, even if the game was closed in between.
void GameEventManager::AddDsTimeoutEvent(int dsid, int secs) {
    const DateTime when = WallClock::Now().AddSeconds(secs);
    DsTimeoutEvent event;
    event.dsid = dsid;
    event.timeoutTime = SerializebleDateTime(when);
    m_state->DsTimeoutDsEventList.list.push_back(event);
    Logger::InfoTag(DebugLogDefine::DSEVENT, "Ds {0} will timeout in {1}", dsid, when);
}

void GameEventManager::UpdateDsTimeoutEvent() {
    if (m_state == nullptr)
        return;
    auto& events = m_state->DsTimeoutDsEventList.list;
    const DateTime now = WallClock::Now();
    for (std::size_t i = events.size(); i-- > 0;) {
        if (i >= events.size() || !(events[i].timeoutTime.Time < now))
            continue;
        const int dsid = events[i].dsid;
        Logger::InfoTag(DebugLogDefine::DSEVENT, "Ds {0} is completed by event", dsid);
        Gm().ChatMgr->CompleteDs(dsid);
        // Ending the sheet may have added time-outs at the end; the index still holds.
        if (i < events.size() && events[i].dsid == dsid)
            events.erase(events.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// The conditions and the hour are tested afresh on each call. Whether the character is unlocked is
// left to TryToStartOneDs.
void GameEventManager::GetAvailablePlayerDsList(int characterId,
                                                std::vector<int>& dsContainer) const {
    dsContainer.clear();
    if (m_state == nullptr)
        return;
    const CharacterStateManager& characters = *Gm().CharacterMgr;
    const int hour = WallClock::Now().Hour();
    for (int dsid : m_state->WaitToTriggerPlayerDsHs) {
        if (DialogSheetData::GetCharacterIDFrom(dsid) != characterId)
            continue;
        const DsBaseInfo* info = Gm().GameDataMgr.GetDsBaseInfo(dsid);
        if (info == nullptr)
            continue;
        if (!characters.IsCharacterAlive(characterId) && !IsResurrection(dsid))
            continue;
        if (!ConditionsHold(*info))
            continue;
        const bool noWindow =
            info->begintime == -1 || info->entime == -1 || Pace::WindowsOpenAtOnce();
        // Whole hours are compared and both ends count, so a window of 9 to 12 is open from 9:00
        // to 12:59.
        if (!noWindow && (hour < info->begintime || hour > info->entime))
            continue;
        dsContainer.push_back(dsid);
    }
}

bool GameEventManager::GetHaveAIWaitDs(int characterId) const {
    if (m_state == nullptr || characterId == SHAKE_CHARACTER_ID)
        return false;
    for (const AIDsEvent& e : m_state->WaitToTriggerAIDsEventList.list) {
        if (DialogSheetData::GetCharacterIDFrom(e.dsid) == characterId &&
            e.edittag == TAG_WAIT_MARK)
            return true;
    }
    return false;
}

// The story span of an entry may have closed since it was scheduled, so it is tested again.
// FIRST_SHAKE_DS counts without that test.
void GameEventManager::GetHaveAIShakeDs() {
    if (m_state == nullptr)
        return;
    for (const AIDsEvent& e : m_state->WaitToTriggerAIDsEventList.list) {
        if (e.dsid == CommonDefine::INVALID_DS_ID ||
            DialogSheetData::GetCharacterIDFrom(e.dsid) != SHAKE_CHARACTER_ID ||
            e.edittag != TAG_SHAKE) {
            continue;
        }
        const DsBaseInfo* info = Gm().GameDataMgr.GetDsBaseInfo(e.dsid);
        if (e.dsid == FIRST_SHAKE_DS || (info != nullptr && StoryConditionHolds(*info)))
            IsCanShake = true;
    }
}

// Moves trigger times forward, never back. A sheet with a window becomes due at once; for the
// others the remaining seconds go through Pace::CharacterWait. If 600 seconds remain and that
// gives 60, the sheet moves to now + 60; if it gave 600, the entry would stay as it is.
void GameEventManager::CatchUpWithPace() {
    if (m_state == nullptr || Pace::Get() == PaceMode::Real)
        return;
    const DateTime now = WallClock::Now();
    for (AIDsEvent& e : m_state->WaitToTriggerAIDsEventList.list) {
        if (e.edittag == TAG_SHAKE || !(now < e.triggerTime.Time))
            continue;
        const DsBaseInfo* info = Gm().GameDataMgr.GetDsBaseInfo(e.dsid);
        const bool window = info && info->begintime != -1 && info->entime != -1;
        const DateTime latest =
            window ? now.AddSeconds(-1)
                   : now.AddSeconds(Pace::CharacterWait(e.triggerTime.Time.SecondsSince(now)));
        if (latest < e.triggerTime.Time)
            e.triggerTime = SerializebleDateTime(latest);
    }
}

bool GameEventManager::WaitToTriggerItemDsHsContainsDs(int dsid) const {
    return m_state != nullptr && m_state->WaitToTriggerItemDsHs.Contains(dsid);
}

}  // namespace fog
