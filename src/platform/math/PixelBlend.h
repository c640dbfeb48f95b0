#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace fog {

// Rows of ARGB pixels in memory that pictures can be blended into straight, without the
// renderer: the headless surface. `clip` bounds what may be written.
struct PixelTarget {
    std::uint32_t* pixels = nullptr;
    int pitch = 0;  // pixels a row
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
};

namespace pixel_blend {

using U16x8 = std::uint16_t __attribute__((vector_size(16)));
using U8x8 = std::uint8_t __attribute__((vector_size(8)));

// Two ARGB pixels (not premultiplied) over two others, each channel d + (s - d) * a / 255 with
// the source's alpha channel counted as 255, the way SDL's software blitter blends.
inline void BlendTwo(const std::uint32_t* src, std::uint32_t* dst, std::uint16_t alphaMod) {
    U8x8 s8, d8;
    std::memcpy(&s8, src, sizeof s8);
    std::memcpy(&d8, dst, sizeof d8);
    U16x8 s = __builtin_convertvector(s8, U16x8);
    const U16x8 d = __builtin_convertvector(d8, U16x8);
    U16x8 a = __builtin_shufflevector(s, s, 3, 3, 3, 3, 7, 7, 7, 7);
    if (alphaMod != 255) {
        a = a * alphaMod;
        a = (a + 1 + (a >> 8)) >> 8;
    }
    s[3] = 255;
    s[7] = 255;
    U16x8 x = s * a + d * (255 - a);
    x = (x + 1 + (x >> 8)) >> 8;
    const U8x8 out = __builtin_convertvector(x, U8x8);
    std::memcpy(dst, &out, sizeof out);
}

}  // namespace pixel_blend

// Blends a w × h picture (ARGB rows of `srcPitch` pixels) with its top-left at (x, y) of the
// target, faded by `alphaMod`, inside the target's clip. A clear pixel pair is skipped.
inline void BlendPixels(const PixelTarget& target, const std::uint32_t* src, int srcPitch, int w,
                        int h, int x, int y, std::uint8_t alphaMod) {
    const int x0 = std::max(x, target.clipX);
    const int y0 = std::max(y, target.clipY);
    const int x1 = std::min(x + w, target.clipX + target.clipW);
    const int y1 = std::min(y + h, target.clipY + target.clipH);
    if (x0 >= x1 || y0 >= y1 || alphaMod == 0)
        return;
    for (int row = y0; row < y1; ++row) {
        const std::uint32_t* s = src + static_cast<std::ptrdiff_t>(row - y) * srcPitch + (x0 - x);
        std::uint32_t* d = target.pixels + static_cast<std::ptrdiff_t>(row) * target.pitch + x0;
        const int n = x1 - x0;
        int i = 0;
        for (; i + 2 <= n; i += 2) {
            if (((s[i] | s[i + 1]) >> 24) == 0)
                continue;
            if (alphaMod == 255 && ((s[i] & s[i + 1]) >> 24) == 0xFF) {
                d[i] = s[i];
                d[i + 1] = s[i + 1];
                continue;
            }
            pixel_blend::BlendTwo(s + i, d + i, alphaMod);
        }
        if (i < n && (s[i] >> 24) != 0) {
            std::uint32_t pair[2] = {s[i], 0};
            std::uint32_t out[2] = {d[i], 0};
            pixel_blend::BlendTwo(pair, out, alphaMod);
            d[i] = out[0];
        }
    }
}

}  // namespace fog
