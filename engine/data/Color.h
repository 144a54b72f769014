#pragma once
// Colours with components in [0, 1]. In content: [r, g, b], [r, g, b, a] or "#rrggbb" / "#rrggbbaa".
namespace engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static Color lerp(Color x, Color y, float t);
    bool operator==(const Color&) const = default;
};

}  // namespace engine
