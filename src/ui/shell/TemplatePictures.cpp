/*
 * Walks a template's JSON without instantiating it, works out the size each image would have and
 * asks Sprites to make the picture at that size. Prepare loads the template and starts a Walk at
 * its root; from there Visit sizes a node, Contents reads its images and children, and the two
 * call each other down the tree. Where a node is an instance of another template, that template's
 * images are collected by path, so that Values can match the picture names given to the instance
 * with them.
 */
#include "ui/shell/TemplatePictures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/prefab/JsonValues.h"
#include "platform/prefab/TemplateLibrary.h"
#include "platform/scene/Node.h"
#include "platform/sprites/Sprites.h"

namespace fog {

namespace {

// Deeper than any screen nests its templates: a template that names itself stops here.
constexpr int kMaxDepth = 12;
// Pictures this close in shape are taken for each other's alternatives (a book's covers).
constexpr float kSameShape = 0.05f;

// The size an image draws its sprite at in a node of `size`.
Vector2 DrawSize(const std::string& sprite, const nlohmann::json& image, Vector2 size) {
    if (!JsonValues::Flag(image, "preserveAspect", false))
        return size;
    const auto native = Sprites::NativeSize(sprite);
    // An unknown or non-positive size has no usable ratio, so the node's size stands; the
    // divisions below then never divide by zero.
    if (!native || native->x <= 0 || native->y <= 0 || size.x <= 0 || size.y <= 0)
        return size;
    // The smaller ratio makes the picture fit inside the node: 100 by 50 in a node of 200 by 200
    // gives min(2, 4) = 2, so 200 by 100.
    const float scale = std::min(size.x / native->x, size.y / native->y);
    return {native->x * scale, native->y * scale};
}

// The tolerance is relative to the ratio of b. Against a square b, 104 by 100 passes (0.04 off)
// and 106 by 100 does not.
bool SameShape(Vector2 a, Vector2 b) {
    if (a.x <= 0 || a.y <= 0 || b.x <= 0 || b.y <= 0)
        return false;
    return std::fabs(a.x / a.y - b.x / b.y) <= kSameShape * (b.x / b.y);
}

// An image of one template instance, by its node's path from the instance's root.
struct Shown {
    Vector2 size;
    std::string sprite;
    // Points into a template's JSON, so it is good only while that template stays loaded.
    const nlohmann::json* image = nullptr;
};
using Images = std::map<std::string, Shown>;

class Walk {
public:
    explicit Walk(bool inactiveToo) : m_inactiveToo(inactiveToo) {}

    // Counts requests, not distinct pictures: a sprite asked for twice counts twice.
    int count = 0;

    // One node: a template built into it first, then its own keys.
    void Visit(const nlohmann::json& desc, Vector2 parentSize, int depth, const std::string& path,
               Images& images) {
        // An inactive node cuts off its whole subtree unless inactive ones are wanted too.
        // Children and nested templates both add to the depth, so the limit bounds the two
        // together.
        if (!desc.is_object() || depth > kMaxDepth || !Shows(desc))
            return;
        // Needed only for its RectTransform: what the JSON leaves out keeps the defaults of a new
        // node.
        Node scratch("scratch");
        TemplateRef inner;
        if (const auto it = desc.find("template"); it != desc.end() && it->is_string()) {
            inner = TemplateLibrary::Load(it->get<std::string>());
            if (inner && !Shows(inner->root))
                return;
            if (inner && inner->root.contains("rect"))
                JsonValues::ApplyRect(scratch.Rect(), inner->root["rect"]);
        }
        // Applied second, so the instance's rect keys win over those of the template it uses.
        if (const auto it = desc.find("rect"); it != desc.end())
            JsonValues::ApplyRect(scratch.Rect(), *it);
        const RectTransform& r = scratch.Rect();
        const Vector2 span = r.AnchorMax() - r.AnchorMin();
        const Vector3 scale = r.LocalScale();
        // With a parent 1000 wide, anchors from 0 to 0.5, a size delta of -20 and a scale of 2,
        // the width is (500 - 20) * 2 = 960. Children are measured against this scaled size.
        const Vector2 size{(parentSize.x * span.x + r.SizeDelta().x) * scale.x,
                           (parentSize.y * span.y + r.SizeDelta().y) * scale.y};
        if (!inner) {
            Contents(desc, size, depth, path, images);
            return;
        }
        // The inner template gets a map of its own, with paths from its own root, because its
        // "fields" name nodes from there. What desc adds belongs to the outer template and goes
        // into the outer map.
        Images own;
        Contents(inner->root, size, depth + 1, "", own);
        Contents(desc, size, depth, path, images);
        // Comes last, as it looks up the images that the first Contents call recorded.
        Values(inner->root, desc, own);
    }

private:
    bool Shows(const nlohmann::json& desc) const {
        return m_inactiveToo || JsonValues::Flag(desc, "active", true);
    }

    void Prepare(const std::string& sprite, const nlohmann::json& image, Vector2 size) {
        if (sprite.empty() || size.x <= 0 || size.y <= 0)
            return;
        Sprites::PrepareSvg(sprite, DrawSize(sprite, image, size));
        ++count;
    }

    void Contents(const nlohmann::json& desc, Vector2 size, int depth, const std::string& path,
                  Images& images) {
        if (const auto it = desc.find("components"); it != desc.end() && it->is_array()) {
            // A backdrop shows a copy flattened onto its colour, which it makes itself.
            const bool flattened = std::any_of(it->begin(), it->end(), [](const auto& c) {
                return c.is_object() && JsonValues::Str(c, "type") == "FlatBackdrop";
            });
            for (const auto& c : *it) {
                if (flattened || !c.is_object() || JsonValues::Str(c, "type") != "Image")
                    continue;
                const std::string sprite = JsonValues::Str(c, "sprite");
                // Images with the same path share one entry and the last one stays; each is still
                // prepared.
                images[path] = {size, sprite, &c};
                Prepare(sprite, c, size);
            }
        }
        if (const auto it = desc.find("children"); it != desc.end() && it->is_array()) {
            for (const auto& child : *it) {
                const std::string name = JsonValues::Str(child, "name");
                // The root's path is empty, so its children go by bare name: "Tab", then
                // "Tab/Icon" below it.
                Visit(child, size, depth + 1, path.empty() ? name : path + "/" + name, images);
            }
        }
    }

    // An instance's values that name pictures (a tab's two icons, a book's cover) are shown
    // by the images its view binds: each bound image that shows no picture of its own, or
    // one of the same shape.
    void Values(const nlohmann::json& root, const nlohmann::json& instance, const Images& own) {
        // A copy, so that the instance's values can overwrite the template's defaults key by key
        // without changing the loaded template.
        nlohmann::json values = root.value("values", nlohmann::json::object());
        if (!values.is_object())
            return;
        if (const auto it = instance.find("values"); it != instance.end() && it->is_object())
            values.update(*it);
        const auto fields = root.find("fields");
        if (fields == root.end() || !fields->is_object())
            return;
        for (const auto& [key, value] : values.items()) {
            const std::string sprite = value.is_string() ? value.get<std::string>() : "";
            const auto native = sprite.empty() || !Sprites::Exists(sprite)
                                    ? std::nullopt
                                    : Sprites::NativeSize(sprite);
            if (!native)
                continue;
            for (const auto& [field, bound] : fields->items()) {
                const std::string target = bound.is_string() ? bound.get<std::string>() : "";
                // For "Tab/Icon:Image" the colon is at 8, and 8 + 6 is the full length of 14, so
                // the path is "Tab/Icon". Fields bound to other types are passed over.
                const std::size_t colon = target.rfind(":Image");
                if (colon == std::string::npos || colon + 6 != target.size())
                    continue;
                const std::string at = target.substr(0, colon);
                // "." names the root itself, which the map holds under the empty path.
                const auto image = own.find(at == "." ? "" : at);
                if (image == own.end())
                    continue;
                const Shown& shown = image->second;
                const auto shape =
                    shown.sprite.empty() ? std::nullopt : Sprites::NativeSize(shown.sprite);
                if (shown.sprite.empty() || (shape && SameShape(*native, *shape)))
                    Prepare(sprite, *shown.image, shown.size);
            }
        }
    }

    bool m_inactiveToo;
};

}  // namespace

int TemplatePictures::Prepare(std::string_view templatePath, Vector2 parentSize,
                              Subtrees subtrees) {
    TemplateRef tpl = TemplateLibrary::Load(templatePath);
    if (!tpl)
        return 0;
    // tpl must be held until the walk is over, because images points into its JSON.
    Walk walk(subtrees == Subtrees::All);
    Images images;
    walk.Visit(tpl->root, parentSize, 0, "", images);
    return walk.count;
}

}  // namespace fog
