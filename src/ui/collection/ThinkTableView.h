#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/base/Timers.h"
#include "platform/scene/Component.h"

namespace fog {

class Button;
class Node;
class ParticleSystem;
class Text;
class ThinkBubbleView;

// The think table over the notebook: thinking about an item lights up the heads of the
// characters it can be raised with; picking one and pressing the chat button starts that
// conversation and opens its chat. While it is open nothing starts by itself.
class ThinkTableView : public Component {
public:
    static constexpr const char* kBubbleTemplate = "Prefabs/UI/Collection/ThinkBubble";
    static constexpr float kTipDelay = 1.0f;
    static constexpr float kGuideDelay = 1.0f;
    static constexpr int kGuidePick = 12;
    static constexpr int kGuideChat = 13;

    void Awake() override;
    void OnDestroy() override;

    void Init();
    // `subject` names the item being thought about, under the table (empty: none).
    void Show(const std::vector<int>& forwarDsid, const std::string& subject = {});
    void OnThinkBubbleSelected(int dsid);
    void TryToChat();
    void Hide();
    bool IsShow() const { return m_isShow; }

    ThinkBubbleView* Bubble(int characterId) const;
    int SelectedDs() const { return m_curSelectedDs; }
    bool ChatButtonShown() const;
    bool TipShown() const;

private:
    void After(float seconds, std::function<void()> callback);
    void CancelTimers();

    ParticleSystem* m_particle = nullptr;
    Node* m_headTable = nullptr;
    Node* m_chatBtn = nullptr;
    Node* m_selectTips = nullptr;
    Button* m_closeBtn = nullptr;
    Text* m_subject = nullptr;
    std::map<int, ThinkBubbleView*> m_bubbleDic;
    int m_curSelectedDs = 0;
    bool m_isShow = false;
    Audio::SoundId m_sd = 0;
    std::vector<int> m_forwarDsid;
    std::vector<Timers::TimerId> m_timers;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace fog
