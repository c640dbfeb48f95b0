#pragma once

#include <unordered_set>

#include "content/GuideData.h"
#include "platform/base/Messenger.h"
#include "platform/base/Timers.h"

namespace fog {

// Guide progress: shows each tutorial step once through the guide window, records it as done
// when the window closes, and runs the requester's callback and the chained next step.
class GuideDataManager {
public:
    GuideDataManager() = default;
    // Removes its listeners and cancels the chained steps it is still waiting for.
    ~GuideDataManager();
    GuideDataManager(const GuideDataManager&) = delete;
    GuideDataManager& operator=(const GuideDataManager&) = delete;

    // Keeps the guide data (not owned) and listens for MSG_SHOW_GUIDE, MSG_SHOW_GUIDE_POSITION
    // and MSG_HIDE_GUIDE.
    void Init(AllGuideData& states);

    // nullptr when no step has that id.
    const GuideDataListItem* GetGuideDataById(int guideId) const;
    // The step is in the done list.
    bool IsIndexIdGuided(int id) const;
    // The step most recently requested; nullptr before the first request.
    const GuideDataListItem* CurGuideData() const { return m_hasCur ? &m_curGuideData : nullptr; }

private:
    void OnShowGuide(int guideId, const Action& callback, const Action& nextGuide);
    void OnShowGuidePosition(int guideId, const Vector3& worldPos);
    void OnHideGuide();
    bool SetCurrent(int guideId);

    AllGuideData* m_allGuideData = nullptr;
    GuideDataListItem m_curGuideData;
    bool m_hasCur = false;
    Action m_callback;
    Action m_nextGuide;
    std::unordered_set<Timers::TimerId> m_pendingTimers;
    Messenger::ListenerId m_showListener = Messenger::kRefused;
    Messenger::ListenerId m_showPositionListener = Messenger::kRefused;
    Messenger::ListenerId m_hideListener = Messenger::kRefused;
};

}  // namespace fog
