#pragma once

#include "CliOutput.h"
#include "rules/IGuideWindow.h"

namespace fog {

// The tutorial window of the text player: prints the step and closes it on the next frame,
// as if the player had tapped it away at once.
class CliGuideWindow : public IGuideWindow {
public:
    explicit CliGuideWindow(CliOutput& out) : m_out(out) {}
    ~CliGuideWindow() override;

    bool IsGuideWinShowing() const override { return m_showing; }
    void ShowGuideWin(const GuideDataListItem& item) override;
    void ShowGuideWin(const GuideDataListItem& item, const Vector3& worldPos) override;

private:
    CliOutput& m_out;
    bool m_showing = false;
    unsigned long long m_closeTimer = 0;
};

}  // namespace fog
