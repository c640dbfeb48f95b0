/*
 * Turns guide requests arriving as messages into one current step, shows it in the guide window
 * and, once the window closes, moves the chain on. A show message stores the step, and the hide
 * message then works from that stored step, as it carries no id itself. Closing adds the id to the
 * player's done list, may run the requester's callback, and may start a timer that asks for the
 * following step. Init has to run first, since it supplies the guide data and the listeners.
 */
#include "rules/GuideDataManager.h"

#include <algorithm>
#include <memory>

#include "core/EventNames.h"
#include "rules/GameplayManager.h"
#include "rules/PlayerStateManager.h"
#include "rules/ScreenSeams.h"

namespace fog {

namespace {

// Points at the player manager's own list, so an id appended through it lands there directly. Null
// means that the game manager or its player manager does not exist; no step then counts as done
// and a closing step is not recorded.
std::vector<int>* DoneList() {
    GameplayManager* gm = GameplayManager::Instance();
    return gm != nullptr && gm->PlayerMgr ? &gm->PlayerMgr->GuideDoneIdList() : nullptr;
}

}  // namespace

// The listeners and the timer callbacks capture this object, so both have to be gone before it is.
GuideDataManager::~GuideDataManager() {
    Messenger::RemoveListener(EventNames::MSG_SHOW_GUIDE, m_showListener);
    Messenger::RemoveListener(EventNames::MSG_SHOW_GUIDE_POSITION, m_showPositionListener);
    Messenger::RemoveListener(EventNames::MSG_HIDE_GUIDE, m_hideListener);
    for (Timers::TimerId id : m_pendingTimers)
        Timers::Cancel(id);
}

// The data must outlive this manager, because only its address is kept. Call this once: a second
// call would overwrite the three listener ids the destructor needs.
void GuideDataManager::Init(AllGuideData& states) {
    m_allGuideData = &states;
    m_showListener = Messenger::AddListener(EventNames::MSG_SHOW_GUIDE,
                                            [this](int guideId, Action callback, Action nextGuide) {
                                                OnShowGuide(guideId, callback, nextGuide);
                                            });
    m_showPositionListener = Messenger::AddListener(
        EventNames::MSG_SHOW_GUIDE_POSITION,
        [this](int guideId, Vector3 worldPos) { OnShowGuidePosition(guideId, worldPos); });
    m_hideListener =
        Messenger::AddListener(EventNames::MSG_HIDE_GUIDE, [this]() { OnHideGuide(); });
}

const GuideDataListItem* GuideDataManager::GetGuideDataById(int guideId) const {
    if (m_allGuideData == nullptr)
        return nullptr;
    for (const GuideDataListItem& item : m_allGuideData->GuideDataList) {
        if (item.Id == guideId)
            return &item;
    }
    return nullptr;
}

bool GuideDataManager::IsIndexIdGuided(int id) const {
    const std::vector<int>* done = DoneList();
    return done != nullptr && std::find(done->begin(), done->end(), id) != done->end();
}

// Copies the step, so the current one does not depend on the list afterwards. The result says
// whether there is anything to show.
bool GuideDataManager::SetCurrent(int guideId) {
    const GuideDataListItem* item = GetGuideDataById(guideId);
    if (item == nullptr) {
        // A step the guide data lacks is a content fault: nothing to show, and closing the
        // window records the id that was asked for.
        m_curGuideData = GuideDataListItem{};
        m_curGuideData.Id = guideId;
        m_hasCur = true;
        return false;
    }
    m_curGuideData = *item;
    m_hasCur = true;
    return true;
}

// A step already done returns before anything is stored, leaving the current step and both
// callbacks as they were.
void GuideDataManager::OnShowGuide(int guideId, const Action& callback, const Action& nextGuide) {
    if (IsIndexIdGuided(guideId))
        return;
    m_callback = callback;
    m_nextGuide = nextGuide;
    const bool found = SetCurrent(guideId);
    if (found && !ScreenSeams::IsGuideWinShowing())
        ScreenSeams::ShowGuideWin(m_curGuideData);
}

// Unlike OnShowGuide, this does not consult the done list, and the stored callbacks stay those of
// the last plain request.
void GuideDataManager::OnShowGuidePosition(int guideId, const Vector3& worldPos) {
    const bool found = SetCurrent(guideId);
    if (found && !ScreenSeams::IsGuideWinShowing())
        ScreenSeams::ShowGuideWin(m_curGuideData, worldPos);
}

void GuideDataManager::OnHideGuide() {
    if (!m_hasCur)
        return;
    // The step that closed; a callback may request the next one and replace the current.
    const GuideDataListItem closed = m_curGuideData;
    if (std::vector<int>* done = DoneList())
        done->push_back(closed.Id);
    if (m_callback && closed.IsForced == 1) {
        // Runs a copy, because the callback may request another step and so overwrite m_callback
        // while it is still executing.
        const Action callback = m_callback;
        callback();
    }
    if (closed.NextId == 0 || !m_nextGuide)
        return;
    const GuideDataListItem* next = GetGuideDataById(closed.NextId);
    const double delay = next != nullptr ? next->Delay : 0.0;
    // The next step's callback is the one stored when the delay ends, not the one now.
    auto box = std::make_shared<Timers::TimerId>(0);
    // The delay belongs to the step that follows: if step 1 names step 2 and step 2 has Delay 1.5,
    // the wait is 1.5. The id is known only once After returns, so the shared box passes it to the
    // callback.
    const Timers::TimerId id = Timers::After(
        delay,
        [this, box]() {
            m_pendingTimers.erase(*box);
            if (!m_nextGuide)
                return;
            const Action nextGuide = m_nextGuide;
            nextGuide();
        },
        TimeKind::Unscaled);
    *box = id;
    m_pendingTimers.insert(id);
}

}  // namespace fog
