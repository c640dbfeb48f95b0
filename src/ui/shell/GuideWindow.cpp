/*
 * Shows a tutorial step by placing the pointer, the mask's hole and the tip panel, and closes
 * itself after the panel has slid out. One Show takes its coordinates from the item, the other
 * derives them from a world position. Both start the panel at kPanelOutX, and Hide sends it back
 * there before the window is closed through CommonWindowMgr. m_isShow spans the whole time, while
 * m_hiding covers just the way out.
 */
#include "ui/shell/GuideWindow.h"

#include <cmath>

#include "core/EventNames.h"
#include "platform/base/Messenger.h"
#include "platform/motion/NodeTweens.h"
#include "platform/prefab/ViewBinder.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "services/PlayerSettings.h"
#include "ui/shell/CommonWindowMgr.h"

namespace fog {

namespace {

// Under reduced motion the panel is simply there, and simply gone.
float SlideTime() {
    return PlayerSettings::Instance().Get().reducedMotion ? 0.0f : GuideWindow::kSlideTime;
}

}  // namespace

void GuideWindow::Awake() {
    ViewBinder bind(GetNode());
    m_panel = bind.FieldNode("m_panel");
    m_text = bind.Field<Text>("m_text");
    m_point = bind.FieldNode("m_point");
    m_mask = bind.Field<Image>("m_mask");
    m_pointPos = bind.FieldNode("m_pointPos");
    for (Button* dismiss : bind.FieldList<Button>("m_dismissBtns"))
        dismiss->OnClick().Add([this] { Hide(); });
}

// Takes the same coordinates as the pointer, so that hole and pointer meet.
void GuideWindow::SetHole(float x, float y) {
    if (m_mask)
        m_mask->MaterialForWrite().SetVector("_Center", {x, y, 0, 0});
}

void GuideWindow::Show(const GuideDataListItem& item) {
    m_isShow = true;
    // A window shown again while it slides out must accept a new Hide, which returns at once while
    // this is set.
    m_hiding = false;
    if (m_text)
        m_text->SetText(item.TipText);
    const float px = static_cast<float>(item.PointX);
    const float py = static_cast<float>(item.PointY);
    if (m_point)
        m_point->Rect().SetAnchoredPosition({px, py});
    SetHole(px, py);
    if (m_panel) {
        NodeTweens::Kill(*m_panel);
        m_panel->Rect().SetAnchoredPosition({kPanelOutX, static_cast<float>(item.PanelY)});
        NodeTweens::MoveAnchoredX(*m_panel, static_cast<float>(item.PanelX), SlideTime());
    }
}

void GuideWindow::Show(const GuideDataListItem& item, const Vector3& worldPos) {
    m_isShow = true;
    m_hiding = false;
    if (m_text)
        m_text->SetText(item.TipText);
    Vector3 local{0, 0, 0};
    if (m_pointPos) {
        // m_pointPos serves as a converter: placed at the world position, it gives the spot back
        // in local coordinates.
        m_pointPos->Rect().SetWorldPosition(worldPos);
        local = m_pointPos->Rect().LocalPosition();
    }
    if (m_point)
        m_point->Rect().SetLocalPosition({local.x, local.y, 0});
    // The hole gets whole numbers, cut towards zero: 120.7 becomes 120 and -12.7 becomes -12. The
    // pointer keeps the fraction.
    SetHole(std::trunc(local.x), std::trunc(local.y));
    if (m_panel) {
        NodeTweens::Kill(*m_panel);
        // The panel's left edge rests at x -304, whatever its pivot.
        RectTransform& panel = m_panel->Rect();
        // A panel 600 wide with its pivot at 0.5 rests at -304 + 300 = -4; with its pivot at 0 it
        // rests at -304.
        const float x = kPanelLeftX + panel.Width() * panel.Pivot().x;
        panel.SetLocalPosition({kPanelOutX, local.y + kPanelAboveSpot, 0});
        NodeTweens::MoveAnchoredX(*m_panel, x, SlideTime());
    }
}

void GuideWindow::Hide() {
    // A second press during the slide would otherwise start the way out again.
    if (m_hiding)
        return;
    m_hiding = true;
    auto finish = [this] {
        // Sent first, so listeners still find IsShowing() true and the window in its slot.
        // CloseWindow comes last because it destroys this window's node.
        Messenger::Broadcast(EventNames::MSG_HIDE_GUIDE);
        m_isShow = false;
        CommonWindowMgr::CloseWindow(*this);
    };
    if (!m_panel) {
        finish();
        return;
    }
    NodeTweens::Kill(*m_panel);
    // The tween dies with the panel, so the completion never outlives the window.
    NodeTweens::MoveAnchoredX(*m_panel, kPanelOutX, SlideTime()).OnComplete(finish);
}

}  // namespace fog
