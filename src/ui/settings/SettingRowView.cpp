/*
 * On waking, a settings row copies the values given to its instance onto its icon, label and note
 * children. A child or value that is absent is skipped, so the row keeps what the shared template
 * holds there.
 */
#include "ui/settings/SettingRowView.h"

#include "platform/prefab/JsonValues.h"
#include "platform/prefab/ViewBinder.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

namespace fog {

void SettingRowView::Awake() {
    ViewBinder bind(GetNode());
    Node& node = GetNode();
    if (Node* icon = node.Find("Icon")) {
        if (auto* image = icon->GetComponent<Image>(); image && bind.Value("Icon"))
            image->SetSprite(bind.String("Icon"));
    }
    for (const char* name : {"Label", "Note"}) {
        Node* child = node.Find(name);
        Text* text = child ? child->GetComponent<Text>() : nullptr;
        if (text && bind.Value(name))
            text->SetText(bind.String(name));
    }
    if (const nlohmann::json* value = bind.Value("LabelColor")) {
        Node* child = node.Find("Label");
        Text* text = child ? child->GetComponent<Text>() : nullptr;
        // ColorOf may find no colour in the value; the label then keeps its template colour.
        if (const auto colour = JsonValues::ColorOf(*value); text && colour)
            text->SetColor(*colour);
    }
}

}  // namespace fog
