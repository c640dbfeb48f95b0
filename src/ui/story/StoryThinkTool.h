#pragma once

#include "platform/scene/Component.h"
#include "ui/story/StoryAudio.h"

namespace fog {

class Button;
class Image;
class ParticleSystem;

// One think tool's button: recovering (unpressable, its image filling with the cool-down),
// standing by (pressable, full) or armed (the particles run and "Bubbles-Water" plays). The
// player state decides readiness; the button reads it every frame while it is active. The
// tip think has no armed state, no particles and no sound.
class StoryThinkTool : public Component {
public:
    enum class State { None = 0, Recover = 1, Standby = 2, On = 3 };
    static constexpr const char* kArmedSound = "Bubbles-Water";
    static constexpr float kFillStep = 1.0f / 400.0f;  // about a pixel of the ring

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    virtual void SetState(State state);
    State GetState() const { return m_state; }
    bool IsOn() const { return m_state == State::On; }
    // Ignored while recovering.
    void SetIsOn(bool on);
    void Reset() { SetState(State::Recover); }

    Button* Btn() const { return m_btn; }
    Button* BgBtn() const { return m_bgBtn; }
    Image* Img() const { return m_img; }

protected:
    virtual bool IsReady() const = 0;
    // The elapsed part of the cool-down, 0 → 1.
    virtual float Progress() const = 0;
    virtual bool CanArm() const { return true; }

private:
    void SetPressable(bool on);
    void StopSound();

    ParticleSystem* m_particle = nullptr;
    State m_state = State::Recover;
    Button* m_btn = nullptr;
    Image* m_img = nullptr;
    StoryAudio::SoundHandle m_sd = 0;
    Button* m_bgBtn = nullptr;
};

}  // namespace fog
