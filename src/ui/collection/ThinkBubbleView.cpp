/*
 * Presents one character on the think table for a given conversation sheet. Init sets the
 * character and the callback once; Show can then be called for each new sheet and derives the look
 * from GameplayManager's state for it. A tap reports the sheet last shown, not the character.
 * Selection is separate: SetIsOn is called from outside, and Hide clears it.
 */
#include "ui/collection/ThinkBubbleView.h"

#include <string>

#include "content/DialogSheetData.h"
#include "core/CommonDefine.h"
#include "platform/motion/NodeTweens.h"
#include "platform/prefab/ViewBinder.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/ParticleSystem.h"
#include "platform/widgets/Text.h"
#include "rules/GameplayManager.h"
#include "services/PlayerSettings.h"
#include "ui/shell/SpriteIndexHelper.h"
#include "ui/shell/UIRoot.h"

namespace fog {

void ThinkBubbleView::Awake() {
    ViewBinder bind(GetNode());
    m_headImg = bind.Field<Image>("m_headImg");
    m_enableImg = bind.Field<Image>("m_enableImg");
    m_selectEffect = bind.Field<ParticleSystem>("m_selectEffect");
    m_name = bind.Field<Text>("m_name");
    m_selectImg = bind.Field<Image>("m_selectImg");
    m_cg = GetNode().GetComponent<CanvasGroup>();
    m_btn = GetNode().GetComponent<Button>();
    if (m_btn) {
        // The callback and sheet are read at the moment of the tap, so Init and Show may replace
        // them later without binding again.
        m_btn->OnClick().Add([this] {
            if (m_selectCallBack)
                m_selectCallBack(m_itemForwardDsId);
        });
    }
    // Comes after the binding, because Hide also switches off the selection image and effect found
    // above.
    Hide();
}

void ThinkBubbleView::Init(int characterId, std::function<void(int)> selectCb) {
    m_characterId = characterId;
    // Id 0 and ids past the name table leave the template's text in place.
    if (m_name && characterId > 0 &&
        characterId < static_cast<int>(CommonDefine::CHARACTER_NAMES.size())) {
        m_name->SetText(std::string(CommonDefine::CHARACTER_NAMES[characterId]));
    }
    if (m_headImg) {
        const UIRoot* root = UIRoot::Instance();
        // Without a sprite helper the name is built from the id: character 7 gives "icon_7".
        m_headImg->SetSprite(root && root->SprHelper ? root->SprHelper->GetIcon(characterId)
                                                     : "icon_" + std::to_string(characterId));
    }
    m_selectCallBack = std::move(selectCb);
}

bool ThinkBubbleView::Show(int dsid) {
    GetNode().SetActive(true);
    m_itemForwardDsId = dsid;
    if (m_selectEffect)
        m_selectEffect->GetNode().SetActive(false);
    GameplayManager* gm = GameplayManager::Instance();
    const ItemDsState state = gm ? gm->GetItemDsState(dsid) : ItemDsState::NONE;
    // Without a GameplayManager the state is NONE, which also ends here with the head hidden.
    if (state != ItemDsState::CAN_TRIGGER && state != ItemDsState::TRIGGERED) {
        Hide();
        return false;
    }
    // A triggered sheet stays visible but grey and makes Show return false, so false alone does
    // not mean hidden; IsShown tells the two apart.
    const bool pickable = state == ItemDsState::CAN_TRIGGER;
    if (m_btn)
        m_btn->SetInteractable(pickable);
    if (m_enableImg)
        m_enableImg->GetNode().SetActive(pickable);
    if (m_headImg)
        m_headImg->SetColor(pickable ? Color::White() : Color{0.45f, 0.45f, 0.45f, 1});
    if (m_cg) {
        // An earlier fade must be stopped first, or it would go on changing the alpha set below.
        NodeTweens::Kill(GetNode());
        if (PlayerSettings::Instance().Get().reducedMotion) {
            m_cg->SetAlpha(1);
        } else {
            m_cg->SetAlpha(0);
            // Full opacity comes 1.8 seconds after Show: 0.8 of delay and 1.0 of fading, in
            // unscaled time so that a changed game speed does not affect it.
            NodeTweens::Fade(*m_cg, 1, kFadeTime).SetDelay(kFadeDelay).SetUnscaled(true);
        }
    }
    return pickable;
}

void ThinkBubbleView::Hide() {
    NodeTweens::Kill(GetNode());
    GetNode().SetActive(false);
    SetIsOn(false);
}

void ThinkBubbleView::SetIsOn(bool on) {
    m_isOn = on;
    if (m_selectEffect) {
        // Reduced motion drops only the particles; m_isOn and the selection image still mark the
        // choice.
        m_selectEffect->GetNode().SetActive(on && !PlayerSettings::Instance().Get().reducedMotion);
    }
    if (m_selectImg)
        m_selectImg->GetNode().SetActive(on);
}

bool ThinkBubbleView::IsShown() const {
    return GetNode().ActiveSelf();
}

bool ThinkBubbleView::IsPickable() const {
    // Hide does not reset the button, so a hidden head may still be interactable and has to be
    // ruled out by IsShown.
    return IsShown() && m_btn && m_btn->Interactable();
}

}  // namespace fog
