/*
 * Drives the button through its states by polling. Update moves a recovering tool to Standby once
 * IsReady holds, and a standing or armed one back to Recover when it no longer does, while SetIsOn
 * switches between Standby and On. These changes go through SetState, which sets the button,
 * image, particles and sound together. m_sd is the handle of the armed sound, with 0 meaning none.
 */
#include "ui/story/StoryThinkTool.h"

#include <cmath>

#include "platform/prefab/ViewBinder.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/ParticleSystem.h"
#include "services/PlayerSettings.h"

namespace fog {

void StoryThinkTool::Awake() {
    m_btn = GetNode().GetComponent<Button>();
    m_img = GetNode().GetComponent<Image>();
    ViewBinder bind(GetNode());
    m_bgBtn = bind.Field<Button>("m_bgBtn");
    // Tools that cannot arm keep a null m_particle, which SetState checks for.
    if (CanArm())
        m_particle = bind.Field<ParticleSystem>("m_particle");
    SetState(State::Recover);
}

void StoryThinkTool::OnDestroy() {
    StopSound();
}

void StoryThinkTool::SetPressable(bool on) {
    if (m_btn)
        m_btn->SetInteractable(on);
    if (m_bgBtn)
        m_bgBtn->SetInteractable(on);
}

void StoryThinkTool::StopSound() {
    if (m_sd != 0) {
        StoryAudio::StopSound(m_sd);
        m_sd = 0;
    }
}

void StoryThinkTool::SetState(State state) {
    // Refused before m_state is written, so the tool stays in its present state.
    if (state == State::On && !CanArm())
        return;
    m_state = state;
    switch (state) {
        case State::On:
            SetPressable(true);
            // An armed tool does not bubble under reduced motion; its sound still tells.
            if (m_particle && !PlayerSettings::Instance().Get().reducedMotion)
                m_particle->Play();
            // Entering On twice would otherwise overwrite the first handle, and that sound could
            // no longer be stopped from here.
            StopSound();
            m_sd = StoryAudio::PlaySound(kArmedSound);
            break;
        case State::Standby:
            SetPressable(true);
            // Update skips small steps, so the last drawn fill may be just short of full.
            if (m_img)
                m_img->SetFillAmount(1.0f);
            if (m_particle)
                m_particle->Stop();
            StopSound();
            break;
        case State::Recover:
            SetPressable(false);
            if (m_particle)
                m_particle->Stop();
            StopSound();
            break;
        case State::None:
            StopSound();
            break;
    }
}

void StoryThinkTool::SetIsOn(bool on) {
    if (m_state == State::Recover)
        return;
    SetState(on ? State::On : State::Standby);
}

void StoryThinkTool::Update() {
    switch (m_state) {
        case State::Recover:
            if (IsReady()) {
                SetState(State::Standby);
            } else if (m_img) {
                // The ring moves a fraction of a pixel a frame; drawing it again only when it
                // has visibly grown keeps a cooling reader from redrawing every frame.
                const float progress = Progress();
                // From a fill of 0.500, progress 0.502 is skipped (0.002 is under 0.0025) and
                // 0.503 is drawn. The absolute difference also catches the drop from full when a
                // new cool-down begins.
                if (std::fabs(progress - m_img->FillAmount()) >= kFillStep || progress < 0.0f)
                    m_img->SetFillAmount(progress);
            }
            break;
        case State::Standby:
        case State::On:
            if (!IsReady())
                SetState(State::Recover);
            break;
        case State::None:
            break;
    }
}

}  // namespace fog
