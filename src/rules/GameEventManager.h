#pragma once

#include <vector>

#include "content/DsBaseInfo.h"
#include "platform/base/Messenger.h"
#include "state/GameEventState.h"

namespace fog {

// The event scheduler: moves character-initiated sheets into the schedule once their story,
// clue, sheet and affability conditions hold, starts them when due and the screen allows it
// (postponing them otherwise), starts shake sheets on a shake, and ends sheets whose time-out
// has passed. All times are local wall-clock times (WallClock::Now).
class GameEventManager {
public:
    static constexpr int TAG_SHAKE = 5;      // started only by a shake
    static constexpr int TAG_WAIT_MARK = 7;  // the contact shows the waiting mark
    static constexpr int FIRST_SHAKE_DS = 133633;
    static constexpr int SHAKE_CHARACTER_ID = 10;

    GameEventManager() = default;
    ~GameEventManager();
    GameEventManager(const GameEventManager&) = delete;
    GameEventManager& operator=(const GameEventManager&) = delete;

    // Takes the sub-record (not owned), runs the re-check, then registers the listeners.
    void Init(GameEventState& state);

    // Schedules every waiting character-initiated sheet whose conditions now hold.
    void CheckNewAIDSEvent();
    // Per frame: drops at most one finished sheet from the player-started pool, one from the
    // item-triggered pool and one from the schedule.
    void CheckFinishedDsData();
    // Per frame (and on a shake): starts or postpones due scheduled sheets.
    void UpdateAIDsEvent();
    // Per frame: ends the sheets whose time-out has passed.
    void UpdateDsTimeoutEvent();
    void AddDsTimeoutEvent(int dsid, int secs);

    // Empties the container, then fills it with the character's player-started sheets that
    // may start now.
    void GetAvailablePlayerDsList(int characterId, std::vector<int>& dsContainer) const;
    // A scheduled sheet of that character with the waiting tag exists (never for character 10).
    bool GetHaveAIWaitDs(int characterId) const;
    // Sets IsCanShake when a shake sheet waits; never clears it.
    void GetHaveAIShakeDs();
    bool WaitToTriggerItemDsHsContainsDs(int dsid) const;
    // A faster pace chosen during play also shortens the waits of the sheets already
    // scheduled (shake sheets wait for their shake whatever the pace).
    void CatchUpWithPace();

    const GameEventState& State() const { return *m_state; }

    // A shake sheet is waiting: the shake detector listens and the contact shows the mark.
    bool IsCanShake = false;

private:
    bool CanBeScheduled(const DsBaseInfo& info) const;
    bool ConditionsHold(const DsBaseInfo& info) const;
    bool StoryConditionHolds(const DsBaseInfo& info) const;
    bool ItemConditionHolds(const DsBaseInfo& info) const;
    bool DsConditionHolds(const DsBaseInfo& info) const;
    bool AddAIDsEvent(int dsid);
    // Starts the sheet when the screen and the rules allow it; true when started.
    bool TryStart(int dsid);
    void RegisterListeners();
    void OnShake(bool shaken);

    GameEventState* m_state = nullptr;
    bool m_shakeFlag = false;
    std::vector<std::pair<const char*, Messenger::ListenerId>> m_listeners;
};

}  // namespace fog
