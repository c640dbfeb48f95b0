/*
 * Ties four component names to functions that add the component to a template's node.
 * GesturesHelper and StaticScreenEffect also take values from the node's JSON description;
 * AudioManager and DeviceController ignore it.
 */
#include "services/ServicesComponents.h"

#include "platform/prefab/ComponentRegistry.h"
#include "platform/prefab/JsonValues.h"
#include "services/AudioManager.h"
#include "services/DeviceController.h"
#include "services/GesturesHelper.h"
#include "services/StaticScreenEffect.h"

namespace fog {

void RegisterServicesComponents() {
    using json = nlohmann::json;
    ComponentRegistry::Register<GesturesHelper>(
        "GesturesHelper", [](Node& node, const json& desc, TemplateBuildContext&) {
            auto* g = node.AddComponent<GesturesHelper>();
            // The last argument is the fallback for a description without the key, so a template
            // needs to name only the distances it changes.
            g->MinCheckDistanceX =
                JsonValues::Number(desc, "MinCheckDistanceX", GesturesHelper::kDefaultMinX);
            g->MinCheckDistanceY =
                JsonValues::Number(desc, "MinCheckDistanceY", GesturesHelper::kDefaultMinY);
            g->SetGesturesOn(JsonValues::Flag(desc, "gesturesOn", true));
        });
    ComponentRegistry::Register<StaticScreenEffect>(
        "StaticScreenEffect", [](Node& node, const json& desc, TemplateBuildContext&) {
            auto* e = node.AddComponent<StaticScreenEffect>();
            // Stored before SetEnabled, so whatever enabling sets off already finds the template's
            // opacity.
            e->alpha = JsonValues::Number(desc, "alpha", 0.0f);
            e->SetEnabled(JsonValues::Flag(desc, "enabled", false));
        });
    ComponentRegistry::Register<AudioManager>(
        "AudioManager",
        [](Node& node, const json&, TemplateBuildContext&) { node.AddComponent<AudioManager>(); });
    ComponentRegistry::Register<DeviceController>(
        "DeviceController", [](Node& node, const json&, TemplateBuildContext&) {
            // The hooks are not set here; until the game layer sets them, the component ignores
            // back presses and shakes.
            node.AddComponent<DeviceController>();
        });
}

}  // namespace fog
