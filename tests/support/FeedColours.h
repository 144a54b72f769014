#pragma once
// The colours tools/promo_server/make_feed.py draws, worked out as it does (colorsys's HLS, saturation
// 0.7): game n's hue is (n - 1) / 8; an interstitial is a gradient of that hue from lightness 0.25 at
// its top row to 0.65 at its bottom; an icon is a disc of lightness 0.8 on a ground of 0.35.
#include <array>
#include <cmath>

namespace testing_support::feed_colours {

inline constexpr int games = 8;

inline std::array<int, 3> hls(double hue, double light, double saturation = 0.7) {
    const double m2 = light <= 0.5 ? light * (1 + saturation) : light + saturation - light * saturation;
    const double m1 = 2 * light - m2;
    const auto channel = [&](double h) {
        h -= std::floor(h);
        if (h < 1.0 / 6) return m1 + (m2 - m1) * h * 6;
        if (h < 0.5) return m2;
        if (h < 2.0 / 3) return m1 + (m2 - m1) * (2.0 / 3 - h) * 6;
        return m1;
    };
    return {static_cast<int>(channel(hue + 1.0 / 3) * 255), static_cast<int>(channel(hue) * 255),
            static_cast<int>(channel(hue - 1.0 / 3) * 255)};
}

inline double hue(int game) { return (game - 1) / static_cast<double>(games); }

// Interstitial n's colour at a height of the picture, 0 at its top and 1 at its bottom (above the stripes
// of its bottom fifth).
inline std::array<int, 3> interstitial(int game, double fromTop) { return hls(hue(game), 0.25 + 0.4 * fromTop); }
inline std::array<int, 3> iconDisc(int game) { return hls(hue(game), 0.8); }
inline std::array<int, 3> iconGround(int game) { return hls(hue(game), 0.35); }

inline bool near(std::array<int, 3> a, std::array<int, 3> b, int tolerance = 10) {
    for (int c = 0; c < 3; ++c)
        if (std::abs(a[c] - b[c]) > tolerance) return false;
    return true;
}

}  // namespace testing_support::feed_colours
