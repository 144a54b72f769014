#pragma once
// A world for tests: content given as text, preferences in memory, frames stepped by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resets.h"
#include "engine/data/Reflect.h"
#include "engine/data/Resources.h"
#include "engine/world/World.h"
#include "engine/prefs/PrefStore.h"

namespace testing_support {

class WorldTest : public ::testing::Test {
protected:
    WorldTest() : prefs_(engine::PrefStore::inMemory()) { engine::resets::runAll(); }

    engine::World& world() {
        if (!world_) world_ = std::make_unique<engine::World>(resources_, *prefs_);
        return *world_;
    }
    engine::Resources& resources() { return resources_; }

    void step(int frames = 1, double dt = 1.0 / 60.0) {
        for (int i = 0; i < frames; ++i) world().runFrame(dt);
    }
    // Loads a scene given as text and makes it the active one.
    void loadScene(const std::string& name, const std::string& json) {
        resources_.addScene(name, json);
        ASSERT_TRUE(world().scenes().loadNow(name)) << "scene " << name << " failed to load: " << lastLogLine();
    }

    std::string lastLogLine() const { return log_.lines().empty() ? "" : log_.lines().back().text; }

    engine::LogCapture log_;

private:
    engine::Resources resources_;
    std::unique_ptr<engine::PrefStore> prefs_;
    std::unique_ptr<engine::World> world_;
};

}  // namespace testing_support
