/*
 * Walks the node tree in three recursive passes per axis, leaving out inactive subtrees and
 * disabled components. Measure lets elements compute their inputs, Fit runs the controllers that
 * size their own node, and Place runs the remaining ones. ForceRebuild does not look at the
 * pending flag or clear it, so a pending layout still runs in the next Run.
 */
#include "platform/widgets/LayoutSystem.h"

#include "platform/scene/Invalidation.h"
#include "platform/scene/Node.h"
#include "platform/widgets/LayoutInterfaces.h"

namespace fog {

namespace {

void Measure(Node& node, int axis) {
    if (!node.ActiveSelf())
        return;
    // Children go first because a group's totals are built from what its children report.
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        Measure(*node.Child(i), axis);
    for (const auto& c : node.Components()) {
        if (!c->Enabled())
            continue;
        if (auto* e = dynamic_cast<ILayoutElement*>(c.get())) {
            if (axis == 0) {
                e->CalculateLayoutInputHorizontal();
            } else {
                e->CalculateLayoutInputVertical();
            }
        }
    }
}

void Fit(Node& node, int axis) {
    if (!node.ActiveSelf())
        return;
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        Fit(*node.Child(i), axis);
    for (const auto& c : node.Components()) {
        if (!c->Enabled())
            continue;
        auto* l = dynamic_cast<ILayoutController*>(c.get());
        if (!l || !l->ControlsSelf())
            continue;
        if (axis == 0) {
            l->SetLayoutHorizontal();
        } else {
            l->SetLayoutVertical();
        }
    }
}

void Place(Node& node, int axis) {
    if (!node.ActiveSelf())
        return;
    for (const auto& c : node.Components()) {
        if (!c->Enabled())
            continue;
        auto* l = dynamic_cast<ILayoutController*>(c.get());
        if (!l || l->ControlsSelf())
            continue;
        if (axis == 0) {
            l->SetLayoutHorizontal();
        } else {
            l->SetLayoutVertical();
        }
    }
    // Children come after this node's controllers, since a nested group divides up the size its
    // parent has just given it.
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        Place(*node.Child(i), axis);
}

void RunAxis(Node& root, int axis) {
    Measure(root, axis);
    Fit(root, axis);
    Place(root, axis);
}

}  // namespace

void LayoutSystem::ForceRebuild(Node& root) {
    RunAxis(root, 0);
    RunAxis(root, 1);
    RunAxis(root, 1);
}

bool LayoutSystem::Run(Node& root) {
    if (!Invalidation::LayoutPending())
        return false;
    ForceRebuild(root);
    // Clearing after the rebuild also drops marks raised by the layout itself.
    Invalidation::ClearLayout();
    return true;
}

}  // namespace fog
