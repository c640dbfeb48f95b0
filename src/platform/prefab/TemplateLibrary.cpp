/*
 * Turns template paths into parsed templates and instances. Load maps the path to a resource,
 * reads it, lets Parse check it and keeps the result in a process-wide cache; both AddChild
 * overloads pass the template to TemplateBuilder. Templates are shared and const, so one held by a
 * caller outlives ClearCache. The cache has no lock, so calls must not overlap across threads.
 */
#include "platform/prefab/TemplateLibrary.h"

#include <cctype>
#include <map>

#include "platform/base/Logger.h"
#include "platform/base/Resources.h"
#include "platform/prefab/TemplateBuilder.h"
#include "platform/scene/Node.h"

namespace fog {

namespace {

// The transparent std::less<> lets Load search with a string_view without building a string.
std::map<std::string, TemplateRef, std::less<>>& Cache() {
    static std::map<std::string, TemplateRef, std::less<>> cache;
    return cache;
}

}  // namespace

// Stops at the first slash; a path without one is lowered as a whole.
std::string TemplateLibrary::ResourcePath(std::string_view templatePath) {
    std::string out(templatePath);
    for (char& c : out) {
        if (c == '/')
            break;
        // The cast to unsigned char is needed because tolower is undefined for negative char
        // values.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out + ".json";
}

TemplateRef TemplateLibrary::Parse(std::string_view templatePath, std::string_view text) {
    auto tpl = std::make_shared<Template>();
    tpl->path = std::string(templatePath);
    // No callback, no exceptions, comments allowed. With exceptions off, bad text yields a
    // discarded value, which the next check catches together with roots such as arrays or numbers.
    // The builder relies on the root being an object.
    tpl->root = nlohmann::json::parse(text, nullptr, false, true);
    if (tpl->root.is_discarded() || !tpl->root.is_object()) {
        Logger::Error("SYSTEM", "View template {0} is not a valid JSON object", templatePath);
        return nullptr;
    }
    return tpl;
}

// The key is the path as given, not the resource path, so two spellings of one resource get two
// entries. Failures are not cached: a missing template is looked up and logged again on each call.
TemplateRef TemplateLibrary::Load(std::string_view templatePath) {
    auto& cache = Cache();
    if (const auto it = cache.find(templatePath); it != cache.end())
        return it->second;
    const std::string resource = ResourcePath(templatePath);
    const auto text = Resources::ReadText(resource);
    if (!text) {
        Logger::Error("SYSTEM", "No view template {0} ({1})", templatePath, resource);
        return nullptr;
    }
    TemplateRef tpl = Parse(templatePath, *text);
    if (tpl)
        cache.emplace(std::string(templatePath), tpl);
    return tpl;
}

void TemplateLibrary::ClearCache() {
    Cache().clear();
}

Node* TemplateLibrary::AddChild(Node& parent, std::string_view templatePath) {
    TemplateRef tpl = Load(templatePath);
    if (!tpl)
        return nullptr;
    Node* node = TemplateBuilder::Build(parent, *tpl);
    // Runs after Build has woken and activated the instance, so Awake still sees the template's
    // own transform; these three calls then override it.
    node->Rect().SetLocalEulerAngles({0, 0, 0});
    node->Rect().SetLocalPosition({0, 0, 0});
    node->Rect().SetLocalScale(1.0f);
    return node;
}

Node* TemplateLibrary::AddChild(Node& parent, const TemplateRef& tpl) {
    if (!tpl)
        return nullptr;
    return TemplateBuilder::Build(parent, *tpl);
}

}  // namespace fog
