/*
 * Prints each tutorial step and lets a zero-delay timer close it, which broadcasts the hide event.
 */
#include "CliGuideWindow.h"

#include <fmt/format.h>

#include "core/EventNames.h"
#include "platform/base/Messenger.h"
#include "platform/base/Timers.h"

namespace fog {

CliGuideWindow::~CliGuideWindow() {
    if (m_closeTimer != 0)
        Timers::Cancel(m_closeTimer);
}

void CliGuideWindow::ShowGuideWin(const GuideDataListItem& item) {
    m_out.Event(fmt::format("guide {}: {}", item.Id, item.TipText));
    m_showing = true;
    // The flags are cleared before the broadcast, so a listener that shows the next step at once
    // does not have its state overwritten.
    m_closeTimer = Timers::After(0.0, [this] {
        m_closeTimer = 0;
        m_showing = false;
        Messenger::Broadcast(EventNames::MSG_HIDE_GUIDE);
    });
}

void CliGuideWindow::ShowGuideWin(const GuideDataListItem& item, const Vector3&) {
    ShowGuideWin(item);
}

}  // namespace fog
