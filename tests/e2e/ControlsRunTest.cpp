// The controls page's bindings across runs: what one run stored, the next plays.
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "RunVextral.h"
#include "engine/prefs/PrefStore.h"

namespace {

class ControlsRunTest : public testing_support::RunnerFixture {
protected:
    // Where the player stands after holding the key for a second of the fight.
    double xAfterHolding(const std::string& key) {
        const std::string script = "0 click start_btn\n10 key " + key + " down\n70 key " + key + " up\n";
        const nlohmann::json report = run("--scene 1 --no-waves --frames 80", script);
        return report["player"]["position"][0].get<double>();
    }
};

TEST_F(ControlsRunTest, ABindingStoredByAnEarlierRunWalksThePlayerInTheNext) {
    engine::PrefStore::open(dir_ / engine::PrefStore::fileName)->setString("binding_key_WALK_RIGHT", "l");
    const double still = xAfterHolding("j");
    EXPECT_NEAR(xAfterHolding("right"), still, 0.01) << "the content's key walks no more";
    EXPECT_GT(std::abs(xAfterHolding("l") - still), 0.5) << "the stored key walks";
}

}  // namespace
