#pragma once

#include <cstdint>

namespace fog {

// Rows of ARGB pixels in memory that pictures can be blended into straight, without the
// renderer: the headless surface. `clip` bounds what may be written.
struct PixelTarget {
    std::uint32_t* pixels = nullptr;
    int pitch = 0;  // pixels a row
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
};

// Blends a w × h picture (ARGB rows of `srcPitch` pixels, not premultiplied) with its top-left
// at (x, y) of the target, faded by `alphaMod`, inside the target's clip: each channel
// d + (s - d) * a / 255 with the source's alpha counted as 255, the way SDL's software blitter
// blends. Clear groups of pixels are skipped, opaque ones copied.
void BlendPixels(const PixelTarget& target, const std::uint32_t* src, int srcPitch, int w, int h,
                 int x, int y, std::uint8_t alphaMod);

// The same for a srcW × srcH picture shown at w × h with its top-left at (x, y): each pixel
// takes the source pixel nearest its centre.
void BlendScaledPixels(const PixelTarget& target, const std::uint32_t* src, int srcW, int srcH,
                       int x, int y, int w, int h, std::uint8_t alphaMod);

// Blends one colour (ARGB, not premultiplied) over a rectangle of the target, inside its
// clip, to exactly the pixels SDL's blended fill leaves.
void FillPixels(const PixelTarget& target, int x, int y, int w, int h, std::uint32_t colour);

}  // namespace fog
