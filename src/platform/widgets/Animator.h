#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/tween/Ease.h"

namespace fog {

// Named states on named layers ("Base Layer"), each a small animation defined by the
// template: a frame animation (sprites shown in turn on the node's image) and/or tracks that
// move one property of the node ("scale", "alpha", "rotation", "x", "y") from one value to
// another, once, looping or back and forth. Runs on the scaled frame clock.
class Animator : public Component {
public:
    enum class Loop { Once, Restart, PingPong };
    struct Track {
        std::string property;
        float from = 0;
        float to = 1;
        float duration = 1;
        Loop loop = Loop::Once;
        Ease ease = Ease::Linear;
    };
    struct State {
        std::vector<std::string> frames;
        float framesPerSecond = 8;
        bool loopFrames = true;
        std::vector<Track> tracks;
    };

    static constexpr const char* kBaseLayer = "Base Layer";

    void AddState(const std::string& layer, const std::string& name, State state);
    bool HasState(const std::string& name, const std::string& layer = kBaseLayer) const;
    // Starts a state from its beginning (an unknown state is logged and changes nothing).
    void Play(const std::string& state, const std::string& layer = kBaseLayer);
    // The state playing on a layer ("" before the first Play).
    std::string CurrentState(const std::string& layer = kBaseLayer) const;
    // Stops every layer where it is.
    void StopPlayback();
    bool IsPlaying() const { return m_playing; }
    void SetDefaultState(const std::string& state) { m_default = state; }

    void Start() override;
    void Update() override;

private:
    struct Layer {
        std::map<std::string, State> states;
        std::string current;
        float time = 0;
    };
    void Apply(const State& state, float time);

    std::map<std::string, Layer> m_layers;
    std::string m_default;
    bool m_playing = false;
};

}  // namespace fog
