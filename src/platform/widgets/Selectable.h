#pragma once

#include "platform/input/PointerHandlers.h"
#include "platform/math/Geometry.h"
#include "platform/scene/Component.h"

namespace fog {

class Graphic;

// Base of pressable widgets: the interactable switch (also off while a canvas group above
// says so) and a colour tint of a target graphic for the normal, pressed and disabled looks.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool on);
    // Interactable here and allowed by every canvas group above.
    bool IsInteractable() const;

    Graphic* TargetGraphic() const { return m_target; }
    void SetTargetGraphic(Graphic* graphic);
    void SetTintColors(Color normal, Color pressed, Color disabled);
    void SetTintEnabled(bool on);

    bool IsPressed() const { return m_pressed; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    void ApplyTint();

    bool m_interactable = true;
    bool m_pressed = false;
    bool m_tintEnabled = true;
    Graphic* m_target = nullptr;
    Color m_normal = Color::White();
    Color m_pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color m_disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

}  // namespace fog
