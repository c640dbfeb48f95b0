/*
 * Works out a node's layout sizes by asking its enabled components that implement ILayoutElement.
 * Query holds the shared selection rule, and the public size methods pass it the getter for the
 * wanted axis with 0 as the answer when nobody sets one.
 */
#include "platform/widgets/LayoutUtility.h"

#include <algorithm>

#include "platform/scene/Node.h"
#include "platform/widgets/LayoutInterfaces.h"

namespace fog {

namespace {

// A negative answer is skipped before priorities are compared, so an element can override one size
// and leave the others to lower priorities. If an image of priority 0 prefers 64 and a
// LayoutElement of priority 1 says -1, the result is 64; if it says 40, the result is 40. Equal
// priorities yield the larger value.
template <typename F>
float Query(const Node& node, F f, float fallback) {
    float result = fallback;
    int priority = -1000000;
    for (const auto& c : node.Components()) {
        if (!c->Enabled())
            continue;
        const auto* e = dynamic_cast<const ILayoutElement*>(c.get());
        if (!e)
            continue;
        const float v = f(*e);
        if (v < 0)
            continue;
        if (e->LayoutPriority() > priority) {
            priority = e->LayoutPriority();
            result = v;
        } else if (e->LayoutPriority() == priority) {
            result = std::max(result, v);
        }
    }
    return result;
}

}  // namespace

float LayoutUtility::MinSize(const Node& node, Axis axis) {
    return std::max(0.0f,
                    axis == Axis::Horizontal
                        ? Query(
                              node, [](const ILayoutElement& e) { return e.MinWidth(); }, 0)
                        : Query(
                              node, [](const ILayoutElement& e) { return e.MinHeight(); }, 0));
}

float LayoutUtility::PreferredSize(const Node& node, Axis axis) {
    const float pref =
        axis == Axis::Horizontal
            ? Query(
                  node, [](const ILayoutElement& e) { return e.PreferredWidth(); }, 0)
            : Query(
                  node, [](const ILayoutElement& e) { return e.PreferredHeight(); }, 0);
    // Minimum 50 with preferred 30 gives 50, so callers can interpolate from minimum to preferred.
    return std::max(MinSize(node, axis), pref);
}

float LayoutUtility::FlexibleSize(const Node& node, Axis axis) {
    return std::max(0.0f,
                    axis == Axis::Horizontal
                        ? Query(
                              node, [](const ILayoutElement& e) { return e.FlexibleWidth(); }, 0)
                        : Query(
                              node, [](const ILayoutElement& e) { return e.FlexibleHeight(); }, 0));
}

// One enabled component saying yes is enough; priority plays no part here.
bool LayoutUtility::IgnoresLayout(const Node& node) {
    for (const auto& c : node.Components()) {
        if (!c->Enabled())
            continue;
        const auto* e = dynamic_cast<const ILayoutElement*>(c.get());
        if (e && e->IgnoreLayout())
            return true;
    }
    return false;
}

}  // namespace fog
