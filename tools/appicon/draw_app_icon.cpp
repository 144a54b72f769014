// Draws the game's icon in the sizes desktops look for, as PNG files, and as an SVG for any other size,
// both from the one list of shapes below, so the two never disagree. The files go where the icon theme
// keeps an application's icon:
//
//     draw_app_icon <app id> <folder>    writes <folder>/NxN/apps/<app id>.png and scalable/apps/<app id>.svg
//
// The output is the same on every run.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr float canvas = 256;  // the shapes' own units; every size scales them
constexpr int samples = 8;      // per side of a pixel, for smooth edges at 16 pixels too
constexpr int pngSizes[] = {16, 32, 48, 64, 128, 256};

struct Rgba {
    float r, g, b, a;
};

struct Point {
    float x, y;
};

// A filled shape: a rounded rectangle when `corner` is set, else the polygon through `points`. Its
// colour runs from `top` to `bottom` over its own height (the same colour twice for a plain fill).
struct Shape {
    std::vector<Point> points;  // a rounded rectangle's two opposite corners, or the polygon
    float corner = 0;
    Rgba top, bottom;
};

Shape roundedRect(Point from, Point to, float corner, Rgba top, Rgba bottom) { return {{from, to}, corner, top, bottom}; }

Shape polygon(std::vector<Point> points, Rgba colour) { return {std::move(points), 0, colour, colour}; }

std::vector<Point> moved(std::vector<Point> points, float dx, float dy) {
    for (Point& p : points) p = {p.x + dx, p.y + dy};
    return points;
}

// A bold V with flat tops to its arms, the initial of the title.
const std::vector<Point> letterV = {{52, 62}, {104, 62}, {128, 142}, {152, 62}, {204, 62}, {154, 200}, {102, 200}};
// A slash behind the letter, low left to high right, narrowing towards its tip.
const std::vector<Point> slash = {{34, 214}, {46, 226}, {226, 40}, {206, 46}};
// A four-pointed spark where the slash ends.
const std::vector<Point> spark = {{214, 22}, {221, 43}, {242, 50}, {221, 57}, {214, 78}, {207, 57}, {186, 50}, {207, 43}};

const Rgba nightTop{0.25f, 0.18f, 0.47f, 1}, nightBottom{0.07f, 0.07f, 0.16f, 1};
const Rgba orange{1.0f, 0.55f, 0.12f, 1}, shadow{0.02f, 0.02f, 0.06f, 0.55f};
const Rgba cyan{0.35f, 0.9f, 1.0f, 0.85f}, white{1, 1, 1, 1};

// Later shapes cover earlier ones.
std::vector<Shape> icon() {
    return {roundedRect({16, 16}, {240, 240}, 44, nightTop, nightBottom), polygon(slash, cyan),
            polygon(moved(letterV, 5, 7), shadow), polygon(letterV, orange), polygon(spark, white)};
}

bool inside(const Shape& s, Point p) {
    if (s.corner > 0) {
        const Point a = s.points[0], b = s.points[1];
        const float dx = std::max({a.x + s.corner - p.x, 0.0f, p.x - (b.x - s.corner)});
        const float dy = std::max({a.y + s.corner - p.y, 0.0f, p.y - (b.y - s.corner)});
        return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && dx * dx + dy * dy <= s.corner * s.corner;
    }
    // Even-odd crossings of a ray to the right.
    bool in = false;
    for (std::size_t i = 0, j = s.points.size() - 1; i < s.points.size(); j = i++) {
        const Point a = s.points[i], b = s.points[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) in = !in;
    }
    return in;
}

std::pair<float, float> verticalExtent(const Shape& s) {
    const auto [low, high] = std::minmax_element(s.points.begin(), s.points.end(), [](Point a, Point b) { return a.y < b.y; });
    return {low->y, high->y};
}

Rgba colourAt(const Shape& s, float y) {
    const auto [y0, y1] = verticalExtent(s);
    const float t = std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f);
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    return {mix(s.top.r, s.bottom.r), mix(s.top.g, s.bottom.g), mix(s.top.b, s.bottom.b), mix(s.top.a, s.bottom.a)};
}

// Straight-alpha RGBA rows, each shape composited over what lies below it.
std::vector<unsigned char> paint(const std::vector<Shape>& shapes, int size) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(size) * size * 4);
    const float scale = canvas / size;
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0;  // premultiplied sums over the samples
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    const Point p{(px + (sx + 0.5f) / samples) * scale, (py + (sy + 0.5f) / samples) * scale};
                    Rgba c{0, 0, 0, 0};  // premultiplied
                    for (const Shape& s : shapes) {
                        if (!inside(s, p)) continue;
                        const Rgba over = colourAt(s, p.y);
                        c = {over.r * over.a + c.r * (1 - over.a), over.g * over.a + c.g * (1 - over.a),
                             over.b * over.a + c.b * (1 - over.a), over.a + c.a * (1 - over.a)};
                    }
                    r += c.r, g += c.g, b += c.b, a += c.a;
                }
            unsigned char* out = &pixels[(static_cast<std::size_t>(py) * size + px) * 4];
            auto byte = [](float v) { return static_cast<unsigned char>(std::lround(255 * std::clamp(v, 0.0f, 1.0f))); };
            out[0] = byte(a > 0 ? r / a : 0);
            out[1] = byte(a > 0 ? g / a : 0);
            out[2] = byte(a > 0 ? b / a : 0);
            out[3] = byte(a / (samples * samples));
        }
    return pixels;
}

std::string number(float v) {
    char text[16];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

std::string hex(Rgba c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(std::lround(c.r * 255)),
                  static_cast<int>(std::lround(c.g * 255)), static_cast<int>(std::lround(c.b * 255)));
    return text;
}

std::string fillOf(const Shape& s, int index, std::string& definitions) {
    const std::string solid = "fill=\"" + hex(s.top) + "\" fill-opacity=\"" + number(s.top.a) + "\"";
    if (hex(s.top) == hex(s.bottom) && s.top.a == s.bottom.a) return solid;
    const std::string id = "shade" + std::to_string(index);
    definitions += "    <linearGradient id=\"" + id + "\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">\n"
                   "      <stop offset=\"0\" stop-color=\"" + hex(s.top) + "\" stop-opacity=\"" + number(s.top.a) + "\"/>\n"
                   "      <stop offset=\"1\" stop-color=\"" + hex(s.bottom) + "\" stop-opacity=\"" + number(s.bottom.a) + "\"/>\n"
                   "    </linearGradient>\n";
    return "fill=\"url(#" + id + ")\"";
}

std::string svg(const std::vector<Shape>& shapes) {
    std::string definitions, body;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const Shape& s = shapes[i];
        const std::string fill = fillOf(s, static_cast<int>(i), definitions);
        if (s.corner > 0) {
            const Point a = s.points[0], b = s.points[1];
            body += "  <rect x=\"" + number(a.x) + "\" y=\"" + number(a.y) + "\" width=\"" + number(b.x - a.x) +
                    "\" height=\"" + number(b.y - a.y) + "\" rx=\"" + number(s.corner) + "\" " + fill + "/>\n";
            continue;
        }
        std::string points;
        for (const Point p : s.points) points += (points.empty() ? "" : " ") + number(p.x) + "," + number(p.y);
        body += "  <polygon points=\"" + points + "\" " + fill + "/>\n";
    }
    const std::string side = std::to_string(static_cast<int>(canvas));
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + side + "\" height=\"" + side + "\" viewBox=\"0 0 " + side + " " +
           side + "\">\n  <defs>\n" + definitions + "  </defs>\n" + body + "</svg>\n";
}

bool writePng(const fs::path& file, const std::vector<unsigned char>& pixels, int size) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size);
    image.height = static_cast<png_uint_32>(size);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), size * 4, nullptr)) {
        std::fprintf(stderr, "draw_app_icon: cannot write %s: %s\n", file.c_str(), image.message);
        return false;
    }
    return true;
}

bool writeText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (out.flush()) return true;
    std::fprintf(stderr, "draw_app_icon: cannot write %s\n", file.c_str());
    return false;
}

// The folder for one size of the theme, made when missing; empty after a message when it cannot be.
fs::path sizeFolder(const fs::path& theme, const std::string& size) {
    const fs::path folder = theme / size / "apps";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!ec) return folder;
    std::fprintf(stderr, "draw_app_icon: cannot make %s: %s\n", folder.c_str(), ec.message().c_str());
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: draw_app_icon <app id> <folder>\n");
        return 2;
    }
    const std::string id = argv[1];
    const fs::path theme = argv[2];
    const std::vector<Shape> shapes = icon();
    bool ok = true;
    for (const int size : pngSizes) {
        const fs::path folder = sizeFolder(theme, std::to_string(size) + "x" + std::to_string(size));
        ok = !folder.empty() && writePng(folder / (id + ".png"), paint(shapes, size), size) && ok;
    }
    const fs::path scalable = sizeFolder(theme, "scalable");
    ok = !scalable.empty() && writeText(scalable / (id + ".svg"), svg(shapes)) && ok;
    return ok ? 0 : 1;
}
