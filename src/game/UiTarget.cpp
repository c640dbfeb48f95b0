#include "game/UiTarget.h"

#include <algorithm>
#include <charconv>
#include <functional>

#include "platform/scene/Node.h"
#include "platform/widgets/Text.h"

namespace fog {

namespace {

// The rectangle's world corners' bounding box.
Rect WorldBox(const Node& node) {
    // All the corners are taken in, so a rotated or mirrored rectangle still gives a box with
    // positive width and height.
    const auto corners = node.Rect().WorldCorners();
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vector3& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// Counts the earlier siblings with the same name. Among children Row, Icon, Row, Row the last one
// has index 2. A node without a parent is 0.
int SameNamedIndex(const Node& node) {
    const Node* parent = node.Parent();
    if (!parent)
        return 0;
    int index = 0;
    for (Node* sibling : parent->Children()) {
        if (sibling == &node)
            return index;
        if (sibling->Name() == node.Name())
            ++index;
    }
    return index;
}

// A negative index means no [N] was written and lets any sibling of that name match. In a full
// path Find reads the same case as index 0.
bool SegmentMatches(const Node& node, const UiTarget::Segment& segment) {
    return node.Name() == segment.name &&
           (segment.index < 0 || SameNamedIndex(node) == segment.index);
}

// Visits a parent before its children, inactive nodes included, and cannot be stopped early; a
// visitor that has its answer must return at once by itself.
void Walk(const Node& node, const std::function<void(const Node&)>& visit) {
    visit(node);
    for (Node* child : node.Children())
        Walk(*child, visit);
}

// Leaves the text as a player sees it: "<b>Go</b> now" becomes "Go now". A > outside a tag is
// kept.
std::string StripTags(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    bool inTag = false;
    for (char c : text) {
        if (c == '<')
            inTag = true;
        else if (c == '>' && inTag)
            inTag = false;
        else if (!inTag)
            out += c;
    }
    return out;
}

}  // namespace

std::optional<UiTarget> UiTarget::Parse(std::string_view words, std::string& error) {
    UiTarget target;
    target.source = std::string(words);
    if (words.empty()) {
        error = "no target";
        return std::nullopt;
    }
    if (words.front() == '"') {
        // The shortest valid form is one character between two quotes, so an empty quoted text,
        // which would match any node, is refused.
        if (words.size() < 3 || words.back() != '"') {
            error = "a quoted target wants its text between two quotes";
            return std::nullopt;
        }
        target.kind = Kind::Text;
        target.text = std::string(words.substr(1, words.size() - 2));
        return target;
    }
    if (words.substr(0, 2) == "*/") {
        target.kind = Kind::Suffix;
        words.remove_prefix(2);
    }
    while (!words.empty()) {
        const std::size_t slash = words.find('/');
        std::string_view part = words.substr(0, slash);
        words = slash == std::string_view::npos ? std::string_view{} : words.substr(slash + 1);
        // Without this test the loop would end on the empty rest and "Panel/" would pass as
        // "Panel".
        if (slash != std::string_view::npos && words.empty()) {
            error = "a path does not end with /";
            return std::nullopt;
        }
        Segment segment;
        if (const std::size_t open = part.find('['); open != std::string_view::npos) {
            // Takes what lies between the brackets: in "Item[12]" the [ is at 4 and the length is
            // 8, so 2 characters are read. For a part ending in [ the count wraps round, but
            // substr clamps it and the empty result is refused below.
            const std::string_view number = part.substr(open + 1, part.size() - open - 2);
            int n = -1;
            const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), n);
            if (part.back() != ']' || number.empty() || ec != std::errc{} ||
                end != number.data() + number.size() || n < 0) {
                error = "[N] wants a whole number from 0 in \"" + std::string(part) + "\"";
                return std::nullopt;
            }
            segment.index = n;
            part = part.substr(0, open);
        }
        if (part.empty() || part == "*") {
            error = "empty name in the path \"" + target.source + "\"";
            return std::nullopt;
        }
        segment.name = std::string(part);
        target.segments.push_back(std::move(segment));
    }
    if (target.segments.empty()) {
        error = "no target";
        return std::nullopt;
    }
    return target;
}

Node* UiTarget::Find(Node& canvas, bool outOfView) const {
    switch (kind) {
        case Kind::Path: {
            Node* node = &canvas;
            for (const Segment& segment : segments) {
                Node* next = nullptr;
                // A path without [N] means the first child of that name. For Row[1], the count
                // rises only on children called Row, and the second of them is taken.
                const int wanted = segment.index < 0 ? 0 : segment.index;
                int seen = 0;
                for (Node* child : node->Children()) {
                    if (child->Name() == segment.name && seen++ == wanted) {
                        next = child;
                        break;
                    }
                }
                if (!next)
                    return nullptr;
                node = next;
            }
            return node;
        }
        case Kind::Suffix: {
            const Node* first = nullptr;
            const Node* firstVisible = nullptr;
            Walk(canvas, [&](const Node& node) {
                if (firstVisible || &node == &canvas)
                    return;
                const Node* at = &node;
                for (auto it = segments.rbegin(); it != segments.rend(); ++it) {
                    if (!at || at == &canvas || !SegmentMatches(*at, *it))
                        return;
                    at = at->Parent();
                }
                if (!first)
                    first = &node;
                if (IsVisible(node, canvas))
                    firstVisible = &node;
            });
            // The first visible match wins. Failing that, the first match of any kind is returned,
            // so a caller can tell "not visible" from "no such node".
            return const_cast<Node*>(firstVisible ? firstVisible : first);
        }
        case Kind::Text: {
            // Later in tree order is drawn on top. With `outOfView`, a text scrolled out of view
            // is found when none is in view, so `scroll` can bring it back as a player would.
            const Node* top = nullptr;
            const Node* hidden = nullptr;
            // Each visible match replaces the one before, which leaves the last in tree order.
            // Tags are stripped before comparing, so markup inside the words does not matter.
            Walk(canvas, [&](const Node& node) {
                if (!node.ActiveInHierarchy() || OwnText(node).find(text) == std::string::npos)
                    return;
                if (IsVisible(node, canvas))
                    top = &node;
                else if (outOfView && !hidden)
                    hidden = &node;
            });
            return const_cast<Node*>(top ? top : hidden);
        }
    }
    return nullptr;
}

// Compares boxes with the canvas only; clipping by a scroll view or covering by other nodes is not
// considered here.
bool UiTarget::IsVisible(const Node& node, const Node& canvas) {
    return node.ActiveInHierarchy() && WorldBox(canvas).Overlaps(WorldBox(node));
}

Rect UiTarget::CanvasRect(const Node& node, const Node& canvas) {
    const Rect c = WorldBox(canvas);
    const Rect n = WorldBox(node);
    // World sizes are scaled to canvas units by the width, for both axes. A canvas 1080 units wide
    // with a world box of 10.8 gives 100, so a node whose top is 1 below the canvas top gets y
    // 100. The fixed value avoids dividing by a zero width.
    const float unitsPerWorld = c.width > 0 ? canvas.Rect().Width() / c.width : 100.0f;
    return {(n.x - c.x) * unitsPerWorld, (c.YMax() - n.YMax()) * unitsPerWorld,
            n.width * unitsPerWorld, n.height * unitsPerWorld};
}

// Looks at the node alone, not below it, so a button with a separate label gives an empty string.
std::string UiTarget::OwnText(const Node& node) {
    const Text* text = node.GetComponent<Text>();
    return text ? StripTags(text->GetText()) : std::string{};
}

}  // namespace fog
