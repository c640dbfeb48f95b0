/*
 * Simulates particles in the node's local units and draws them as sprites or flat squares. Play
 * and Update create particles through Emit, Update then moves and expires them, and Draw derives
 * size and colour from age alone. Emission and particle life are separate: Stop ends emission,
 * while existing particles live out their time.
 */
#include "platform/widgets/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/base/FrameTime.h"
#include "platform/render/SpriteResolver.h"
#include "platform/scene/Invalidation.h"
#include "platform/scene/Node.h"

namespace fog {

void ParticleSystem::SetSettings(const Settings& s) {
    m_settings = s;
    // Reseeding makes the same settings repeat the same random sequence. Living particles stay and
    // follow the new settings.
    m_rng.seed(s.seed);
}

float ParticleSystem::Range(float a, float b) {
    // The distribution needs its lower bound first, so swapped limits are sorted here.
    std::uniform_real_distribution<float> d(std::min(a, b), std::max(a, b) + 1e-6f);
    return d(m_rng);
}

// Restarts the clock and the fractional count but keeps particles that are still alive.
void ParticleSystem::Play() {
    m_emitting = true;
    m_elapsed = 0;
    m_emitDebt = 0;
    Emit(m_settings.burst);
}

void ParticleSystem::Stop() {
    m_emitting = false;
}

void ParticleSystem::Clear() {
    m_particles.clear();
    Invalidation::RedrawNeeded();
}

// Particles beyond maxParticles are dropped, not postponed. Angles are in degrees with 0 to the
// right and 90 up, against gravity.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && static_cast<int>(m_particles.size()) < m_settings.maxParticles;
         ++i) {
        const float angle = Range(m_settings.angleMin, m_settings.angleMax) * 3.14159265f / 180.0f;
        const float speed = Range(m_settings.speedMin, m_settings.speedMax);
        m_particles.push_back({{0, 0}, {std::cos(angle) * speed, std::sin(angle) * speed}, 0});
    }
    Invalidation::RedrawNeeded();
}

void ParticleSystem::OnEnable() {
    Graphic::OnEnable();
    if (m_settings.playOnEnable)
        Play();
}

void ParticleSystem::Update() {
    const float dt = FrameTime::DeltaTime();
    if (dt <= 0 || !IsAlive())
        return;
    if (m_emitting) {
        m_elapsed += dt;
        if (m_settings.rate > 0) {
            // The fraction carries over so that low rates still emit: rate 20 at 0.016 s adds 0.32
            // a frame, reaching 1.28 on the fourth, which emits one and keeps 0.28.
            m_emitDebt += m_settings.rate * dt;
            const int n = static_cast<int>(m_emitDebt);
            m_emitDebt -= n;
            Emit(n);
        }
        if (m_elapsed >= m_settings.duration) {
            if (m_settings.looping) {
                m_elapsed = 0;
                Emit(m_settings.burst);
            } else {
                m_emitting = false;
            }
        }
    }
    for (Particle& p : m_particles) {
        p.age += dt;
        // Velocity changes before position, so this frame's gravity already affects the move.
        // Particles emitted above take part as well.
        p.velocity.y -= m_settings.gravity * dt;
        p.pos = p.pos + p.velocity * dt;
    }
    std::erase_if(m_particles, [this](const Particle& p) { return p.age >= m_settings.lifetime; });
    // Needed even when the last particle has just expired, so that it disappears from the screen.
    Invalidation::RedrawNeeded();
}

void ParticleSystem::Draw(DrawContext& ctx) {
    if (m_particles.empty())
        return;
    const Affine2 m = ctx.LocalToPixel(Rect());
    std::optional<TextureRegion> region;
    if (!m_settings.sprite.empty()) {
        // The sprite is resolved once for all particles, at the start size scaled to pixels: size
        // 10 at scale 2 asks for 20.
        const float px = m_settings.startSize * std::hypot(m.a, m.b);
        region = SpriteResolver::Resolve(ctx.renderer.Sdl(), m_settings.sprite, {px, px});
    }
    const Color base = DrawColor(ctx);
    for (const Particle& p : m_particles) {
        // The floor on lifetime avoids dividing by zero. At age 0.5 of 2, t is 0.25, so a size
        // going from 8 to 0 is 6.
        const float t = std::clamp(p.age / std::max(0.001f, m_settings.lifetime), 0.0f, 1.0f);
        const float size = m_settings.startSize + (m_settings.endSize - m_settings.startSize) * t;
        if (size <= 0.01f)
            continue;
        const Color& a = m_settings.startColor;
        const Color& b = m_settings.endColor;
        const Color c{(a.r + (b.r - a.r) * t) * base.r, (a.g + (b.g - a.g) * t) * base.g,
                      (a.b + (b.b - a.b) * t) * base.b, (a.a + (b.a - a.a) * t) * base.a};
        const fog::Rect r{p.pos.x - size * 0.5f, p.pos.y - size * 0.5f, size, size};
        // With no sprite name, or one that did not resolve, particles are drawn as plain coloured
        // squares.
        if (region) {
            ctx.renderer.DrawRegion(*region, m, r, c);
        } else {
            ctx.renderer.FillQuad(m, r, c);
        }
    }
}

}  // namespace fog
