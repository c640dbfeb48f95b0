#pragma once

#include "content/GuideData.h"
#include "platform/base/Vector3.h"

namespace fog {

// The guide window as guide progress sees it (the common window manager implements it; the
// text player and tests plug in their own through ScreenSeams::SetGuideWindow). When the
// window closes it broadcasts MSG_HIDE_GUIDE.
class IGuideWindow {
public:
    virtual ~IGuideWindow() = default;

    // A guide window exists and is showing (a window sliding out still counts).
    virtual bool IsGuideWinShowing() const = 0;
    // Shows the step at its stored positions.
    virtual void ShowGuideWin(const GuideDataListItem& item) = 0;
    // Shows the step with its pointer at a world position.
    virtual void ShowGuideWin(const GuideDataListItem& item, const Vector3& worldPos) = 0;
};

}  // namespace fog
