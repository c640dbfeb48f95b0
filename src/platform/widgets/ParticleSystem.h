#pragma once

#include <random>
#include <string>
#include <vector>

#include "platform/widgets/Graphic.h"

namespace fog {

// A simple 2D particle effect drawn in its node's local space: particles leave the pivot at a
// speed and angle within ranges, fall with gravity, and shrink and fade over their lifetime.
// Play starts emitting (a burst, then a rate for the duration); Stop ends emitting and lets the
// live particles finish; Clear removes them. Its random numbers are its own, seeded, so
// reference pictures stay stable. Runs on the scaled frame clock.
class ParticleSystem : public Graphic {
public:
    struct Settings {
        std::string sprite;  // empty: square particles of the colour
        float rate = 0;      // particles per second while emitting
        int burst = 20;      // particles emitted at once by Play
        float duration = 1;  // seconds of emission; 0 or less: only the burst
        bool looping = false;
        float lifetime = 1;
        float speedMin = 100, speedMax = 300;  // canvas units per second
        float angleMin = 0, angleMax = 360;    // degrees, 0 = right, counter-clockwise
        float gravity = 0;                     // canvas units per second², downwards
        float startSize = 20, endSize = 0;
        Color startColor = Color::White();
        Color endColor = {1, 1, 1, 0};
        int maxParticles = 200;
        bool playOnEnable = false;
        std::uint32_t seed = 1;
    };

    Settings& GetSettings() { return m_settings; }
    void SetSettings(const Settings& s);

    void Play();
    void Stop();
    void Clear();
    void Emit(int count);
    bool IsEmitting() const { return m_emitting; }
    // Emitting or with live particles.
    bool IsAlive() const { return m_emitting || !m_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(m_particles.size()); }

    bool HitTest(Vector2) const override { return false; }
    void Draw(DrawContext& ctx) override;
    void Update() override;
    void OnEnable() override;

private:
    struct Particle {
        Vector2 pos, velocity;
        float age = 0;
    };
    float Range(float a, float b);

    Settings m_settings;
    std::vector<Particle> m_particles;
    std::minstd_rand m_rng{1};
    bool m_emitting = false;
    float m_elapsed = 0;
    float m_emitDebt = 0;
};

}  // namespace fog
