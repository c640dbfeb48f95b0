#pragma once

#include <cmath>

#include "platform/math/Geometry.h"

namespace fog {

// A 2D affine map: x' = a·x + c·y + tx, y' = b·x + d·y + ty. Rect transforms compose these
// from the canvas root down; the renderer appends the world-to-pixel map.
struct Affine2 {
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    static Affine2 Identity() { return {}; }
    static Affine2 Translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine2 Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine2 RotationDegrees(float degrees) {
        const float r = degrees * 3.14159265358979f / 180.0f;
        const float cs = std::cos(r);
        const float sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // Translation · rotation · scale, the local map of a transform.
    static Affine2 Trs(Vector2 t, float degrees, Vector2 s) {
        if (degrees == 0.0f)
            return {s.x, 0, 0, s.y, t.x, t.y};
        const float r = degrees * 3.14159265358979f / 180.0f;
        const float cs = std::cos(r);
        const float sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    friend Affine2 operator*(const Affine2& m, const Affine2& n) {
        return {m.a * n.a + m.c * n.b,          m.b * n.a + m.d * n.b,
                m.a * n.c + m.c * n.d,          m.b * n.c + m.d * n.d,
                m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
    }

    float Determinant() const { return a * d - b * c; }
    Affine2 Inverse() const {
        const float det = Determinant();
        if (det == 0.0f)
            return {0, 0, 0, 0, 0, 0};
        const float inv = 1.0f / det;
        return {
            d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
    // Rotation of the x axis, in degrees (counter-clockwise, y up).
    float AngleDegrees() const { return std::atan2(b, a) * 180.0f / 3.14159265358979f; }
    bool IsAxisAligned() const { return b == 0.0f && c == 0.0f; }
};

}  // namespace fog
