/*
 * Asks for a redraw when clipping starts or stops for the subtree.
 */
#include "platform/widgets/RectMask.h"

#include "platform/scene/Invalidation.h"

namespace fog {

void RectMask::OnEnable() {
    Invalidation::RedrawNeeded();
}
void RectMask::OnDisable() {
    Invalidation::RedrawNeeded();
}

}  // namespace fog
