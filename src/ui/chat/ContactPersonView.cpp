/*
 * Fills and refreshes one contact row, and passes taps on through a stored callback or a
 * broadcast. Awake has to bind the widgets before Init writes the character's name and head into
 * them; a widget the template lacks is simply skipped. After that Show sets the latest line and
 * the order key, SetTalkState sets the marks, and both end in ShowHead so that the head follows
 * the alive flag. The row does not sort itself: it only keeps Priority for its list to read.
 */
#include "ui/chat/ContactPersonView.h"

#include <vector>

#include "core/CommonDefine.h"
#include "core/EventNames.h"
#include "platform/base/Messenger.h"
#include "platform/base/Utf8.h"
#include "platform/prefab/ViewBinder.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Material.h"
#include "platform/widgets/Text.h"
#include "rules/CharacterStateManager.h"
#include "rules/GameEventManager.h"
#include "rules/GameplayManager.h"
#include "services/PlayerSettings.h"
#include "ui/chat/ChatShell.h"

namespace fog {

namespace {

int ResurrectionCharacter() {
    GameplayManager* gm = GameplayManager::Instance();
    return gm && gm->CharacterMgr ? gm->CharacterMgr->ResurrectionCharacterId() : 0;
}

bool CanShake() {
    GameplayManager* gm = GameplayManager::Instance();
    return gm && gm->EventMgr && gm->EventMgr->IsCanShake;
}

// The latest line on one row: a line too long for the row ends with an ellipsis.
std::string FitLine(Text& text, const std::string& line) {
    // The widget itself is the ruler: each trial text is written into it and measured, so on
    // return it may hold a trial and the caller must set the result.
    const float width = text.GetNode().Rect().Width();
    text.SetText(line);
    // A row without a width gives nothing to measure against, so its line is returned uncut.
    if (width <= 0 || text.PreferredWidth() <= width)
        return line;
    // Holds the byte offset just past each UTF-8 character, so a cut cannot split one: "aé" gives
    // 1 and 3.
    std::vector<std::size_t> ends;
    for (std::size_t pos = 0; pos < line.size();) {
        utf8::Next(line, pos);
        ends.push_back(pos);
    }
    std::size_t lo = 0, hi = ends.size();
    while (lo < hi) {  // the most characters that fit with the ellipsis
        // Rounding up keeps mid at 1 or more, so ends[mid - 1] is valid and lo = mid always
        // advances. With 5 characters of which 3 fit, mid is 3 (fits, lo = 3), then 4 (too wide,
        // hi = 3), and the search stops at 3.
        const std::size_t mid = (lo + hi + 1) / 2;
        text.SetText(line.substr(0, ends[mid - 1]) + "…");
        if (text.PreferredWidth() <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    // When not even one character fits beside it, the ellipsis stands alone.
    return (lo == 0 ? std::string() : line.substr(0, ends[lo - 1])) + "…";
}

}  // namespace

void ContactPersonView::Awake() {
    ViewBinder bind(GetNode());
    m_headImg = bind.Field<Image>("m_headImg");
    m_name = bind.Field<Text>("m_name");
    m_text = bind.Field<Text>("m_text");
    m_redDot = bind.FieldNode("m_redDot");
    m_newTalkImg = bind.FieldNode("m_newTalkImg");
    m_waitTalkImg = bind.FieldNode("m_waitTalkImg");
    m_shakeTalkImg = bind.FieldNode("m_shakeTalkImg");
    m_shakeButton = bind.FieldNode("m_shakeButton");
    if (m_shakeButton) {
        if (auto* shake = m_shakeButton->GetComponent<Button>())
            shake->OnClick().Add([this] { OnClickShakeButton(); });
    }
    if (auto* row = GetNode().GetComponent<Button>())
        row->OnClick().Add([this] { OnClick(); });
    if (m_shakeTalkImg) {
        if (auto* shake = m_shakeTalkImg->GetComponent<Button>())
            shake->OnClick().Add([this] { OnClickShakeImg(); });
    }
}

void ContactPersonView::Init(int characterId, std::function<void(int)> callback) {
    CharacterId = characterId;
    m_clickCallBack = std::move(callback);
    if (m_name)
        m_name->SetText(std::string(CommonDefine::CharacterName(characterId)));
    if (m_headImg)
        m_headImg->SetSprite(ChatShell::Sprite("icon_" + std::to_string(characterId)));
}

void ContactPersonView::Show(const std::string& text, int priority, bool isAlive) {
    GetNode().SetActive(true);
    if (m_text)
        m_text->SetText(FitLine(*m_text, text));
    Priority = priority;
    ShowHead(isAlive);
}

void ContactPersonView::ShowHead(bool isAlive) {
    if (!m_headImg)
        return;
    // The character named by ResurrectionCharacter keeps its colours even while not alive.
    const bool grey = !isAlive && CharacterId != ResurrectionCharacter();
    // The check runs every 2 s; an unchanged head must not cost a redraw.
    const bool isGrey = m_headImg->GetMaterial() && m_headImg->GetMaterial()->IsGrey();
    if (grey != isGrey)
        m_headImg->SetMaterial(grey ? Material::Grey() : nullptr);
    if (m_name)
        m_name->SetAlpha(grey ? 0.55f : 1.0f);
}

void ContactPersonView::SetTalkState(bool newMsg, bool canTalk, bool waitTalk, bool isAlive) {
    // A dead character's message and talk marks are dropped whatever the caller found. The shake
    // mark below is not covered by this: it depends only on the character's id and CanShake.
    if (!isAlive && CharacterId != ResurrectionCharacter()) {
        newMsg = false;
        canTalk = false;
        waitTalk = false;
    }
    if (m_redDot)
        m_redDot->SetActive(newMsg);
    if (m_newTalkImg)
        m_newTalkImg->SetActive(canTalk);
    if (m_waitTalkImg)
        m_waitTalkImg->SetActive(waitTalk);
    const bool shake = CharacterId == kShakeCharacterId && CanShake();
    if (m_shakeTalkImg)
        m_shakeTalkImg->SetActive(shake);
    // The button needs the player's setting as well as a possible shake, while the mark above
    // shows without the setting.
    if (m_shakeButton)
        m_shakeButton->SetActive(shake && PlayerSettings::Instance().Get().shakeButton);
    ShowHead(isAlive);
}

void ContactPersonView::Hide() {
    GetNode().SetActive(false);
}

void ContactPersonView::OnClick() {
    if (m_clickCallBack)
        m_clickCallBack(CharacterId);
}

void ContactPersonView::OnClickShakeButton() {
    // Both conditions are asked again because the button's visibility is only as recent as the
    // last SetTalkState.
    if (CanShake() && PlayerSettings::Instance().Get().shakeButton)
        Messenger::Broadcast(EventNames::MSG_SHAKE_EVENT, true);
}

void ContactPersonView::OnClickShakeImg() {
    if (!CanShake() || !m_shakeTalkImg)
        return;
    // Tapping the mark does not count as a shake; it only asks for the guide, placed at the mark's
    // current world position.
    Messenger::Broadcast(EventNames::MSG_SHOW_GUIDE_POSITION, kShakeGuideId,
                         m_shakeTalkImg->Rect().WorldPosition());
}

}  // namespace fog
