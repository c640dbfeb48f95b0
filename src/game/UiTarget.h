#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Geometry.h"

namespace fog {

class Node;

// A node named the way the headless driver's scripts name them:
//   UIRoot/NavWin/Toggles/Story    a path of child names from the canvas root (the first
//                                  child of each name);
//   */Toggles/Story                the path's last segments, anywhere in the tree (the first
//                                  visible match in tree order, else the first match);
//   */Content/ChatBubble[3]        [N] picks the N-th (from 0) of same-named siblings;
//   "阅读完毕"                     the top-most visible node whose own text contains it.
// Visible means active in the hierarchy and with its rectangle on the canvas.
struct UiTarget {
    enum class Kind { Path, Suffix, Text };
    struct Segment {
        std::string name;
        int index = -1;  // -1: no [N] given
    };

    Kind kind = Kind::Path;
    std::vector<Segment> segments;
    std::string text;    // Kind::Text
    std::string source;  // as written

    // nullopt with `error` set when the words are no target.
    static std::optional<UiTarget> Parse(std::string_view words, std::string& error);

    // A quoted text names the top-most visible node with it; `outOfView` also accepts one that
    // is active but outside the canvas (scrolled away) when none is visible.
    Node* Find(Node& canvas, bool outOfView = false) const;

    static bool IsVisible(const Node& node, const Node& canvas);
    // The node's rectangle in canvas units: x, y from the canvas's top-left corner, y down.
    static Rect CanvasRect(const Node& node, const Node& canvas);
    // The text a node shows itself (its Text's string with rich-text tags left out); empty
    // when it has no Text.
    static std::string OwnText(const Node& node);
};

}  // namespace fog
