#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/text/TextLayout.h"
#include "platform/text/TextSettings.h"
#include "platform/text/TextTagRegistry.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/LayoutGroup.h"
#include "platform/widgets/LayoutInterfaces.h"

namespace fog {

// A rich text in its node's rectangle. The text is laid out again only when its string,
// style, colour or rectangle changed: during the frame's layout pass, or when asked for its
// geometry. The laid-out characters are available in this rectangle's local coordinates
// (origin at the pivot, y up), so screens can hit-test the words they tagged.
class Text : public Graphic, public ILayoutElement {
public:
    Text();
    ~Text() override;
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;

    const std::string& GetText() const { return m_text; }
    void SetText(std::string text);

    float FontSize() const { return m_settings.fontSize; }
    void SetFontSize(float size);
    bool Bold() const { return m_settings.bold; }
    void SetBold(bool bold);
    FontFace Face() const { return m_settings.face; }
    void SetFace(FontFace face);
    void SetAlignment(TextAnchor anchor);
    TextAnchor Alignment() const { return m_anchor; }
    void SetLineSpacing(float spacing);
    void SetParagraphSpacing(float spacing);
    // At most this many visible lines (0 = no limit).
    void SetMaxVisibleLines(int lines);
    void SetWrap(bool wrap);
    void SetRichText(bool on);
    void SetOverflow(TextOverflow overflow);
    void SetPageToDisplay(int page);
    const TextSettings& Settings() const { return m_settings; }
    // Custom tags (the story screens' clue tag); shared so that many texts can use one.
    void SetTagRegistry(std::shared_ptr<const TextTagRegistry> registry);

    // Lays the text out now if anything changed since the last layout.
    void ForceLayout();
    // The layout in layout space (top-left origin, y down); laid out first if needed.
    const TextLayout& Layout();
    int CharacterCount() { return static_cast<int>(Layout().characters.size()); }
    // Character i with its corners, ascender, descender and baseline in local coordinates.
    TextCharInfo LocalCharacter(int index);
    // Layout space → local coordinates.
    Vector2 LayoutToLocal(Vector2 layoutPoint) const;
    // The laid-out characters first..last (inclusive) as UTF-8.
    std::string CharacterText(int first, int last) { return Layout().Text(first, last); }

    // Width of the widest line without wrapping; height of the lines at the current width.
    float PreferredWidth() const override;
    float PreferredHeight() const override;
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override { ForceLayout(); }
    // Height of the text when wrapped at `width` (sizing a bubble before layout runs).
    float PreferredHeightAt(float width) const;

    void Draw(DrawContext& ctx) override;
    // Lays the text out and composes its pictures for the renderer now, at the size it shows
    // at, so that the frame it first shows in only blends them.
    void Prepare(Renderer& renderer);
    void OnEnable() override;

private:
    void MarkDirty();
    TextSettings EffectiveSettings() const;

    std::string m_text;
    TextSettings m_settings;
    TextAnchor m_anchor = TextAnchor::UpperLeft;
    std::shared_ptr<const TextTagRegistry> m_tags;
    TextLayout m_layout;
    // Who this text is to the drawer, which keeps its composed picture until the layout changes.
    std::uint64_t m_imageId;
    std::uint64_t m_layoutVersion = 0;
    bool m_dirty = true;
    Vector2 m_laidOutSize{-1, -1};
    Color m_laidOutColor{};
    mutable bool m_prefWidthValid = false;
    mutable float m_prefWidth = 0;
};

}  // namespace fog
