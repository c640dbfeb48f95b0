/*
 * Keeps the registered effects in a list in order of registration, without owning them, so that
 * the newest one is live and removing it brings back the one before.
 */
#include "platform/render/PostEffect.h"

#include <algorithm>
#include <vector>

namespace fog {

namespace {

std::vector<PostEffect*>& LiveEffects() {
    static std::vector<PostEffect*> effects;
    return effects;
}

}  // namespace

void PostEffect::Register(PostEffect* effect) {
    auto& v = LiveEffects();
    // Registering an effect again leaves it at its old place.
    if (std::find(v.begin(), v.end(), effect) == v.end())
        v.push_back(effect);
}

void PostEffect::Unregister(PostEffect* effect) {
    auto& v = LiveEffects();
    v.erase(std::remove(v.begin(), v.end(), effect), v.end());
}

PostEffect* PostEffect::Live() {
    return LiveEffects().empty() ? nullptr : LiveEffects().back();
}

}  // namespace fog
