#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/input/PointerHandlers.h"
#include "platform/scene/Component.h"
#include "platform/text/TextTagRegistry.h"

namespace fog {

class Text;

// The gallery's `<link=N>…</link>` tag: links are drawn in a link colour, remembered by the
// range of laid-out characters they cover, and a tap on one of their characters reports the
// link's number.
class GalleryLinks : public Component, public IPointerClickHandler {
public:
    struct Link {
        int id = 0;
        int first = 0;
        int length = 0;
    };

    // Registers the tag on the node's text.
    void Awake() override;
    void SetOnLink(std::function<void(int id, const std::string& text)> onLink) {
        m_onLink = std::move(onLink);
    }
    const std::vector<Link>& Links() const { return m_links; }
    // The link under a point in the text's local coordinates, or -1.
    int LinkAt(float localX, float localY);

    void OnPointerClick(PointerEventData& e) override;

private:
    Text* m_text = nullptr;
    std::shared_ptr<TextTagRegistry> m_tags;
    std::vector<Link> m_links;
    std::function<void(int, const std::string&)> m_onLink;
};

}  // namespace fog
