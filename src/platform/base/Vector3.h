#pragma once

namespace fog {

// A point in world space (canvas units / 100, origin at the canvas centre, y up).
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    friend bool operator==(const Vector3&, const Vector3&) = default;
};

}  // namespace fog
