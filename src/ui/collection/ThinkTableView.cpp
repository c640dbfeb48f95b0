/*
 * Thinking about an item opens this table with a list of dialog sheets, which Show reduces to one
 * sheet per character and hands to that character's bubble. A press on a bubble comes back through
 * OnThinkBubbleSelected, which records the pick and reveals the chat button; TryToChat then starts
 * that sheet, opens the chat and closes the table. Awake has to bind the nodes before Init builds
 * the bubbles, and Init before Show can fill them. Hide ends an opening by clearing the timers,
 * the sound and the pick.
 */
#include "ui/collection/ThinkTableView.h"

#include <string>

#include "content/DialogSheetData.h"
#include "core/CommonDefine.h"
#include "core/EventNames.h"
#include "platform/base/Messenger.h"
#include "platform/prefab/ViewBinder.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/ParticleSystem.h"
#include "platform/widgets/Text.h"
#include "rules/GameplayManager.h"
#include "services/AudioManager.h"
#include "services/PlayerSettings.h"
#include "ui/collection/ThinkBubbleView.h"
#include "ui/shell/UGUIHelper.h"
#include "ui/shell/UIRoot.h"

namespace fog {

namespace {

// Which sheet a head stands for when an item names several of one character: a pickable one
// beats one already played, which beats one that only waits; among equals the later decides.
int Rank(ItemDsState state) {
    switch (state) {
        case ItemDsState::CAN_TRIGGER:
            return 2;
        case ItemDsState::TRIGGERED:
            return 1;
        default:
            return 0;
    }
}

}  // namespace

void ThinkTableView::Awake() {
    ViewBinder bind(GetNode());
    m_particle = bind.Field<ParticleSystem>("m_particle");
    m_headTable = bind.FieldNode("m_headTable");
    m_chatBtn = bind.FieldNode("m_chatBtn");
    m_selectTips = bind.FieldNode("m_selectTips");
    m_closeBtn = bind.Field<Button>("m_closeBtn");
    m_subject = bind.Field<Text>("m_subject");
    if (m_chatBtn) {
        if (auto* button = m_chatBtn->GetComponent<Button>())
            button->OnClick().Add([this] { TryToChat(); });
    }
    if (m_closeBtn)
        m_closeBtn->OnClick().Add([this] { Hide(); });
}

void ThinkTableView::OnDestroy() {
    CancelTimers();
}

// Unscaled time keeps these delays the same whatever the game's time scale is. The id is kept so
// that closing, reopening or destroying the table can stop a callback that uses `this`.
void ThinkTableView::After(float seconds, std::function<void()> callback) {
    m_timers.push_back(Timers::After(seconds, std::move(callback), TimeKind::Unscaled));
}

// Ids stay in the list after their timer has fired, so Cancel is also called for timers that are
// already done.
void ThinkTableView::CancelTimers() {
    for (Timers::TimerId id : m_timers)
        Timers::Cancel(id);
    m_timers.clear();
}

// Each slot under the head table is named by its character's id in decimal. A character without a
// slot, or whose template yields no bubble view, gets no entry in m_bubbleDic, and Show later
// passes over it. A second call would add a second set of bubbles.
void ThinkTableView::Init() {
    if (m_headTable) {
        for (int id : CommonDefine::CHARACTER_IDS) {
            Node* slot = m_headTable->Find(std::to_string(id));
            Node* node = slot ? UGUIHelper::AddChild(*slot, kBubbleTemplate) : nullptr;
            auto* bubble = node ? node->GetComponent<ThinkBubbleView>() : nullptr;
            if (bubble == nullptr)
                continue;
            m_bubbleDic[id] = bubble;
            bubble->Init(id, [this](int dsid) { OnThinkBubbleSelected(dsid); });
        }
    }
    Hide();
}

void ThinkTableView::Show(const std::vector<int>& forwarDsid, const std::string& subject) {
    GameplayManager* gm = GameplayManager::Instance();
    CancelTimers();
    // Copied into the member because the guide's pick action reads the list long after this call
    // has returned.
    m_forwarDsid = forwarDsid;
    GetNode().SetActive(true);
    if (m_subject)
        m_subject->SetText(subject.empty() ? std::string() : "「" + subject + "」");
    std::map<int, std::pair<int, int>> chosen;  // character → (rank, sheet)
    for (int dsid : m_forwarDsid) {
        const int rank = gm ? Rank(gm->GetItemDsState(dsid)) : 0;
        // try_emplace leaves an existing entry alone, so the comparison below decides whether to
        // replace it. With sheets of one character ranked 0, 2, 1 in that order, the second
        // replaces the first and the third loses, so the second is shown; with ranks 2, 2 the
        // later one wins.
        auto [it, added] =
            chosen.try_emplace(DialogSheetData::GetCharacterIDFrom(dsid), rank, dsid);
        if (!added && rank >= it->second.first)
            it->second = {rank, dsid};
    }
    for (const auto& [characterId, pick] : chosen) {
        if (ThinkBubbleView* bubble = Bubble(characterId))
            bubble->Show(pick.second);
    }

    // Reduced motion only drops the particles; the sound still plays.
    const bool reduced = PlayerSettings::Instance().Get().reducedMotion;
    if (m_particle && !reduced)
        m_particle->Play();
    m_sd = AudioManager::PlaySound("ThinkEffect");
    m_isShow = true;

    // The tip is for a player who has not picked yet, so the selection is tested when the timer
    // fires and not when it is set.
    After(kTipDelay, [this] {
        if (m_selectTips && m_curSelectedDs == 0)
            m_selectTips->SetActive(true);
    });
    After(kGuideDelay, [this] {
        // The guide receives these actions through a broadcast and may run them later, when
        // cancelling the timers no longer helps. m_alive dies with the component, so a failed lock
        // means `this` must not be touched.
        std::weak_ptr<bool> alive = m_alive;
        Action pick = [this, alive] {
            if (alive.lock() && !m_forwarDsid.empty())
                OnThinkBubbleSelected(m_forwarDsid.front());
        };
        Action next = [this, alive] {
            if (!alive.lock())
                return;
            Action chat = [this, alive] {
                if (alive.lock())
                    TryToChat();
            };
            Messenger::Broadcast(EventNames::MSG_SHOW_GUIDE, kGuideChat, chat, Action{});
        };
        Messenger::Broadcast(EventNames::MSG_SHOW_GUIDE, kGuidePick, pick, next);
    });
}

void ThinkTableView::OnThinkBubbleSelected(int dsid) {
    // A pick can still arrive from a guide action after the table has closed; accepting it would
    // leave a selection behind for the next opening.
    if (!m_isShow)
        return;
    m_curSelectedDs = dsid;
    const int characterId = DialogSheetData::GetCharacterIDFrom(dsid);
    for (const auto& [id, bubble] : m_bubbleDic)
        bubble->SetIsOn(id == characterId);
    if (m_chatBtn)
        m_chatBtn->SetActive(true);
    if (m_selectTips)
        m_selectTips->SetActive(false);
}

void ThinkTableView::TryToChat() {
    if (m_curSelectedDs == 0)
        return;
    GameplayManager* gm = GameplayManager::Instance();
    // If the sheet cannot be started, the table stays open with the pick kept, so the player can
    // press again or choose another head.
    if (gm == nullptr || !gm->TryToStartOneDs(m_curSelectedDs, true))
        return;
    const int characterId = DialogSheetData::GetCharacterIDFrom(m_curSelectedDs);
    if (UIRoot* root = UIRoot::Instance())
        root->ShowChatWindow(characterId);
    Hide();
}

// Init calls this before anything was shown, so every step has to work on a table that never
// opened; an m_sd of 0 means there is no sound to stop.
void ThinkTableView::Hide() {
    CancelTimers();
    for (const auto& [id, bubble] : m_bubbleDic)
        bubble->Hide();
    if (m_sd != 0) {
        Audio::StopSound(m_sd);
        m_sd = 0;
    }
    if (m_particle) {
        m_particle->Stop();
        m_particle->Clear();
    }
    GetNode().SetActive(false);
    if (m_chatBtn)
        m_chatBtn->SetActive(false);
    if (m_selectTips)
        m_selectTips->SetActive(false);
    m_isShow = false;
    // A pick belongs to one opening: a press after the next opening must not start it.
    m_curSelectedDs = 0;
}

ThinkBubbleView* ThinkTableView::Bubble(int characterId) const {
    const auto it = m_bubbleDic.find(characterId);
    return it != m_bubbleDic.end() ? it->second : nullptr;
}

bool ThinkTableView::ChatButtonShown() const {
    return m_chatBtn && m_chatBtn->ActiveSelf();
}

bool ThinkTableView::TipShown() const {
    return m_selectTips && m_selectTips->ActiveSelf();
}

}  // namespace fog
