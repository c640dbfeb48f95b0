#pragma once

#include "platform/widgets/LayoutGroup.h"

namespace fog {

class ScrollRect;

// Scroll-view and layout shortcuts. Each scroll call sets both coordinates at once.
class UGUIExtension {
public:
    // Copies left, right, top and bottom of one padding into another.
    static void SetOffset(Padding& rect, const Padding& other);
    static void ScrollToTop(ScrollRect& scrollRect);     // (0, 1)
    static void ScrollToBottom(ScrollRect& scrollRect);  // (0, 0)
    static void ScrollToLeft(ScrollRect& scrollRect);    // (0, 0)
    static void ScrollToRight(ScrollRect& scrollRect);   // (1, 0)
};

}  // namespace fog
