/*
 * Keeps a string with its settings and lays it out lazily. Setters ignore unchanged values and
 * otherwise call MarkDirty; ForceLayout then rebuilds the layout when it is next needed for
 * drawing or character queries. Layout coordinates start at the rectangle's top left with y
 * downwards, so they are flipped for local space. The image id and layout version together tell
 * TextDrawer which layout it is given.
 */
#include "platform/widgets/Text.h"

#include "platform/scene/Invalidation.h"
#include "platform/scene/Node.h"
#include "platform/text/TextDrawer.h"
#include "platform/text/TextLayouter.h"

namespace fog {

namespace {

Color Opaque(Color c) {
    return {c.r, c.g, c.b, 1.0f};
}

}  // namespace

Text::Text() : m_imageId(TextDrawer::NewImageId()) {}

Text::~Text() {
    TextDrawer::ForgetImage(m_imageId);
}

// Drops two separate caches: m_dirty is cleared by ForceLayout, the width flag by PreferredWidth.
void Text::MarkDirty() {
    m_dirty = true;
    m_prefWidthValid = false;
    Invalidation::LayoutChanged();
}

void Text::SetText(std::string text) {
    if (text == m_text)
        return;
    m_text = std::move(text);
    MarkDirty();
}

void Text::SetFontSize(float size) {
    if (size == m_settings.fontSize)
        return;
    m_settings.fontSize = size;
    MarkDirty();
}

void Text::SetBold(bool bold) {
    if (bold == m_settings.bold)
        return;
    m_settings.bold = bold;
    MarkDirty();
}

void Text::SetFace(FontFace face) {
    if (face == m_settings.face)
        return;
    m_settings.face = face;
    MarkDirty();
}

void Text::SetAlignment(TextAnchor anchor) {
    if (anchor == m_anchor)
        return;
    m_anchor = anchor;
    // Relies on the anchors being numbered row by row, left to right from the top: 5 gives column
    // 2 and row 1, so right and middle.
    const int a = static_cast<int>(anchor);
    m_settings.alignH = a % 3 == 0   ? TextAlignH::Left
                        : a % 3 == 1 ? TextAlignH::Center
                                     : TextAlignH::Right;
    m_settings.alignV = a / 3 == 0   ? TextAlignV::Top
                        : a / 3 == 1 ? TextAlignV::Middle
                                     : TextAlignV::Bottom;
    MarkDirty();
}

void Text::SetLineSpacing(float spacing) {
    if (spacing == m_settings.lineSpacing)
        return;
    m_settings.lineSpacing = spacing;
    MarkDirty();
}

void Text::SetParagraphSpacing(float spacing) {
    if (spacing == m_settings.paragraphSpacing)
        return;
    m_settings.paragraphSpacing = spacing;
    MarkDirty();
}

void Text::SetMaxVisibleLines(int lines) {
    if (lines == m_settings.maxVisibleLines)
        return;
    m_settings.maxVisibleLines = lines;
    MarkDirty();
}

void Text::SetWrap(bool wrap) {
    if (wrap == m_settings.wrap)
        return;
    m_settings.wrap = wrap;
    MarkDirty();
}

void Text::SetRichText(bool on) {
    if (on == m_settings.richText)
        return;
    m_settings.richText = on;
    MarkDirty();
}

void Text::SetOverflow(TextOverflow overflow) {
    if (overflow == m_settings.overflow)
        return;
    m_settings.overflow = overflow;
    MarkDirty();
}

void Text::SetPageToDisplay(int page) {
    if (page == m_settings.pageToDisplay)
        return;
    m_settings.pageToDisplay = page;
    MarkDirty();
}

void Text::SetTagRegistry(std::shared_ptr<const TextTagRegistry> registry) {
    if (registry == m_tags)
        return;
    m_tags = std::move(registry);
    MarkDirty();
}

TextSettings Text::EffectiveSettings() const {
    // The colour's alpha is applied when drawing, so fading a text does not lay it out again.
    TextSettings s = m_settings;
    s.color = {m_color.r, m_color.g, m_color.b, 1.0f};
    return s;
}

void Text::ForceLayout() {
    const Vector2 size = Rect().Size();
    // Size and colour are compared here because they can change without MarkDirty. Opaque hides
    // alpha from the comparison, so a fade keeps the layout.
    if (!m_dirty && size == m_laidOutSize && m_laidOutColor == Opaque(m_color))
        return;
    TextLayouter::Layout(m_text, EffectiveSettings(), size, m_layout, m_tags.get());
    m_laidOutSize = size;
    m_laidOutColor = Opaque(m_color);
    m_dirty = false;
    // Marks the glyph layout as new for the key passed to TextDrawer.
    ++m_layoutVersion;
    Invalidation::RedrawNeeded();
}

const TextLayout& Text::Layout() {
    ForceLayout();
    return m_layout;
}

Vector2 Text::LayoutToLocal(Vector2 p) const {
    const fog::Rect r = Rect().LocalRect();
    return {r.x + p.x, r.YMax() - p.y};
}

// Returns a copy moved into local space, or a default one when the index is out of range. With the
// rectangle's top at 50, a baseline 12 down in the layout becomes 38.
TextCharInfo Text::LocalCharacter(int index) {
    const TextLayout& layout = Layout();
    if (index < 0 || index >= static_cast<int>(layout.characters.size()))
        return {};
    TextCharInfo c = layout.characters[index];
    const fog::Rect r = Rect().LocalRect();
    c.topLeftX += r.x;
    c.topRightX += r.x;
    c.bottomLeftX += r.x;
    c.bottomRightX += r.x;
    c.ascender = r.YMax() - c.ascender;
    c.descender = r.YMax() - c.descender;
    c.baseline = r.YMax() - c.baseline;
    return c;
}

// The width depends on no rectangle size, so the cached value survives resizing.
float Text::PreferredWidth() const {
    if (!m_prefWidthValid) {
        m_prefWidth = TextLayouter::PreferredWidth(m_text, EffectiveSettings(), m_tags.get());
        m_prefWidthValid = true;
    }
    return m_prefWidth;
}

float Text::PreferredHeight() const {
    const Vector2 size = Rect().Size();
    // A current layout already holds the height; otherwise it is measured for the present width,
    // without touching the stored layout.
    if (!m_dirty && size == m_laidOutSize)
        return m_layout.preferredHeight;
    return PreferredHeightAt(size.x);
}

float Text::PreferredHeightAt(float width) const {
    return TextLayouter::PreferredHeight(m_text, EffectiveSettings(), width, m_tags.get());
}

void Text::OnEnable() {
    Graphic::OnEnable();
    Invalidation::LayoutChanged();
}

void Text::Prepare(Renderer& renderer) {
    if (m_text.empty())
        return;
    ForceLayout();
    const DrawContext ctx{renderer, 1.0f, std::nullopt};
    const Affine2 m = ctx.LocalToPixel(Rect());
    // The scale is the length of the transformed x axis, so rotation does not change it. Draw
    // computes scale and key the same way, and the two should stay in step.
    TextDrawer::Prepare(renderer.Sdl(), m_layout, std::hypot(m.a, m.b),
                        {m_imageId, m_layoutVersion});
}

void Text::Draw(DrawContext& ctx) {
    if (m_text.empty())
        return;
    ForceLayout();
    const Affine2 m = ctx.LocalToPixel(Rect());
    const fog::Rect r = Rect().LocalRect();
    // The layout's origin is the top left corner, hence YMax rather than y.
    const Vector2 origin = m.Apply({r.x, r.YMax()});
    const float scale = std::hypot(m.a, m.b);
    // The text colour's RGB is already in the layout, so only its alpha joins here: 0.5 for the
    // tint, 0.5 for the colour and 1 for the context give 0.25.
    const Color tint{m_tint.r, m_tint.g, m_tint.b, m_tint.a * m_color.a * ctx.alpha};
    if (tint.a <= 0.0f)
        return;
    // The pointer passed below refers to this local, so it is valid only during the call.
    const std::optional<PixelTarget> direct = ctx.renderer.Direct();
    TextDrawer::Draw(ctx.renderer.Sdl(), m_layout, origin, scale, tint,
                     {m_imageId, m_layoutVersion}, direct ? &*direct : nullptr);
}

}  // namespace fog
