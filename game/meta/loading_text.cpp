/*
 * Runs a scene load as a frame-by-frame sequence while the caption animates on its own frame
 * counter. Activation of the new scene is held back, so progress stops at heldProgress; that value
 * is the signal to show "99%" for a while, then "Done", and only then let the scene in. Opening
 * the panel must come before starting a load, because opening resets the state and records what it
 * hides.
 */
#include "game/meta/loading_text.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Widgets.h"
#include "engine/world/SceneManager.h"
#include "engine/world/World.h"

namespace game {

namespace {
// A load held back from activation reports this much progress and no more.
constexpr float heldProgress = 0.9f;
constexpr const char* dotCaptions[] = {"LOADING ...", "LOADING .", "LOADING .."};  // by changer mod 3
}  // namespace

void loading_text::reflect(engine::TypeBuilder<loading_text>& t) {
    t.field("loading_string", &loading_text::loading_string)
        .field("objs", &loading_text::objs)
        .field("percentage_loaded", &loading_text::percentage_loaded)
        .field("loading_bar", &loading_text::loading_bar)
        .field("loading_bar_bg", &loading_text::loading_bar_bg)
        .field("counter", &loading_text::counter, engine::atLeast(0))
        .method("start_loading", &loading_text::start_loading)
        .method("start_loading_loaded", &loading_text::start_loading_loaded);
}

void loading_text::onActivate() {
    loaded = false;
    hidden_.clear();
    // Only entities that are on now are recorded, so a failed load does not switch on something
    // that was already hidden before the panel opened.
    for (const auto& obj : objs)
        if (obj && obj->activeSelf()) {
            hidden_.push_back(obj);
            obj->setActive(false);
        }
}

void loading_text::onFrame() {
    if (++looper < framesPerDot) return;
    looper = 0;
    ++changer;
    // changer is raised before it is used, so from 0 the captions run one dot, two dots, three
    // dots, then repeat.
    if (loading_string) loading_string->text = loaded ? "Wait! Loading Completed" : dotCaptions[changer % 3];
}

void loading_text::start_loading(const std::string& scene) { startSequence(load(scene)); }

void loading_text::start_loading_loaded() { start_loading(world().scenes().activeScene().name); }

// The scene name is taken by value because the sequence outlives the call that started it, and a
// reference could dangle after the first wait.
engine::Sequence loading_text::load(std::string scene) {
    co_await engine::next_frame();
    const auto op = world().scenes().loadAsync(scene);
    op->allowSceneActivation = false;
    // Watched until the scene takes over, so a scene that is read but cannot be built is caught too.
    while (!op->isDone() && !op->failed()) {
        // Once loaded is set the display is left alone; otherwise progress moving past 0.9 would
        // replace "Done" with a percentage.
        if (!loaded) showProgress(op->progress(), op);
        co_await engine::next_frame();
    }
    if (op->failed()) giveUp(scene);
}

// The loader logged why; the player is put back where the panel found them instead of waiting forever.
void loading_text::giveUp(const std::string& scene) {
    engine::log::warning("the loading panel closes: scene '" + scene + "' did not load");
    for (const auto& obj : hidden_)
        if (obj) obj->setActive(true);
    hidden_.clear();
    entity().setActive(false);
}

void loading_text::showProgress(float p, const std::shared_ptr<engine::AsyncSceneLoad>& op) {
    setBars(p);
    if (p != heldProgress) {
        // Progress is rescaled so that the held value would be 100: 0.45 shows as 50%, while the
        // bars are filled with the raw 0.45.
        const int percent = static_cast<int>(std::floor(engine::mathf::clamp(p / heldProgress, 0.0f, 1.0f) * 100.0f));
        if (percentage_loaded) percentage_loaded->text = std::to_string(percent) + "%";
    } else if (counter < framesAt99) {
        ++counter;
        setBars(0.98f);
        if (percentage_loaded) percentage_loaded->text = "99%";
    } else {
        loaded = true;
        setBars(1.0f);
        if (percentage_loaded) percentage_loaded->text = "Done";
        op->allowSceneActivation = true;
    }
}

void loading_text::setBars(float fill) {
    for (engine::Image* bar : {loading_bar.get(), loading_bar_bg.get()})
        if (bar) bar->setFill(fill);
}

}  // namespace game
