#pragma once

#include <string>

#include "platform/math/Geometry.h"
#include "platform/scene/Component.h"

namespace fog {

class Image;

// A backdrop picture that always lies on one flat colour (the screen's background, drawn right
// before it): its image shows the picture drawn once onto that colour, at the size it is shown,
// which the renderer copies each frame instead of blending a large translucent picture. When
// the shown size changes (the window's scale), the old copy is drawn scaled until the size has
// settled, and then the copy is made again: a window dragged through many sizes makes one.
// The picture is the image's sprite as the template gives it; the image's colour still
// applies (a fade). The copy of an SVG picture is made on a worker thread; a page that is to
// show later asks for it ahead (Prepare), so that the frame it shows in finds it made.
class FlatBackdrop : public Component {
public:
    // Frames a new size must last before the copy is made for it.
    static constexpr int kSettleFrames = 15;

    explicit FlatBackdrop(Color liesOn) : m_liesOn(liesOn) {}

    // Starts making the copy for the size the backdrop has now, shown or not.
    void Prepare();
    void Update() override;

private:
    bool Bind();
    // The size the image draws at, in pixels, as the image measures it; `w` × `h` rounded.
    Vector2 PixelSize(int& w, int& h) const;
    std::string CopyName(int w, int h) const;
    // Starts making that copy unless it exists; false when it must be made here and now.
    bool StartCopy(Vector2 pixelSize, int w, int h);
    void Flatten(Vector2 pixelSize, int w, int h);

    Color m_liesOn;
    Image* m_image = nullptr;
    std::string m_picture;
    int m_pixelWidth = 0;  // of the copy shown
    int m_pixelHeight = 0;
    int m_nextWidth = 0;  // the size now shown, while it settles
    int m_nextHeight = 0;
    int m_settling = 0;  // frames it has lasted
};

}  // namespace fog
