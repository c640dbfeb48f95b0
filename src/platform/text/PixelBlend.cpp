#include "platform/text/PixelBlend.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace fog {
namespace {

using U16x16 = std::uint16_t __attribute__((vector_size(32)));
using U8x16 = std::uint8_t __attribute__((vector_size(16)));

// Where the machine has wider vectors, the row loop is built for them too and picked at run time.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define FOG_PIXEL_BLEND_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define FOG_PIXEL_BLEND_CLONES
#endif

// Four ARGB pixels (not premultiplied) over four others, each channel d + (s - d) * a / 255
// with the source's alpha channel counted as 255, the way SDL's software blitter blends.
inline __attribute__((always_inline)) void BlendFour(const std::uint32_t* src, std::uint32_t* dst,
                                                     std::uint16_t alphaMod) {
    U8x16 s8, d8;
    std::memcpy(&s8, src, sizeof s8);
    std::memcpy(&d8, dst, sizeof d8);
    U16x16 s = __builtin_convertvector(s8, U16x16);
    const U16x16 d = __builtin_convertvector(d8, U16x16);
    U16x16 a =
        __builtin_shufflevector(s, s, 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
    if (alphaMod != 255) {
        a = a * alphaMod;
        a = (a + 1 + (a >> 8)) >> 8;
    }
    s[3] = s[7] = s[11] = s[15] = 255;
    U16x16 x = s * a + d * (255 - a);
    x = (x + 1 + (x >> 8)) >> 8;
    const U8x16 out = __builtin_convertvector(x, U8x16);
    std::memcpy(dst, &out, sizeof out);
}

// One row of n pixels; clear groups of four are skipped, opaque ones copied.
FOG_PIXEL_BLEND_CLONES void BlendRow(const std::uint32_t* s, std::uint32_t* d, int n,
                                     std::uint16_t alphaMod) {
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const std::uint32_t any = s[i] | s[i + 1] | s[i + 2] | s[i + 3];
        if ((any >> 24) == 0)
            continue;
        const std::uint32_t all = s[i] & s[i + 1] & s[i + 2] & s[i + 3];
        if (alphaMod == 255 && (all >> 24) == 0xFF) {
            std::memcpy(d + i, s + i, 16);
            continue;
        }
        BlendFour(s + i, d + i, alphaMod);
    }
    if (i < n) {
        std::uint32_t in[4] = {0, 0, 0, 0};
        std::uint32_t out[4] = {0, 0, 0, 0};
        std::memcpy(in, s + i, (n - i) * 4);
        std::memcpy(out, d + i, (n - i) * 4);
        BlendFour(in, out, alphaMod);
        std::memcpy(d + i, out, (n - i) * 4);
    }
}

// Four pixels blended at once: the compiler does not vectorise a loop of unknown length by
// itself at this optimisation level (GCC and Clang both take these vector types).
using FourPixels = std::uint32_t __attribute__((vector_size(16)));

// d * (255 - a) / 255 + c * a / 255 on each channel of ARGB pixels, alpha included (its colour
// being 255), as SDL's blended fill computes it. Red and blue, then alpha and green, share one
// multiplication in the halves of a word, where (x + 1 + (x >> 8)) >> 8 is x / 255.
template <typename P>
inline __attribute__((always_inline)) P BlendOver(P d, std::uint32_t inva, std::uint32_t addRb,
                                                  std::uint32_t addAg) {
    P rb = (d & 0x00FF00FFu) * inva;
    P ag = ((d >> 8) & 0x00FF00FFu) * inva;
    rb = ((rb + 0x00010001u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    ag = ((ag + 0x00010001u + ((ag >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    return (rb + addRb) | ((ag + addAg) << 8);
}

FOG_PIXEL_BLEND_CLONES void FillRow(std::uint32_t* row, int n, std::uint32_t inva,
                                    std::uint32_t addRb, std::uint32_t addAg) {
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        FourPixels d;
        std::memcpy(&d, row + x, sizeof d);
        d = BlendOver(d, inva, addRb, addAg);
        std::memcpy(row + x, &d, sizeof d);
    }
    for (; x < n; ++x)
        row[x] = BlendOver(row[x], inva, addRb, addAg);
}

}  // namespace

void FillPixels(const PixelTarget& target, int x, int y, int w, int h, std::uint32_t colour) {
    const int x0 = std::max(x, target.clipX);
    const int y0 = std::max(y, target.clipY);
    const int x1 = std::min(x + w, target.clipX + target.clipW);
    const int y1 = std::min(y + h, target.clipY + target.clipH);
    if (x0 >= x1 || y0 >= y1)
        return;
    const std::uint32_t a = colour >> 24, inva = 255 - a;
    const std::uint32_t r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
    const std::uint32_t addRb = ((r * a / 255) << 16) | (b * a / 255);
    const std::uint32_t addAg = (a << 16) | (g * a / 255);
    for (int row = y0; row < y1; ++row)
        FillRow(target.pixels + static_cast<std::ptrdiff_t>(row) * target.pitch + x0, x1 - x0, inva,
                addRb, addAg);
}

void BlendPixels(const PixelTarget& target, const std::uint32_t* src, int srcPitch, int w, int h,
                 int x, int y, std::uint8_t alphaMod) {
    const int x0 = std::max(x, target.clipX);
    const int y0 = std::max(y, target.clipY);
    const int x1 = std::min(x + w, target.clipX + target.clipW);
    const int y1 = std::min(y + h, target.clipY + target.clipH);
    if (x0 >= x1 || y0 >= y1 || alphaMod == 0)
        return;
    for (int row = y0; row < y1; ++row) {
        BlendRow(src + static_cast<std::ptrdiff_t>(row - y) * srcPitch + (x0 - x),
                 target.pixels + static_cast<std::ptrdiff_t>(row) * target.pitch + x0, x1 - x0,
                 alphaMod);
    }
}

void BlendScaledPixels(const PixelTarget& target, const std::uint32_t* src, int srcW, int srcH,
                       int x, int y, int w, int h, std::uint8_t alphaMod) {
    if (w == srcW && h == srcH) {
        BlendPixels(target, src, srcW, w, h, x, y, alphaMod);
        return;
    }
    const int x0 = std::max(x, target.clipX);
    const int y0 = std::max(y, target.clipY);
    const int x1 = std::min(x + w, target.clipX + target.clipW);
    const int y1 = std::min(y + h, target.clipY + target.clipH);
    if (x0 >= x1 || y0 >= y1 || alphaMod == 0 || srcW <= 0 || srcH <= 0)
        return;
    auto nearest = [](int i, int shown, int source) {
        const long long s = ((2LL * i + 1) * source) / (2LL * shown);
        return static_cast<int>(std::min<long long>(s, source - 1));
    };
    std::vector<int> columns(static_cast<std::size_t>(x1 - x0));
    for (int c = x0; c < x1; ++c)
        columns[c - x0] = nearest(c - x, w, srcW);
    std::vector<std::uint32_t> row(columns.size());
    int lastSource = -1;
    for (int r = y0; r < y1; ++r) {
        const int sy = nearest(r - y, h, srcH);
        // Rows scaled up repeat their source row: it is gathered once.
        if (sy != lastSource) {
            const std::uint32_t* line = src + static_cast<std::ptrdiff_t>(sy) * srcW;
            for (std::size_t i = 0; i < columns.size(); ++i)
                row[i] = line[columns[i]];
            lastSource = sy;
        }
        BlendRow(row.data(), target.pixels + static_cast<std::ptrdiff_t>(r) * target.pitch + x0,
                 x1 - x0, alphaMod);
    }
}

}  // namespace fog
