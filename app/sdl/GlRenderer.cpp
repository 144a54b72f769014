/*
 * Draws a frame with OpenGL in two layers: the scene through the main camera with the lit program,
 * then the canvases as flat rectangles with the interface program. Between them the finished scene
 * is copied into the render textures that asked for it, and full-screen passes are laid over it.
 * Five unit meshes built at start are stretched by matrices into every shape drawn. Textures for
 * text, fonts and screen copies are made on first use and cached. Uniforms, bindings and depth
 * settings persist between draws, so the steps set or restore them in a fixed order.
 */
#include "app/sdl/GlRenderer.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include "app/sdl/GlMath.h"
#include "engine/data/Resources.h"
#include "engine/world/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Widgets.h"

namespace app {

using engine::Vec3;
using gl::Mat4;

namespace {

// Without the regular font the constructor throws; without the bold one, bold labels are left out.
constexpr const char* fontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* fontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The attribute locations match those the constructor sets up. Meshes span -0.5 to 0.5, so adding
// 0.5 turns a position into a picture coordinate from 0 to 1, whatever size the model matrix
// gives.
constexpr const char* litVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 model;
uniform mat4 viewProjection;
uniform bool planar;
out vec3 worldNormal;
out vec2 uv;
void main() {
    worldNormal = mat3(model) * normal;
    // A plane's picture lies across its top, every other shape's across its front.
    uv = (planar ? vec2(position.x, -position.z) : position.xy) + 0.5;
    gl_Position = viewProjection * model * vec4(position, 1.0);
})";

// A face turned from the sun keeps the ambient share, and one facing it gets the full colour.
// Emission is added after the lighting, so it glows in shadow too.
constexpr const char* litFragment = R"(#version 330 core
in vec3 worldNormal;
in vec2 uv;
uniform vec4 color;
uniform vec3 sun;
uniform float ambient;
uniform bool textured;
uniform sampler2D image;
uniform vec2 uvScale;
uniform vec2 uvOffset;
uniform vec3 emission;
out vec4 fragment;
void main() {
    float light = ambient + (1.0 - ambient) * max(dot(normalize(worldNormal), -sun), 0.0);
    vec4 base = color;
    if (textured) {
        // Texture space has v up from the picture's bottom; the picture's rows were uploaded from the top.
        vec2 st = fract(uv * uvScale + uvOffset);
        base *= texture(image, vec2(st.x, 1.0 - st.y));
    }
    fragment = vec4(base.rgb * light + emission, base.a);
})";

// The unit corner is stretched to the rectangle's size and moved to its place in pixels. As w is
// 1, the depth written into z reaches the depth test undivided.
constexpr const char* uiVertex = R"(#version 330 core
layout(location = 0) in vec3 corner;
uniform vec4 rect;
uniform mat4 projection;
uniform float depth;
uniform bool screenImage;
out vec2 uv;
void main() {
    // A copy of the screen has its rows from the bottom up; pictures have theirs from the top down.
    uv = screenImage ? corner.xy : vec2(corner.x, 1.0 - corner.y);
    gl_Position = projection * vec4(rect.xy + corner.xy * rect.zw, 0.0, 1.0);
    gl_Position.z = depth;
})";

// The colour tints a picture or, without one, fills the rectangle by itself.
constexpr const char* uiFragment = R"(#version 330 core
in vec2 uv;
uniform vec4 color;
uniform bool textured;
uniform sampler2D image;
out vec4 fragment;
void main() {
    fragment = textured ? color * texture(image, uv) : color;
})";

// Throws with the driver's log, cut to fit the buffer, when the source does not compile.
unsigned compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        throw std::runtime_error(std::string("shader does not compile: ") + log);
    }
    return shader;
}

unsigned link(const char* vertex, const char* fragment) {
    const GLuint program = glCreateProgram();
    const GLuint v = compile(GL_VERTEX_SHADER, vertex), f = compile(GL_FRAGMENT_SHADER, fragment);
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    // A shader attached to a program is merely marked for deletion here and goes when the program
    // does.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) throw std::runtime_error("shader program does not link");
    return program;
}

// Triangles of position + normal, six floats a vertex.
using Vertices = std::vector<float>;

void put(Vertices& v, Vec3 p, Vec3 n) { v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z}); }

// A cube of side 1 around the origin, with 36 vertices. Corners are repeated per face because each
// face needs its own normal for flat shading.
Vertices boxVertices() {
    Vertices v;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : normals) {
        // Two axes across the face.
        const Vec3 a = std::abs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        // For the face with normal (1, 0, 0), a is (0, 1, 0) and b is (0, 0, 1). With the face's
        // centre c at (0.5, 0, 0), the first corner is (0.5, -0.5, -0.5).
        const Vec3 b = Vec3::cross(n, a);
        const Vec3 c = n * 0.5f;
        const Vec3 p[4] = {c - a * 0.5f - b * 0.5f, c + a * 0.5f - b * 0.5f, c + a * 0.5f + b * 0.5f, c - a * 0.5f + b * 0.5f};
        for (int i : {0, 1, 2, 0, 2, 3}) put(v, p[i], n);
    }
    return v;
}

// A ball of diameter 1, cut into rings from the top pole down and segments around the y axis. The
// defaults give 12 * 18 quads, or 1296 vertices.
Vertices sphereVertices(int rings = 12, int segments = 18) {
    Vertices v;
    auto point = [&](int ring, int seg) {
        const float theta = 3.1415927f * static_cast<float>(ring) / static_cast<float>(rings);
        const float phi = 6.2831853f * static_cast<float>(seg) / static_cast<float>(segments);
        return Vec3{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const Vec3 q[4] = {point(r, s), point(r + 1, s), point(r + 1, s + 1), point(r, s + 1)};
            // On a unit sphere a point is its own normal, so q serves as the normal and half of it
            // as the position. At the top pole q[0] and q[3] coincide, which leaves one triangle
            // of the quad without area.
            for (int i : {0, 1, 2, 0, 2, 3}) put(v, q[i] * 0.5f, q[i]);
        }
    return v;
}

// A cylinder of diameter 1 and height 1. Every segment adds two triangles for the side and one for
// each cap, 12 vertices in all.
Vertices cylinderVertices(int segments = 20) {
    Vertices v;
    for (int s = 0; s < segments; ++s) {
        const float a0 = 6.2831853f * static_cast<float>(s) / static_cast<float>(segments);
        const float a1 = 6.2831853f * static_cast<float>(s + 1) / static_cast<float>(segments);
        const Vec3 n0{std::cos(a0), 0, std::sin(a0)}, n1{std::cos(a1), 0, std::sin(a1)};
        const Vec3 top{0, 0.5f, 0}, bottom{0, -0.5f, 0};
        const Vec3 p[4] = {n0 * 0.5f + bottom, n1 * 0.5f + bottom, n1 * 0.5f + top, n0 * 0.5f + top};
        // Neighbouring segments share the normal at their common edge, so the side is shaded as
        // round. The caps repeat the same points with vertical normals to keep a sharp rim.
        put(v, p[0], n0), put(v, p[1], n1), put(v, p[2], n1);
        put(v, p[0], n0), put(v, p[2], n1), put(v, p[3], n0);
        put(v, top, {0, 1, 0}), put(v, p[3], {0, 1, 0}), put(v, p[2], {0, 1, 0});
        put(v, bottom, {0, -1, 0}), put(v, p[1], {0, -1, 0}), put(v, p[0], {0, -1, 0});
    }
    return v;
}

// A flat unit square at y 0 whose normal points up.
Vertices planeVertices() {
    Vertices v;
    const Vec3 p[4] = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}};
    for (int i : {0, 2, 1, 0, 3, 2}) put(v, p[i], {0, 1, 0});
    return v;
}

// Runs from 0 to 1, not around the origin, so the interface shader can use a corner as a fraction
// of the rectangle. That shader reads no normal; it is there to share the vertex layout of the
// other meshes.
Vertices quadVertices() {
    Vertices v;
    const Vec3 p[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (int i : {0, 1, 2, 0, 2, 3}) put(v, p[i], {0, 0, 1});
    return v;
}

// OpenGL sets the uniform on the program in use, so glUseProgram must have selected this same
// program first.
void uniform(unsigned program, const char* name, const Mat4& m) {
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, m.m);
}
void uniform(unsigned program, const char* name, engine::Color c) {
    glUniform4f(glGetUniformLocation(program, name), c.r, c.g, c.b, c.a);
}

engine::Color multiply(engine::Color a, engine::Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

// Needs a current OpenGL context, as it compiles the programs and uploads the meshes at once.
GlRenderer::GlRenderer() {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    litProgram_ = link(litVertex, litFragment);
    uiProgram_ = link(uiVertex, uiFragment);
    auto upload = [](const Vertices& v) {
        Mesh m;
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(0);
        // Vertices are 24 bytes apart, and the normal starts 12 bytes in, after the three floats
        // of the position.
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(1);
        m.count = static_cast<int>(v.size() / 6);
        return m;
    };
    box_ = upload(boxVertices());
    sphere_ = upload(sphereVertices());
    cylinder_ = upload(cylinderVertices());
    plane_ = upload(planeVertices());
    quad_ = upload(quadVertices());
    // Opens one font now, so a missing file is reported at start and not by absent labels later.
    // It stays in the cache.
    if (!font(32, false)) throw std::runtime_error(std::string("cannot open the font ") + fontRegular + ": " + TTF_GetError());
}

// The context must still be current here, and the fonts have to be closed before TTF_Quit shuts
// the library down.
GlRenderer::~GlRenderer() {
    for (auto& [key, t] : screenTextures_) glDeleteTextures(1, &t.texture);
    for (auto& [key, t] : texts_) glDeleteTextures(1, &t.texture);
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    for (Mesh* m : {&box_, &sphere_, &cylinder_, &plane_, &quad_}) {
        glDeleteBuffers(1, &m->vbo);
        glDeleteVertexArrays(1, &m->vao);
    }
    glDeleteProgram(litProgram_);
    glDeleteProgram(uiProgram_);
    TTF_Quit();
}

// The interface comes after the scene so that it covers it. The sizes are in pixels and also set
// the viewport.
void GlRenderer::draw(engine::World& world, int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
    glViewport(0, 0, width, height);
    glClearColor(0.55f, 0.68f, 0.82f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawScene(world, width, height);
    drawInterface(world, width, height);
    // Comes last, because the marks showing which textures were used are complete once the drawing
    // is done.
    forgetReleasedScreenTextures();
    sprites_.forgetReleasedPictures();
}

void GlRenderer::drawScene(engine::World& world, int width, int height) {
    engine::Camera* cam = engine::Camera::main(world);
    // Without a main camera just the clear colour remains under the interface, and copies and
    // full-screen passes are not taken from the render system. A height of 0 would make the aspect
    // ratio divide by zero.
    if (!cam || height <= 0) return;
    const Mat4 projection = Mat4::perspective(cam->fieldOfView, static_cast<float>(width) / static_cast<float>(height),
                                              cam->nearClipPlane, cam->farClipPlane);
    const Mat4 viewProjection = projection * Mat4::view(cam->transform().position(), cam->transform().rotation());
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glUseProgram(litProgram_);
    uniform(litProgram_, "viewProjection", viewProjection);
    // The direction in which the light travels, downwards; the shader negates it to compare it
    // with the normals.
    const Vec3 sun = Vec3{-0.35f, -1.0f, -0.45f}.normalized();
    glUniform3f(glGetUniformLocation(litProgram_, "sun"), sun.x, sun.y, sun.z);
    glUniform1f(glGetUniformLocation(litProgram_, "ambient"), 0.38f);
    // The sampler reads texture unit 0, the unit useMaterial binds to.
    glUniform1i(glGetUniformLocation(litProgram_, "image"), 0);
    auto drawMesh = [&](const Mesh& mesh, const Mat4& model, engine::Color color) {
        uniform(litProgram_, "model", model);
        uniform(litProgram_, "color", color);
        glBindVertexArray(mesh.vao);
        glDrawArrays(GL_TRIANGLES, 0, mesh.count);
    };
    // See-through surfaces (blob shadows, effects) go after the solid ones and leave the depth alone, so
    // what lies behind them is drawn whatever order the renderers came in.
    for (const bool seeThrough : {false, true}) {
        // The first round takes opaque surfaces without a picture file, the second the rest. A
        // renderer alpha of 0.5 on an opaque material gives 0.5 and waits for the second.
        glDepthMask(seeThrough ? GL_FALSE : GL_TRUE);
        for (engine::MeshRenderer* r : engine::RenderSystem::of(world).renderers()) {
            const engine::Material& material = r->drawnMaterial();
            const engine::Color tint = multiply(r->color, material.color);
            // A picture may have clear pixels, so a textured surface counts as see-through.
        if ((tint.a < 1.0f || !material.mainTexture.empty()) != seeThrough) continue;
            useMaterial(world, material, r->mesh == engine::Primitive::Plane);
            const engine::Transform& t = r->transform();
            // Read from the right: the offset is applied in the entity's own space, then its
            // scale, rotation and position. The size multiplied on below acts before them all, so
            // it does not stretch the offset.
            const Mat4 placed = Mat4::translate(t.position()) * Mat4::rotate(t.rotation()) * Mat4::scale(t.lossyScale()) *
                                Mat4::translate(r->offset);
            switch (r->mesh) {
                case engine::Primitive::Box: drawMesh(box_, placed * Mat4::scale(r->size), tint); break;
                case engine::Primitive::Sphere: drawMesh(sphere_, placed * Mat4::scale(r->size), tint); break;
                case engine::Primitive::Cylinder: drawMesh(cylinder_, placed * Mat4::scale(r->size), tint); break;
                case engine::Primitive::Plane: drawMesh(plane_, placed * Mat4::scale(r->size), tint); break;
                case engine::Primitive::Capsule: {
                    // A cylinder between two half-buried spheres.
                    const float d = std::min(r->size.x, r->size.z);
                    // A size of (1, 2, 1) gives d 1 and body 1: the spheres sit at -0.5 and 0.5
                    // and reach from -1 to 1, the full height. A capsule lower than it is wide
                    // gets a body of 0.
                    const float body = std::max(r->size.y - d, 0.0f);
                    drawMesh(cylinder_, placed * Mat4::scale({r->size.x, body, r->size.z}), tint);
                    for (float end : {-0.5f, 0.5f})
                        drawMesh(sphere_, placed * Mat4::translate({0, end * body, 0}) * Mat4::scale({r->size.x, d, r->size.z}), tint);
                    break;
                }
            }
        }
    }
    // The see-through round left depth writes off.
    glDepthMask(GL_TRUE);
    // The material uniforms still hold the last renderer's values, which the shadow discs would
    // otherwise take on.
    useMaterial(world, engine::Material{}, false);
    drawShadows(world, viewProjection.m);
    glDisable(GL_DEPTH_TEST);
    engine::RenderSystem& render = engine::RenderSystem::of(world);
    // Told once the scene is drawn and before the copies and passes are fetched, so that what it
    // queues there can still be served in this frame.
    render.cameraRendered(*cam);
    for (const auto& target : render.takeScreenCopies()) {
        // screenTexture must come first, since the copy writes into storage that already exists.
        // The interface is not drawn yet and so does not appear in the copy.
        glBindTexture(GL_TEXTURE_2D, screenTexture(*target));
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, target->copiedWidth, target->copiedHeight);
    }
    drawFullScreenPasses(world, width, height);
}

// Sets the material's part of the lit program, which must be in use.
void GlRenderer::useMaterial(engine::World& world, const engine::Material& m, bool planar) {
    const unsigned texture = textureOf(world, m);
    glUniform1i(glGetUniformLocation(litProgram_, "planar"), planar);
    glUniform1i(glGetUniformLocation(litProgram_, "textured"), texture != 0);
    glUniform2f(glGetUniformLocation(litProgram_, "uvScale"), m.mainTextureScale.x, m.mainTextureScale.y);
    glUniform2f(glGetUniformLocation(litProgram_, "uvOffset"), m.mainTextureOffset.x, m.mainTextureOffset.y);
    // Black adds nothing in the shader, so it stands for no emission.
    const engine::Color e = m.emits() ? m.emissionColor : engine::Color::black();
    glUniform3f(glGetUniformLocation(litProgram_, "emission"), e.r, e.g, e.b);
    glActiveTexture(GL_TEXTURE0);
    // Bound after textureOf has run, because making or finding a screen texture changes the
    // binding itself. A texture of 0 goes with textured switched off above.
    glBindTexture(GL_TEXTURE_2D, texture);
}

// A render texture takes precedence over a picture file; 0 means the material has neither.
unsigned GlRenderer::textureOf(engine::World& world, const engine::Material& m) {
    if (m.mainRenderTexture) return screenTexture(*m.mainRenderTexture);
    return m.mainTexture.empty() ? 0 : sprites_.texture(world.resources().contentDir(), m.mainTexture);
}

// Finds the OpenGL texture belonging to a render texture by its address, making it on first use,
// and marks it as used in this frame.
unsigned GlRenderer::screenTexture(const engine::RenderTexture& target) {
    ScreenTexture& t = screenTextures_[&target];
    if (!t.texture) glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    if (t.width != target.width || t.height != target.height) {
        t.width = target.width;
        t.height = target.height;
        const GLint format = target.format == engine::TextureFormat::RGB24 ? GL_RGB8 : GL_RGBA8;
        // The null pointer reserves storage without filling it; the pixels arrive with the screen
        // copy. A change of size repeats this and drops the old contents.
        glTexImage2D(GL_TEXTURE_2D, 0, format, t.width, t.height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    t.seen = true;
    return t.texture;
}

void GlRenderer::forgetReleasedScreenTextures() {
    // A texture no material or effect drew or copied into this frame may have been released by the game; its
    // address could be reused, so its pixels are let go (a texture in use is made again on its next use).
    for (auto it = screenTextures_.begin(); it != screenTextures_.end();) {
        // Reads the mark and clears it in one step, so it has to be earned again in the next
        // frame. A texture used in frame 10 but not in 11 is deleted at the end of 11.
        if (std::exchange(it->second.seen, false)) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.texture);
        it = screenTextures_.erase(it);
    }
}

// Lays each pass over the whole window in the order received, above the scene and below the
// interface.
void GlRenderer::drawFullScreenPasses(engine::World& world, int width, int height) {
    const auto passes = engine::RenderSystem::of(world).takeFullScreenPasses();
    if (passes.empty()) return;
    glUseProgram(uiProgram_);
    uniform(uiProgram_, "projection", Mat4::ortho(static_cast<float>(width), static_cast<float>(height)));
    glUniform1i(glGetUniformLocation(uiProgram_, "image"), 0);
    glUniform1f(glGetUniformLocation(uiProgram_, "depth"), 0.0f);
    glBindVertexArray(quad_.vao);
    for (const engine::RenderSystem::FullScreenPass& p : passes) {
        glUniform1i(glGetUniformLocation(uiProgram_, "screenImage"), p.material.mainRenderTexture != nullptr);
        drawRect({{0, 0}, {static_cast<float>(width), static_cast<float>(height)}}, p.material.color, textureOf(world, p.material));
    }
    // The interface uses this program next, and its pictures have their rows the other way up.
    glUniform1i(glGetUniformLocation(uiProgram_, "screenImage"), 0);
}

// Relies on drawScene having the lit program in use with the camera's matrix set.
void GlRenderer::drawShadows(engine::World& world, const float*) {
    // The blobs the render system placed for this frame: a dark disc on the ground, fading with height.
    glDepthMask(GL_FALSE);
    for (const engine::RenderSystem::Shadow& s : engine::RenderSystem::of(world).shadows()) {
        // The cylinder is flattened to a height of 0.01 and raised by 0.015, so its underside is
        // 0.01 above the ground and does not flicker against it.
        const Mat4 model = Mat4::translate(s.ground + Vec3::up() * 0.015f) * Mat4::scale({s.size, 0.01f, s.size});
        uniform(litProgram_, "model", model);
        // At height 0 the disc has an alpha of 0.45, at height 2 only 0.15.
        uniform(litProgram_, "color", engine::Color{0.05f, 0.05f, 0.08f, 0.45f / (1.0f + s.height)});
        glBindVertexArray(cylinder_.vao);
        glDrawArrays(GL_TRIANGLES, 0, cylinder_.count);
    }
    glDepthMask(GL_TRUE);
}

// Canvases are drawn in the UI system's order, so among those without a depth test a later one
// covers an earlier one.
void GlRenderer::drawInterface(engine::World& world, int width, int height) {
    glUseProgram(uiProgram_);
    uniform(uiProgram_, "projection", Mat4::ortho(static_cast<float>(width), static_cast<float>(height)));
    glUniform1i(glGetUniformLocation(uiProgram_, "image"), 0);
    glBindVertexArray(quad_.vao);
    const engine::Camera* cam = engine::Camera::main(world);
    for (engine::Canvas* canvas : engine::UISystem::of(world).canvases()) {
        // A camera canvas without a main camera is drawn flat, like the others.
        const bool onPlane = canvas->renderMode == engine::CanvasRenderMode::ScreenSpaceCamera && cam;
        if (onPlane) {
            // The plane's depth as the scene's projection gives it: what the scene drew nearer stays in front.
            const float n = cam->nearClipPlane, f = cam->farClipPlane;
            const float d = std::clamp(canvas->planeDistance, n, f * 0.99f);  // short of the cleared depth
            // The same result as Mat4::perspective after the division by w. With n 1, f 100 and d
            // 10 it is about 0.82; d equal to n gives -1.
            glUniform1f(glGetUniformLocation(uiProgram_, "depth"), (f + n) / (f - n) - 2 * f * n / ((f - n) * d));
            glEnable(GL_DEPTH_TEST);
            // The widgets of a canvas share one depth. If they wrote it, a child would fail the
            // depth test against the parent drawn just before it.
            glDepthMask(GL_FALSE);
        } else {
            glUniform1f(glGetUniformLocation(uiProgram_, "depth"), 0.0f);
        }
        drawWidget(canvas->entity(), canvas->scaleFactor());
        if (onPlane) {
            // Puts back the state that flat canvases and the next frame's clear expect.
            glDisable(GL_DEPTH_TEST);
            glDepthMask(GL_TRUE);
        }
    }
}

// Takes pixels from the bottom left, and needs the interface program in use and the quad bound.
// Texture 0 draws plain colour.
void GlRenderer::drawRect(engine::Rect r, engine::Color color, unsigned texture) {
    glUniform4f(glGetUniformLocation(uiProgram_, "rect"), r.min.x, r.min.y, r.size.x, r.size.y);
    uniform(uiProgram_, "color", color);
    glUniform1i(glGetUniformLocation(uiProgram_, "textured"), texture != 0);
    if (texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    glDrawArrays(GL_TRIANGLES, 0, quad_.count);
}

// Draws the entity's image, then its text, then its children, so deeper widgets cover their
// parents. An inactive entity leaves out its whole branch.
void GlRenderer::drawWidget(engine::Entity& e, float scale) {
    if (!e.activeInHierarchy()) return;
    const engine::Rect canvasRect = engine::rectOf(e);
    // From canvas units to pixels: at a scale of 1.5, a width of 100 becomes 150.
    engine::Rect px{canvasRect.min * scale, canvasRect.size * scale};
    if (const auto* image = e.getComponent<engine::Image>(); image && image->isActiveAndEnabled()) {
        engine::Rect shown = px;
        if (image->type == engine::ImageType::Filled) {
            // The lower left corner stays put and one side shrinks: a fill of 0.25 shows 50 of 200
            // pixels. Values outside 0 to 1 are clamped.
            const float f = std::clamp(image->fillAmount, 0.0f, 1.0f);
            if (image->fillMethod == engine::FillMethod::Vertical)
                shown.size.y *= f;
            else
                shown.size.x *= f;  // radial fills are drawn as horizontal ones
        }
        // A picture made at run time is drawn instead of the sprite.
        unsigned picture = sprites_.texture(image->texture);
        if (!picture && !image->sprite.empty()) picture = sprites_.texture(e.world().resources().contentDir(), image->sprite);
        drawRect(shown, image->color, picture);
    }
    if (const auto* label = e.getComponent<engine::Text>(); label && label->isActiveAndEnabled() && !label->text.empty()) {
        // The font is rendered at its final pixel size instead of being stretched. Size 20 at a
        // scale of 0.2 would be 4 and is raised to 6.
        const int size = std::max(6, static_cast<int>(std::lround(static_cast<float>(label->fontSize) * scale)));
        if (const TextTexture* t = text(label->text, size, label->bold)) {
            // The alignment counts through a grid of three by three from the top left: the
            // remainder by 3 picks left, centre or right, the quotient top, middle or bottom.
            // Value 5 gives remainder 2 and quotient 1, the right edge at middle height.
            const auto anchor = static_cast<int>(label->alignment);
            const float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
            const float x = anchor % 3 == 0 ? px.min.x : anchor % 3 == 1 ? px.min.x + (px.size.x - w) / 2 : px.max().x - w;
            const float y = anchor / 3 == 0 ? px.max().y - h : anchor / 3 == 1 ? px.min.y + (px.size.y - h) / 2 : px.min.y;
            // Whole pixels keep the glyphs sharp; a fractional position would blur them through
            // the linear filter.
            drawRect({{std::round(x), std::round(y)}, {w, h}}, label->color, t->texture);
        }
    }
    for (engine::Entity* child : e.children()) drawWidget(*child, scale);
}

// Keeps one open font per size and weight until the destructor. A failure returns null and is not
// remembered, so the next call tries again.
TTF_Font* GlRenderer::font(int pixelSize, bool bold) {
    const auto key = std::make_pair(pixelSize, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(bold ? fontBold : fontRegular, pixelSize);
    if (f) fonts_.emplace(key, f);
    return f;
}

// The cache key leaves out the colour, since one white texture serves any tint. Returns null when
// the font or the rendering fails. Use the result before the next call, which may empty the cache.
const GlRenderer::TextTexture* GlRenderer::text(const std::string& s, int pixelSize, bool bold) {
    const auto key = std::make_tuple(s, pixelSize, bold);
    if (auto it = texts_.find(key); it != texts_.end()) return &it->second;
    if (texts_.size() > 512) {  // labels that change every frame (timers) must not pile up
        // Empties the whole cache before the new text goes in, and labels still in use are
        // rendered again when next drawn.
        for (auto& [k, t] : texts_) glDeleteTextures(1, &t.texture);
        texts_.clear();
    }
    TTF_Font* f = font(pixelSize, bold);
    if (!f) return nullptr;
    // White, so that multiplying by the label's colour in the shader yields exactly that colour.
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return nullptr;
    // On a little-endian machine this format lies in memory as red, green, blue, alpha, the byte
    // order the upload below names.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return nullptr;
    TextTexture t;
    t.width = rgba->w;
    t.height = rgba->h;
    glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    // SDL may pad its rows, so OpenGL is told their real length in pixels, the pitch in bytes
    // divided by 4. The setting is global and goes back to 0 for other uploads.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // glTexImage2D has copied the pixels by now, so the surface can go.
    SDL_FreeSurface(rgba);
    return &texts_.emplace(key, t).first->second;
}

}  // namespace app
