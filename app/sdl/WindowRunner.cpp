#include "app/sdl/WindowRunner.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/InputRecording.h"
#include "app/LoadFailureScreen.h"
#include "app/sdl/AdOverlay.h"
#include "app/Session.h"
#include "app/StopSignals.h"
#include "app/headless/Report.h"
#include "app/sdl/FramePacer.h"
#include "app/sdl/GlRenderer.h"
#include "app/sdl/MixerBackend.h"
#include "app/sdl/Screenshot.h"
#include "app/sdl/SdlDevices.h"
#include "app/sdl/ShadowGround.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/net/Links.h"
#include "engine/render/RenderSystem.h"

namespace app {

namespace {

// The window and its OpenGL context, closed in the right order.
struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ~Window() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
    SDL_Point size() const {
        SDL_Point p{};
        SDL_GetWindowSize(window, &p.x, &p.y);
        return p;
    }
    SDL_Point drawable() const {
        SDL_Point p{};
        SDL_GL_GetDrawableSize(window, &p.x, &p.y);
        return p;
    }
};

// Without a display SDL falls back to a video driver that shows nothing, and a window nobody sees would
// run until killed; such a driver is used only when SDL_VIDEODRIVER names it.
bool showsNothingUnasked() {
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver != "offscreen" && driver != "dummy") return false;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    std::istringstream list(asked ? asked : "");
    for (std::string name; std::getline(list, name, ',');)
        if (SDL_strcasecmp(name.c_str(), driver.c_str()) == 0) return false;
    return true;
}

// 0 when the window is open; else the exit code, after a message.
int openWindow(Window& w, const Options& o) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches come as touches, not as a mouse too
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // stop signals end the run through app/StopSignals
    // A desktop matches a window to its menu entry and icon by this class (X11) or app id (Wayland); one
    // set in the environment is kept.
    setenv("SDL_VIDEO_X11_WMCLASS", VEXTRAL_APP_ID, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", VEXTRAL_APP_ID, 0);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "vextral: cannot open a window: %s (run with --headless)\n", SDL_GetError());
        return 1;
    }
    if (showsNothingUnasked()) {
        std::fprintf(stderr, "vextral: no display to open a window on; run with --headless (or choose "
                             "SDL_VIDEODRIVER=offscreen to draw off screen)\n");
        return 2;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w.window = SDL_CreateWindow("Vextral", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (w.window) w.context = SDL_GL_CreateContext(w.window);
    if (!w.window || !w.context) {
        std::fprintf(stderr, "vextral: cannot open an OpenGL 3.3 window: %s (run with --headless)\n", SDL_GetError());
        return 1;
    }
    // Adaptive vsync where the driver has it, else plain vsync.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    return 0;
}

// Takes the window's pending events; false once the window is closed.
bool handleEvents(Window& w, SdlDevices& devices, engine::World& world, bool& fullscreen) {
    for (SDL_Event e; SDL_PollEvent(&e);) {
        if (e.type == SDL_QUIT) return false;
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
            fullscreen = !fullscreen;
            SDL_SetWindowFullscreen(w.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        }
        if (e.type == SDL_WINDOWEVENT) switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    devices.releaseAll();
                    world.onApplicationFocus.raise(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: world.onApplicationFocus.raise(true); break;
                case SDL_WINDOWEVENT_MINIMIZED: world.onApplicationPause.raise(true); break;
                case SDL_WINDOWEVENT_RESTORED: world.onApplicationPause.raise(false); break;
                default: break;
            }
        devices.handle(e, w.size(), w.drawable());
    }
    return true;
}

// The shortest time a frame may take: the settings' target frame rate caps the rate (vsync may be off
// or faster), and a script's fixed frame time is played at the pace of real time.
double framePeriod(const engine::World& world, bool fixedStep, double dt) {
    const int target = world.time().targetFrameRate();
    const double capped = target > 0 ? 1.0 / target : 0.0;
    return fixedStep ? std::max(dt, capped) : capped;
}

}  // namespace

extern "C" int vextral_run_window(const Options& o) {
    Window w;
    if (const int code = openWindow(w, o)) return code;
    // Before the session opens the store, so the copy beside the recording holds it as the run starts.
    std::unique_ptr<InputRecording> recording;
    if (!o.record.empty() && !(recording = InputRecording::begin(o))) return 1;
    int failure = 0;
    auto session = openSession(o, 0, failure);
    if (!session) return failure;
    engine::World& world = *session->world;
    std::unique_ptr<GlRenderer> renderer;
    try {
        renderer = std::make_unique<GlRenderer>();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vextral: %s\n", e.what());
        return 1;
    }
    if (auto mixer = MixerBackend::open()) engine::AudioSystem::of(world).setBackend(std::move(mixer));
    engine::links::setOpener(std::make_unique<engine::SystemLinkOpener>());
    probeShadowsOnGround(world);
    // A report or trace on standard output keeps it clean for the reader; the window's own lines then go
    // to stderr.
    std::FILE* messages = o.report == "-" || o.trace == "-" ? stderr : stdout;
    std::fprintf(messages, "vextral: seed %llu\n", static_cast<unsigned long long>(session->seed));
    std::fflush(messages);  // the game is under way from here, whoever reads the output
    SdlDevices devices;
    // A script or the bot replays a run: it steps by the fixed frame time, as a headless run does, so the
    // same seed (and script) end in the same world. So does a recorded run, for its script to replay it.
    // Otherwise the devices play and the clock steps.
    const bool fixedStep = session->script != nullptr || session->bot != nullptr || recording != nullptr;
    if (!session->script && !session->bot) world.setInputSource(&devices);
    if (recording) {
        recording->start(session->seed, o);
        devices.record(&recording->writer());
    }
    // A script ends where its headless run would; the bot, at the limits given or when it quits.
    const std::uint64_t frameLimit = fixedStep && (session->script || o.frames || o.seconds) ? session->frameLimit : o.frames.value_or(0);

    bool fullscreen = o.fullscreen;
    bool failureShown = false;
    std::uint64_t frames = 0;
    double frameSeconds = 0;
    FramePacer pacer;
    AdOverlay adOverlay;
    Uint64 last = SDL_GetPerformanceCounter();
    const double tick = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    while (!stopRequested() && handleEvents(w, devices, world, fullscreen)) {
        const SDL_Point px = w.drawable();
        engine::RenderSystem::of(world).setScreenSize(px.x, px.y);
        if (session->script) session->script->setPointerScale({static_cast<float>(px.x) / 1920.0f, static_cast<float>(px.y) / 1080.0f});

        const Uint64 now = SDL_GetPerformanceCounter();
        const double dt = fixedStep ? o.dt : std::min(static_cast<double>(now - last) * tick, 0.25);
        last = now;
        if (!world.loadFailure().empty() && !failureShown) {
            std::fprintf(stderr, "vextral: %s\n", world.loadFailure().c_str());
            showLoadFailure(world);
            failureShown = true;
        }
        adOverlay.update(world);
        world.runFrame(dt, [&] { renderer->draw(world, px.x, px.y); });
        session->prefs->flushPending();
        SDL_GL_SwapWindow(w.window);
        frameSeconds += static_cast<double>(SDL_GetPerformanceCounter() - now) * tick;
        ++frames;
        if (recording) recording->frameDone(frames);
        // --seconds counts the time the run has been going, as a headless run does: frame time, which
        // neither the time scale nor a panel holding the game clock stops.
        const bool timeUp = (frameLimit && frames >= frameLimit) ||
                            (!fixedStep && o.seconds && world.time().realtimeAsDouble() >= *o.seconds - engine::clockTolerance);
        if (timeUp || world.quitRequested()) break;
        pacer.wait(framePeriod(world, fixedStep, o.dt));
    }
    int code = 0;
    if (!o.screenshot.empty()) {
        // However the run ends (its limit, a script's quit, the window closing, a stop signal), the shot
        // shows the world it ends in: drawn once more, not stepped.
        const SDL_Point px = w.drawable();
        engine::RenderSystem::of(world).setScreenSize(px.x, px.y);
        adOverlay.update(world);
        renderer->draw(world, px.x, px.y);
        if (!saveScreenshot(o.screenshot, px.x, px.y)) {
            std::fprintf(stderr, "vextral: the screenshot was not saved to %s\n", o.screenshot.c_str());
            code = 1;
        }
    }
    // The work of a frame, without the pacing's sleep: what the machine could do, not the capped rate.
    if (frames > 0)
        std::fprintf(messages, "window: %llu frames at %dx%d, %.2f ms of work a frame on average (room for %.0f frames per second)\n",
                    static_cast<unsigned long long>(frames), w.drawable().x, w.drawable().y, 1000.0 * frameSeconds / static_cast<double>(frames),
                    static_cast<double>(frames) / std::max(frameSeconds, 1e-9));
    engine::AudioSystem::of(world).setBackend(nullptr);  // the mixer closes before the window
    if (!session->finishTrace()) code = 1;
    if (recording) {
        if (recording->finish(frames))
            std::fprintf(messages, "vextral: the run is recorded in %s; its first lines say how to replay it\n", o.record.c_str());
        else
            code = 1;
    }
    if (!writeReport(o.report, buildReport(world, frames))) code = 1;
    return failureShown ? 2 : code;
}

}  // namespace app
