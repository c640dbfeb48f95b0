#pragma once

namespace fog {

class Node;

// Runs layout over a tree once per frame, only when something marked it, in numbered passes
// per axis (horizontal first, since wrapped text heights depend on widths):
//   1. measure: layout elements compute their inputs, children before parents;
//   2. fit: size fitters size their own nodes, children before parents;
//   3. place: layout groups set their children's sizes and positions, parents first.
// The vertical axis runs twice so that sizes fitted in the first run reach the groups above.
class LayoutSystem {
public:
    // Lays out when pending; returns whether it ran.
    static bool Run(Node& root);
    // Lays out this subtree now (a view that needs its sizes at once, before the frame's pass).
    static void ForceRebuild(Node& root);
};

}  // namespace fog
