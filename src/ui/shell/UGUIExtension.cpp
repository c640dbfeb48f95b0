/*
 * Jumps a scroll view to an edge through its normalized position, where y is 1 at the top and 0 at
 * the bottom, and copies paddings.
 */
#include "ui/shell/UGUIExtension.h"

#include "platform/widgets/ScrollRect.h"

namespace fog {

void UGUIExtension::SetOffset(Padding& rect, const Padding& other) {
    rect = other;
}

void UGUIExtension::ScrollToTop(ScrollRect& scrollRect) {
    scrollRect.SetNormalizedPosition({0, 1});
}

void UGUIExtension::ScrollToBottom(ScrollRect& scrollRect) {
    scrollRect.SetNormalizedPosition({0, 0});
}

void UGUIExtension::ScrollToLeft(ScrollRect& scrollRect) {
    scrollRect.SetNormalizedPosition({0, 0});
}

// y is 0 too, so this also goes to the bottom.
void UGUIExtension::ScrollToRight(ScrollRect& scrollRect) {
    scrollRect.SetNormalizedPosition({1, 0});
}

}  // namespace fog
