#pragma once

namespace fog {

// Something that has a preferred size for layout groups and size fitters to read. Layout
// runs in numbered passes (see LayoutSystem): the inputs are computed bottom-up before each
// axis is distributed top-down.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const { return 0.0f; }
    virtual float PreferredWidth() const { return -1.0f; }
    virtual float FlexibleWidth() const { return -1.0f; }
    virtual float MinHeight() const { return 0.0f; }
    virtual float PreferredHeight() const { return -1.0f; }
    virtual float FlexibleHeight() const { return -1.0f; }
    // A higher priority wins when several elements on one node answer.
    virtual int LayoutPriority() const { return 0; }
    virtual bool IgnoreLayout() const { return false; }
};

// Something that sets sizes or positions: layout groups (their children) and size fitters
// (their own node).
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    // Fitters size their own node and run before the groups of the same node.
    virtual bool ControlsSelf() const { return false; }
};

}  // namespace fog
