// Draws the faces of the music and sound switches as PNG files: a dark rounded square button with a note
// or a speaker, white when on, greyed and struck through in red when muted; and the red and black tabs of
// the weapon panel's name buttons. The output is the same on every run, so the files in content/sprites can
// be regenerated.
//
//     draw_icons <content/sprites>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int width = 128, height = 128;
constexpr int samples = 4;  // per side of a pixel, for smooth edges

struct Rgba {
    float r, g, b, a;
};

// Inside a shape at a point (pixels, y down).
using Shape = std::function<bool(float x, float y)>;

struct Layer {
    Shape shape;
    Rgba colour;
};

Shape roundedRect(float x0, float y0, float x1, float y1, float radius) {
    return [=](float x, float y) {
        const float dx = std::max({x0 + radius - x, 0.0f, x - (x1 - radius)});
        const float dy = std::max({y0 + radius - y, 0.0f, y - (y1 - radius)});
        return x >= x0 && x <= x1 && y >= y0 && y <= y1 && dx * dx + dy * dy <= radius * radius;
    };
}

Shape ellipse(float cx, float cy, float rx, float ry, float tilt) {
    const float c = std::cos(tilt), s = std::sin(tilt);
    return [=](float x, float y) {
        const float u = ((x - cx) * c + (y - cy) * s) / rx, v = (-(x - cx) * s + (y - cy) * c) / ry;
        return u * u + v * v <= 1.0f;
    };
}

// A thick straight stroke from (ax, ay) to (bx, by) with square ends.
Shape segment(float ax, float ay, float bx, float by, float thickness) {
    return [=](float x, float y) {
        const float dx = bx - ax, dy = by - ay, length = std::hypot(dx, dy);
        const float along = ((x - ax) * dx + (y - ay) * dy) / length, across = ((x - ax) * dy - (y - ay) * dx) / length;
        return along >= 0 && along <= length && std::abs(across) <= thickness / 2;
    };
}

// A ring's part between two angles (radians, 0 pointing right, y down).
Shape arc(float cx, float cy, float radius, float thickness, float from, float to) {
    return [=](float x, float y) {
        const float d = std::hypot(x - cx, y - cy), angle = std::atan2(y - cy, x - cx);
        return std::abs(d - radius) <= thickness / 2 && angle >= from && angle <= to;
    };
}

// The speaker's box and its cone, opening to the right.
Shape speakerBody(float cx, float cy) {
    return [=](float x, float y) {
        const bool box = x >= cx - 30 && x <= cx - 14 && std::abs(y - cy) <= 13;
        const float t = (x - (cx - 14)) / 24.0f;  // 0 at the cone's neck, 1 at its mouth
        const bool cone = t >= 0 && t <= 1 && std::abs(y - cy) <= 13 + t * 17;
        return box || cone;
    };
}

Shape anyOf(std::vector<Shape> parts) {
    return [parts = std::move(parts)](float x, float y) {
        return std::any_of(parts.begin(), parts.end(), [&](const Shape& s) { return s(x, y); });
    };
}

const Rgba face{0.25f, 0.25f, 0.32f, 1}, rim{0.38f, 0.38f, 0.48f, 1};
const Rgba glyphOn{0.97f, 0.97f, 0.97f, 1}, glyphOff{0.55f, 0.55f, 0.6f, 1};
const Rgba strike{0.92f, 0.22f, 0.2f, 1};
constexpr float iconX = 64, iconY = 64;  // the glyph's centre

Shape note() {
    return anyOf({ellipse(iconX - 18, iconY + 22, 13, 9, -0.35f), ellipse(iconX + 20, iconY + 14, 13, 9, -0.35f),
                  segment(iconX - 7, iconY + 20, iconX - 7, iconY - 28, 6), segment(iconX + 31, iconY + 12, iconX + 31, iconY - 36, 6),
                  segment(iconX - 10, iconY - 26, iconX + 34, iconY - 36, 12)});
}

Shape speaker(bool waves) {
    std::vector<Shape> parts{speakerBody(iconX - 4, iconY)};
    if (waves)
        for (float radius : {16.0f, 30.0f}) parts.push_back(arc(iconX + 10, iconY, radius, 6, -0.8f, 0.8f));
    return anyOf(std::move(parts));
}

std::vector<Layer> faceOf(const Shape& glyph, bool muted) {
    std::vector<Layer> layers{{roundedRect(0, 0, width, height, 18), rim}, {roundedRect(5, 5, width - 5, height - 5, 14), face},
                              {glyph, muted ? glyphOff : glyphOn}};
    if (muted) {
        // A rim of the face's colour keeps the strike apart from the glyph beneath it.
        layers.push_back({segment(iconX - 38, iconY + 38, iconX + 38, iconY - 38, 20), face});
        layers.push_back({segment(iconX - 38, iconY + 38, iconX + 38, iconY - 38, 10), strike});
    }
    return layers;
}

// The faces of the weapon panel's name buttons: a plain rounded tab, red for the weapon on show and black
// for the others.
std::vector<Layer> tabOf(Rgba rimColour, Rgba faceColour) {
    return {{roundedRect(0, 0, width, height, 18), rimColour}, {roundedRect(6, 6, width - 6, height - 6, 14), faceColour}};
}

std::vector<unsigned char> paint(const std::vector<Layer>& layers) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    const float x = px + (sx + 0.5f) / samples, y = py + (sy + 0.5f) / samples;
                    Rgba c{0, 0, 0, 0};
                    for (const Layer& l : layers)
                        if (l.shape(x, y)) c = l.colour;  // later layers cover earlier ones
                    r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
                }
            unsigned char* out = &pixels[(static_cast<std::size_t>(py) * width + px) * 4];
            // Straight (not premultiplied) alpha, as PNG keeps it.
            const float n = samples * samples;
            const float cover = a / n;
            out[0] = static_cast<unsigned char>(std::lround(a > 0 ? 255 * r / a : 0));
            out[1] = static_cast<unsigned char>(std::lround(a > 0 ? 255 * g / a : 0));
            out[2] = static_cast<unsigned char>(std::lround(a > 0 ? 255 * b / a : 0));
            out[3] = static_cast<unsigned char>(std::lround(255 * cover));
        }
    return pixels;
}

bool write(const std::filesystem::path& file, const std::vector<unsigned char>& pixels) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, file.string().c_str(), 0, pixels.data(), width * 4, nullptr)) {
        std::fprintf(stderr, "draw_icons: cannot write %s: %s\n", file.string().c_str(), image.message);
        return false;
    }
    std::printf("%s\n", file.string().c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_icons <content/sprites>\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code made;
    std::filesystem::create_directories(out, made);
    struct Icon {
        const char* name;
        Shape glyph;
        bool muted;
    };
    const Icon icons[] = {{"music_on", note(), false}, {"music_off", note(), true}, {"sound_on", speaker(true), false},
                          {"sound_off", speaker(false), true}};
    bool ok = true;
    for (const Icon& icon : icons) ok = write(out / (std::string(icon.name) + ".png"), paint(faceOf(icon.glyph, icon.muted))) && ok;
    struct Tab {
        const char* name;
        Rgba rim, face;
    };
    const Tab tabs[] = {{"weapon_name_red", {0.95f, 0.45f, 0.4f, 1}, {0.75f, 0.12f, 0.1f, 1}},
                        {"weapon_name_black", {0.35f, 0.35f, 0.42f, 1}, {0.07f, 0.07f, 0.09f, 1}}};
    for (const Tab& tab : tabs) ok = write(out / (std::string(tab.name) + ".png"), paint(tabOf(tab.rim, tab.face))) && ok;
    return ok ? 0 : 1;
}
