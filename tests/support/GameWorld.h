#pragma once
// Worlds for game tests: a small one with content given as text, and one on the game's real content
// (levels, templates, sounds) with preferences in memory.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestWorld.h"
#include "engine/data/Resources.h"
#include "engine/input/InputScript.h"
#include "engine/world/World.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/UISystem.h"
#include "game/enemies/PracticeLevel.h"
#include "game/registry.h"

namespace testing_support {

class GameTest : public WorldTest {
protected:
    GameTest() { game::registerGameTypes(); }
};

class ContentTest : public ::testing::Test {
protected:
    ContentTest() : resources_(VEXTRAL_CONTENT_DIR), prefs_(engine::PrefStore::inMemory()) {
        engine::resets::runAll();
        game::registerGameTypes();
    }
    engine::World& world() {
        if (!world_) world_ = std::make_unique<engine::World>(resources_, *prefs_);
        return *world_;
    }
    engine::PrefStore& prefs() { return *prefs_; }
    engine::Resources& resources() { return resources_; }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world().runFrame(1.0 / 60.0);
    }
    void load(const std::string& scene) { ASSERT_TRUE(world().scenes().loadNow(scene)) << scene; }
    // A level with none of its own waves: what the test places is all there is to fight.
    void loadWithoutWaves(const std::string& scene) {
        load(scene);
        game::playWithoutWaves(world());
    }
    // One frame fed by a script holding these events (separated by ';').
    void feedFrame(const std::string& events) {
        std::string text;
        for (std::size_t at = 0; at < events.size();) {
            const std::size_t end = events.find(';', at);
            text += std::to_string(world().time().frameCount()) + " " + events.substr(at, end - at) + "\n";
            at = end == std::string::npos ? events.size() : end + 1;
        }
        std::string error;
        auto script = engine::InputScript::parse(text, error);
        ASSERT_TRUE(script) << error;
        world().setInputSource(&*script);
        step();
        world().setInputSource(nullptr);
    }
    void click(const std::string& name) { ASSERT_TRUE(engine::UISystem::of(world()).click(name)) << name; }
    engine::Entity* player() { return world().findWithTag(engine::Name("Player")); }

    engine::LogCapture log_;

private:
    engine::Resources resources_;
    std::unique_ptr<engine::PrefStore> prefs_;
    std::unique_ptr<engine::World> world_;
};

}  // namespace testing_support
