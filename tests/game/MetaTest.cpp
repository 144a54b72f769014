// Saved progress: the first-run defaults, the shared game_data singleton and the count labels.
#include <map>
#include <string>
#include <variant>

#include "GameWorld.h"
#include "engine/services/Platform.h"
#include "engine/ui/Widgets.h"
#include "game/meta/game_data.h"
#include "game/meta/SavedKeys.h"
#include "game/meta/preloadingscene.h"
#include "game/meta/show_values.h"

namespace {

using engine::PrefValue;
using game::game_data;

// The complete store expected after the first-run step on empty preferences; tests copy it and
// change the entries they expect to differ. The types count as well as the numbers: counts are
// ints, while volumes and the time factor are floats. "consent" here is not the "UserConsent" key
// that holds the dialog's answer, which the first run leaves absent.
const std::map<std::string, PrefValue> firstRunValues = {
    {"level_start_count", 1},         {"consent", -1},        {"which_country", std::string()},
    {"fake_loading_time_factor", 6.0f}, {"total_coins", 10},  {"level_end_total_fps", 30.0f},
    {"sen_value", 0.5f},              {"air_strike_count", 2}, {"medic_pack_count", 2},
    {"rocket_count", 15},             {"rate_us_pressed", 0}, {"yes_no_rate_us", -1},
    {"levels_unlocked", 1},           {"music_value", 1.0f},  {"sound_value", 1.0f}};

// Runs the first-run step in a scene holding nothing but the preloader and compares the store with
// the table above.
class MetaTest : public testing_support::GameTest {
protected:
    // The argument is spliced in as the component's JSON fields, so it must be a complete object.
    // Values a test wants to find already stored have to be set before this call.
    void preload(const std::string& fields = "{}") {
        loadScene("preloading", R"({"entities": [{"name": "Preloader", "components": [{"type": "preloadingscene", "fields": )" +
                                    fields + R"(}]}]})");
        step();
    }
    // Copies the entries into a map of its own, so the comparison does not depend on the order in
    // which the store lists them.
    std::map<std::string, PrefValue> stored() {
        return {world().prefs().entries().begin(), world().prefs().entries().end()};
    }
};

TEST_F(MetaTest, AFreshStoreHoldsExactlyTheFirstRunValues) {
    preload();
    // Whole-map equality: a key too many fails as well as a missing or different one.
    EXPECT_EQ(stored(), firstRunValues);
}

TEST_F(MetaTest, AgainTheFirstRunStepChangesNothingThatIsThere) {
    world().prefs().setInt("total_coins", 345);
    world().prefs().setFloat("music_value", 0.2f);
    world().prefs().setInt("levels_unlocked", 7);
    preload(R"({"can_show_direct_rate_us": true})");
    auto expected = firstRunValues;
    expected["total_coins"] = 345;
    expected["music_value"] = 0.2f;
    expected["levels_unlocked"] = 7;
    // The one value the field changes: can_show_direct_rate_us makes the first run store 1 in
    // place of -1, as if the rating question had been answered yes.
    expected["yes_no_rate_us"] = 1;
    EXPECT_EQ(stored(), expected);
    // Called directly for a second run on the filled store, which must leave every entry alone.
    world().find("Preloader")->getComponent<game::preloadingscene>()->firstRunStep();
    EXPECT_EQ(stored(), expected);
}

TEST_F(MetaTest, DevelopmentBuildsStartRichAndIgnoreTheCountryRule) {
    struct Case {
        bool dev, doNotIncreaseCoins;
        int coins;
        bool ignoreCountry;
    };
    // doNotIncreaseCoins matters only in a development build, where it gives 20 coins instead of
    // 999999. Otherwise the start is 10 with or without it.
    for (const Case& c : {Case{false, false, 10, false}, Case{false, true, 10, false}, Case{true, false, 999999, true},
                          Case{true, true, 20, true}}) {
        // The first-run step keeps what it finds, so without clearing, every later case would see
        // the first case's 10 coins.
        world().prefs().deleteAll();
        engine::platform::set({engine::PlatformKind::Desktop, c.dev});
        preload(std::string(R"({"doNotIncreaseCoins": )") + (c.doNotIncreaseCoins ? "true" : "false") + "}");
        EXPECT_EQ(world().prefs().getInt("total_coins"), c.coins) << c.dev << c.doNotIncreaseCoins;
        EXPECT_EQ(game::preloadingscene::ignore_country, c.ignoreCountry);
    }
}

TEST_F(MetaTest, GameDataReadersCreateTheirKeysWithOne) {
    game_data& data = game_data::Instance(world());
    EXPECT_EQ(data.level_no, 1);
    // Creating the singleton and reading its level_no field touches no preferences; it is the
    // levels_unlocked() call that writes the key.
    EXPECT_FALSE(world().prefs().hasKey("levels_unlocked"));
    EXPECT_EQ(data.levels_unlocked(), 1);
    EXPECT_EQ(world().prefs().getInt("levels_unlocked"), 1);
    EXPECT_EQ(data.ist_character_no(), 1);
    EXPECT_EQ(data.ist_weapon_no(), 1);
    data.set_ist_weapon_no(9);  // never validated
    EXPECT_EQ(data.ist_weapon_no(), 9);
    EXPECT_EQ(&game_data::Instance(world()), &data);
}

TEST_F(MetaTest, TwoPlacedSingletonsGiveWayToOneFreshPersistentOne) {
    loadScene("two", R"({"entities": [{"name": "a", "components": [{"type": "game_data", "fields": {"level_no": 4}}]},
                                      {"name": "b", "components": [{"type": "game_data"}]}]})");
    // Refs rather than raw pointers, because they turn false once their entity is destroyed and so
    // can be tested after the step.
    const engine::Ref<engine::Entity> a(world().find("a")), b(world().find("b"));
    game_data& data = game_data::Instance(world());
    EXPECT_EQ(data.entity().name(), "game_data");
    // 1 and not 4: nothing is taken over from the placed copies.
    EXPECT_EQ(data.level_no, 1);
    step();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    loadScene("other", R"({"entities": []})");
    EXPECT_EQ(&game_data::Instance(world()), &data) << "it persists across scene loads";
}

TEST_F(MetaTest, OnePlacedSingletonIsAdoptedButLostAtTheNextLoad) {
    loadScene("one", R"({"entities": [{"name": "holder", "components": [{"type": "game_data", "fields": {"level_no": 4}}]}]})");
    game_data& data = game_data::Instance(world());
    EXPECT_EQ(data.level_no, 4);
    // The adopted entity was called "holder" in the scene, so adoption renames it.
    EXPECT_EQ(data.entity().name(), "game_data");
    const engine::Ref<game_data> adopted(&data);
    loadScene("other", R"({"entities": []})");
    // Adoption does not make the entity persistent: it goes with its scene, and the next Instance
    // call starts a new one at level 1, losing the 4.
    EXPECT_FALSE(adopted);
    EXPECT_EQ(game_data::Instance(world()).level_no, 1);
}

TEST_F(MetaTest, CountLabelsShowTheirStoredCount) {
    world().prefs().setInt("total_coins", 42);
    world().prefs().setInt("Player_Medic", 3);
    loadScene("labels", R"({"entities": [
        {"name": "coins", "components": [{"type": "Text"}, {"type": "show_values", "fields": {"type": "coins", "text": "coins"}}]},
        {"name": "medic", "components": [{"type": "Text"}, {"type": "show_values", "fields": {"type": "medic", "text": "medic"}}]},
        {"name": "power", "components": [{"type": "Text"}, {"type": "show_values", "fields": {"type": "power", "text": "power"}}]}]})");
    auto text = [&](const char* name) { return world().find(name)->getComponent<engine::Text>()->text; };
    EXPECT_EQ(text("coins"), "42");
    EXPECT_EQ(text("medic"), "3");
    // No count was stored for this label, and an absent count shows as zero.
    EXPECT_EQ(text("power"), "0");
    world().prefs().setInt("total_coins", 50);
    // Labels do not follow the store by themselves; after a change they show the old count until
    // showAll refreshes them.
    game::show_values::showAll(world());
    EXPECT_EQ(text("coins"), "50");
}

}  // namespace

namespace {

// Needs no world: the key functions work on a store held in memory. Each reader returns the stored
// value or writes its default and returns that, so the first character and weapon come out
// unlocked and the others locked.
TEST(SavedKeysTest, ComposedKeysAndTheReadersThatCreateThem) {
    namespace keys = game::keys;
    EXPECT_EQ(keys::weaponStat(3, "damage"), "weapon_3_damage");
    EXPECT_EQ(keys::weaponClipSize(12), "weapon_12_clipsize");
    EXPECT_EQ(keys::charactersUnlocked(2), "characters_unlocked_2");
    auto prefs = engine::PrefStore::inMemory();
    struct Case {
        const char* what;
        int got, want;
        std::string key;
    };
    // The readers run while this list is being built, so all the keys exist before the first check
    // in the loop.
    for (const Case& c : {Case{"character 1", keys::characterUnlocked(*prefs, 1), 1, keys::charactersUnlocked(1)},
                          Case{"character 2", keys::characterUnlocked(*prefs, 2), 0, keys::charactersUnlocked(2)},
                          Case{"weapon 1", keys::weaponUnlocked(*prefs, 1), 1, keys::weaponsUnlocked(1)},
                          Case{"weapon 4", keys::weaponUnlocked(*prefs, 4), 0, keys::weaponsUnlocked(4)},
                          Case{"power kills", keys::readOrCreate(*prefs, keys::instant_power_kill, 1), 1, keys::instant_power_kill},
                          Case{"armour selected", keys::readOrCreate(*prefs, keys::armour_selected, -1), -1, keys::armour_selected}}) {
        EXPECT_EQ(c.got, c.want) << c.what;
        EXPECT_TRUE(prefs->hasKey(c.key)) << c.what << ": created when absent";
    }
    prefs->setInt(keys::charactersUnlocked(2), 1);
    EXPECT_EQ(keys::characterUnlocked(*prefs, 2), 1) << "a stored value wins";
    // The same reader with a float default; the key is absent, so the default comes back.
    EXPECT_FLOAT_EQ(keys::readOrCreate(*prefs, keys::percentage, 0.25f), 0.25f);
}

}  // namespace
