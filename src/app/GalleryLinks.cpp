/*
 * Makes link tags in a text tappable: while the text is laid out, the tag handler records the
 * character range of each link, and a click is tested against the boxes of those characters to
 * report the link's number and text.
 */
#include "GalleryLinks.h"

#include <cstdlib>

#include "platform/scene/Node.h"
#include "platform/widgets/Text.h"

namespace fog {

void GalleryLinks::Awake() {
    m_text = GetNode().GetComponent<Text>();
    m_tags = std::make_shared<TextTagRegistry>();
    m_tags->Register(
        "link",
        [this](const TextTag& tag, TextTagContext& ctx) {
            if (!tag.closing) {
                // The length stays 0 until the closing tag, and a link of length 0 cannot be hit.
                m_links.push_back({std::atoi(tag.value.c_str()), ctx.CharacterCount(), 0});
                ctx.SetColor({0.5f, 0.82f, 1.0f, 1.0f});
            } else {
                if (!m_links.empty())
                    m_links.back().length = ctx.CharacterCount() - m_links.back().first;
                ctx.ResetColor();
            }
        },
        [this] { m_links.clear(); });
    if (m_text)
        m_text->SetTagRegistry(m_tags);
}

int GalleryLinks::LinkAt(float x, float y) {
    if (!m_text)
        return -1;
    for (std::size_t i = 0; i < m_links.size(); ++i) {
        const Link& l = m_links[i];
        for (int c = l.first; c < l.first + l.length; ++c) {
            const TextCharInfo ch = m_text->LocalCharacter(c);
            if (x >= ch.bottomLeftX && x <= ch.topRightX && y <= ch.ascender && y >= ch.descender) {
                return static_cast<int>(i);
            }
        }
    }
    return -1;
}

void GalleryLinks::OnPointerClick(PointerEventData& e) {
    const Vector3 local = Rect().InverseTransformPoint({e.worldPosition.x, e.worldPosition.y, 0});
    const int i = LinkAt(local.x, local.y);
    if (i < 0 || !m_onLink)
        return;
    const Link& l = m_links[i];
    // The text is there, since LinkAt finds nothing without it. The end index is inclusive.
    m_onLink(l.id, m_text->CharacterText(l.first, l.first + l.length - 1));
}

}  // namespace fog
