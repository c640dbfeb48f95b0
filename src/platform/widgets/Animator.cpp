/*
 * Plays named states, layer by layer, by writing sprites and property values onto the node. Play
 * selects a layer's state, rewinds its clock and applies time zero at once, so the first picture
 * shows without waiting for a frame. Update then adds the frame time to each layer that has a
 * current state and hands the total to Apply, which works out everything from that time alone. One
 * playing flag covers all layers.
 */
#include "platform/widgets/Animator.h"

#include <cmath>

#include "platform/base/FrameTime.h"
#include "platform/base/Logger.h"
#include "platform/scene/Node.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/Image.h"

namespace fog {

void Animator::AddState(const std::string& layer, const std::string& name, State state) {
    m_layers[layer].states[name] = std::move(state);
}

bool Animator::HasState(const std::string& name, const std::string& layer) const {
    const auto it = m_layers.find(layer);
    return it != m_layers.end() && it->second.states.count(name) != 0;
}

void Animator::Play(const std::string& state, const std::string& layer) {
    auto it = m_layers.find(layer);
    if (it == m_layers.end() || !it->second.states.count(state)) {
        Logger::Warning("SYSTEM", "Animator on {0} has no state {1} on {2}", GetNode().Path(),
                        state, layer);
        return;
    }
    // Play must refuse unknown states before this point, because Update looks up the current name
    // with at(), which throws on a missing key.
    it->second.current = state;
    it->second.time = 0;
    // The flag is shared, so starting one layer also resumes other layers that StopPlayback had
    // halted.
    m_playing = true;
    Apply(it->second.states.at(state), 0);
}

std::string Animator::CurrentState(const std::string& layer) const {
    const auto it = m_layers.find(layer);
    return it == m_layers.end() ? std::string{} : it->second.current;
}

void Animator::StopPlayback() {
    m_playing = false;
}

void Animator::Start() {
    // A state already chosen on the base layer before Start wins over the default.
    if (!m_default.empty() && CurrentState().empty() && HasState(m_default))
        Play(m_default);
}

void Animator::Update() {
    if (!m_playing)
        return;
    const float dt = FrameTime::DeltaTime();
    if (dt <= 0)
        return;
    for (auto& [name, layer] : m_layers) {
        if (layer.current.empty())
            continue;
        layer.time += dt;
        // A finished Once track is still applied each frame, so it keeps overwriting its property
        // with the end value.
        Apply(layer.states.at(layer.current), layer.time);
    }
}

void Animator::Apply(const State& state, float time) {
    Node& node = GetNode();
    if (!state.frames.empty()) {
        const int count = static_cast<int>(state.frames.size());
        int frame = static_cast<int>(std::floor(time * state.framesPerSecond));
        // With 3 frames at 8 per second, time 0.5 gives frame 4: looping shows 4 % 3 = 1,
        // otherwise the last frame, 2, stays.
        frame = state.loopFrames ? frame % count : std::min(frame, count - 1);
        if (auto* img = node.GetComponent<Image>())
            img->SetSprite(state.frames[frame]);
    }
    for (const Track& t : state.tracks) {
        float p = t.duration > 0 ? time / t.duration : 1.0f;
        if (t.loop == Loop::Once) {
            p = std::min(p, 1.0f);
        } else if (t.loop == Loop::Restart) {
            p = p - std::floor(p);
        } else {
            // Folds time into a cycle of two durations: p = 1.25 gives 0.75, on the way back, and
            // p = 2.5 gives 0.5, going forward again.
            const float cycle = p - 2.0f * std::floor(p / 2.0f);
            p = cycle <= 1.0f ? cycle : 2.0f - cycle;
        }
        const float v = t.from + (t.to - t.from) * Evaluate(t.ease, p);
        RectTransform& r = node.Rect();
        if (t.property == "scale") {
            r.SetLocalScale(v);
        } else if (t.property == "rotation") {
            r.SetLocalRotationZ(v);
        } else if (t.property == "x") {
            r.SetAnchoredX(v);
        } else if (t.property == "y") {
            r.SetAnchoredY(v);
        } else if (t.property == "alpha") {
            // A canvas group takes precedence, and the node's own graphic is faded only when there
            // is none.
            if (auto* g = node.GetComponent<CanvasGroup>()) {
                g->SetAlpha(v);
            } else if (auto* gr = node.GetComponent<Graphic>()) {
                gr->SetAlpha(v);
            }
        }
    }
}

}  // namespace fog
