// The consumables store on the game's own content, in the main menu and inside level 1: it opens on the
// power kills, holds a level still while open, pays from the balance stored at the moment of buying, and
// a process killed while buying keeps every purchase whole or not at all.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "GameWorld.h"
#include "engine/ui/Widgets.h"
#include "game/meta/Purchase.h"
#include "game/meta/SavedKeys.h"
#include "game/meta/purchase_meta.h"
#include "game/meta/store_selection.h"

namespace {

namespace fs = std::filesystem;
namespace keys = game::keys;

// Drives the consumables store through the clicks a player makes and checks the result in the
// preferences, the labels and the world's clock. The fixture opens the same store in two places,
// the main menu and level 1, and its helpers report which pages and texts show. The preferences
// are the shared state: tests set balance and stock there before opening the store, then read them
// back after a click. The last test leaves the fixture aside: it forks a child that buys in a loop
// on a store file, kills it, and checks that coins and goods in the file still add up.
class StoreTest : public testing_support::ContentTest {
protected:
    bool shown(const std::string& path) {
        engine::Entity* e = world().find(path);
        return e && e->activeInHierarchy();
    }
    // The path must lead to an entity with a Text, as neither lookup is checked. The reference
    // points into that component, so it is only good while the entity lives.
    const std::string& textAt(const std::string& path) { return world().find(path)->getComponent<engine::Text>()->text; }
    // Looked up on each call, because loading another scene brings another store; the loaded scene
    // must hold one.
    game::store_selection& store() { return *world().findComponent<game::store_selection>(true); }
    // The store's root and the page of each category that shows.
    std::string pageShown(const std::string& storePath) {
        // Names are joined with a space, so two pages showing at once give "PowerPage1 MedicPage1"
        // and fail a comparison with either name alone. No page gives an empty string.
        std::string pages;
        for (const char* page : {"PowerPage1", "PowerPage2", "MedicPage1", "MedicPage2"})
            if (shown(storePath + "/Box/" + page)) pages += (pages.empty() ? "" : " ") + std::string(page);
        return pages;
    }
    // Level 1 started, with its store opened by the consumable button given, whose stock is empty.
    void openLevelStoreFrom(const char* button) {
        // Emptied before the level loads, because a button with packs in stock uses one instead of
        // opening the store.
        prefs().setInt(keys::player_medic, 0);
        prefs().setInt(keys::instant_power_kill, 0);
        load("1");
        step();
        click("start_btn");
        step();
        // No frame is run after this click, so a caller can check what the press itself did.
        click(button);
    }
    void openMenuStore() {
        load("main_menu");
        step();
        click("store_btn");
        step();
    }
    static constexpr const char* levelStore = "LevelCanvas/StorePanel";
    static constexpr const char* menuStore = "MenuCanvas/StorePanel";
};

TEST_F(StoreTest, AnEmptyConsumableButtonOpensTheStorePausedOnThePowerKills) {
    // The medic button is expected to open the power kills too, not the medic page.
    for (const char* button : {"medic_btn", "power_btn"}) {
        SCOPED_TRACE(button);
        openLevelStoreFrom(button);
        // Held from the press on: the frame that opened it has not played on.
        EXPECT_EQ(world().time().timeScale(), 0.0f);
        const double clock = world().time().time();
        step(30);
        // Exact equality is meant: at time scale 0 the 30 frames add nothing to the clock.
        EXPECT_EQ(world().time().time(), clock);
        EXPECT_TRUE(store().is_game_play);
        EXPECT_EQ(pageShown(levelStore), "PowerPage1");
        EXPECT_TRUE(shown(std::string(levelStore) + "/Box/Tabs/power_tab/Highlight"));
        EXPECT_FALSE(shown(std::string(levelStore) + "/Box/Tabs/medic_tab/Highlight"));
    }
}

TEST_F(StoreTest, APackBoughtInALevelIsPaidAndShowsOnTheHudAtOnceAndBackResumes) {
    prefs().setInt(keys::total_coins, 250);
    openLevelStoreFrom("power_btn");
    step();
    EXPECT_EQ(textAt(std::string(levelStore) + "/Box/PowerPage1/power_offer_3/PriceBar/Price"), "200");

    click("power_offer_3");
    // The pack of 3 costs 200, so 250 leaves 50. No frame is run between the click and the checks,
    // so the HUD count, wallet and tab stock must be updated by the click itself.
    EXPECT_EQ(prefs().getInt(keys::total_coins), 50);
    EXPECT_EQ(prefs().getInt(keys::instant_power_kill), 3);
    EXPECT_EQ(textAt("LevelCanvas/IngamePanel/power_btn/Badge/Count"), "3");
    EXPECT_EQ(textAt(std::string(levelStore) + "/Box/Wallet/Value"), "50");
    EXPECT_EQ(textAt(std::string(levelStore) + "/Box/Tabs/power_tab/Stock/Count"), "3");

    click("close_store_btn");
    EXPECT_FALSE(shown(levelStore));
    EXPECT_EQ(world().time().timeScale(), 1.0f);
    EXPECT_TRUE(world().find("Vocals")) << "the voice-over is back";
    // With packs in stock the button uses one instead of opening the store.
    click("power_btn");
    EXPECT_EQ(prefs().getInt(keys::instant_power_kill), 2);
    EXPECT_FALSE(shown(levelStore));
}

TEST_F(StoreTest, TheMenusStoreHoldsNothingStillAndClosingSetsTheTimeScaleToOne) {
    prefs().setInt(keys::total_coins, 345);
    openMenuStore();
    EXPECT_FALSE(store().is_game_play);
    EXPECT_EQ(world().time().timeScale(), 1.0f);
    EXPECT_EQ(pageShown(menuStore), "PowerPage1");

    // The tabs and the page arrows.
    click("power_next");
    EXPECT_EQ(pageShown(menuStore), "PowerPage2");
    click("medic_tab");
    EXPECT_EQ(pageShown(menuStore), "MedicPage1");
    EXPECT_TRUE(shown(std::string(menuStore) + "/Box/Tabs/medic_tab/Highlight"));
    EXPECT_FALSE(shown(std::string(menuStore) + "/Box/Tabs/power_tab/Highlight"));
    click("medic_next");
    click("medic_prev");
    EXPECT_EQ(pageShown(menuStore), "MedicPage1");

    click("medic_offer_3");
    EXPECT_EQ(prefs().getInt(keys::player_medic), 3);
    // Only a drop is checked, not this pack's price; the remainder is kept to compare with the
    // menu's own label after closing.
    const int left = prefs().getInt(keys::total_coins);
    EXPECT_LT(left, 345);

    // The menu's store left the scale at 1, so closing could not be seen to set it. With 0.25 in
    // place, a close that leaves the scale alone fails below.
    world().time().setTimeScale(0.25f);
    click("store_back_btn");
    EXPECT_FALSE(shown(menuStore));
    EXPECT_TRUE(shown("MenuCanvas/MainPanel"));
    EXPECT_EQ(world().time().timeScale(), 1.0f);
    EXPECT_EQ(textAt("MenuCanvas/MainPanel/CoinsBox/Value"), std::to_string(left)) << "the menu's balance follows";

    // Opened again, it is back on the first page of the power kills.
    click("store_btn");
    EXPECT_EQ(pageShown(menuStore), "PowerPage1");
}

TEST_F(StoreTest, AnOfferAboveTheBalanceChangesNothingAndShowsItsPriceAsShort) {
    prefs().setInt(keys::total_coins, 150);
    // A stock other than zero shows up a refused purchase that clears the count as well as one
    // that adds to it.
    prefs().setInt(keys::instant_power_kill, 2);
    openMenuStore();
    click("power_offer_10");
    EXPECT_EQ(prefs().getInt(keys::total_coins), 150);
    EXPECT_EQ(prefs().getInt(keys::instant_power_kill), 2);

    auto priceColour = [&](const char* offer) {
        return world().find(std::string(menuStore) + "/Box/PowerPage1/" + offer)->getComponent<game::purchase_meta>()->text_label->color;
    };
    // Read from the offer itself, so this check follows the content. The orange below is a literal
    // and has to be changed along with the scene's price colour.
    const engine::Color shortColour = world().find(std::string(menuStore) + "/Box/PowerPage1/power_offer_10")
                                          ->getComponent<game::purchase_meta>()
                                          ->short_colour;
    EXPECT_EQ(priceColour("power_offer_10"), shortColour);
    const engine::Color templateOrange{0.95f, 0.55f, 0.1f, 1};
    EXPECT_EQ(priceColour("power_offer_1"), templateOrange) << "a price paid for keeps its own colour";
}

// A reward paid while the store is open is in the balance the next purchase pays from: not undone by it
// (the store's balance read at opening is lower) and not refused (the store's balance is too low).
TEST_F(StoreTest, CoinsPaidElsewhereWhileTheStoreIsOpenAreNeitherUndoneNorSpentTwice) {
    // The offer costs 200. In the first case 250 + 100 - 200 = 150, where paying from the opening
    // balance would leave 50 and lose the reward. In the second 50 + 200 - 200 = 50, where the
    // opening 50 alone would be refused.
    const struct {
        int atOpening, reward, after;
    } cases[] = {{250, 100, 150}, {50, 200, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.atOpening) + " + " + std::to_string(c.reward));
        prefs().setInt(keys::total_coins, c.atOpening);
        prefs().setInt(keys::instant_power_kill, 0);
        openMenuStore();
        prefs().setInt(keys::total_coins, prefs().getInt(keys::total_coins) + c.reward);
        click("power_offer_3");
        EXPECT_EQ(prefs().getInt(keys::total_coins), c.after);
        EXPECT_EQ(prefs().getInt(keys::instant_power_kill), 3);
        EXPECT_EQ(store().total_coins, c.after) << "the purchase refreshes what the store shows";
    }
}

TEST_F(StoreTest, TheLegacyStoreKeysAreCreatedOnceAndTheBalanceIsLeftAlone) {
    prefs().setInt(keys::total_coins, 345);
    openMenuStore();
    // The fallback 7 is neither expected value, so a key that was not created reads as 7 and
    // fails.
    EXPECT_EQ(prefs().getInt(keys::armour_selected, 7), -1);
    EXPECT_EQ(prefs().getInt(keys::armour_equipped, 7), 0);
    EXPECT_EQ(prefs().getInt(keys::total_coins), 345);

    // Values unlike the first-run -1 and 0, so creating the keys again, from the menu's store or
    // the level's, would be noticed.
    prefs().setInt(keys::armour_selected, 4);
    prefs().setInt(keys::armour_equipped, 1);
    openMenuStore();
    openLevelStoreFrom("medic_btn");
    EXPECT_EQ(prefs().getInt(keys::armour_selected), 4);
    EXPECT_EQ(prefs().getInt(keys::armour_equipped), 1);
    EXPECT_EQ(prefs().getInt(keys::total_coins), 345);
}

TEST_F(StoreTest, AnOfferWithoutItsMetaOrAPageTheContentLacksIsToldAndChangesNothing) {
    prefs().setInt(keys::total_coins, 1000);
    openMenuStore();
    engine::Entity* tab = world().find(std::string(menuStore) + "/Box/Tabs/power_tab");
    // Called directly, since clicking the tab would only switch pages. With 1000 coins in hand, a
    // short balance cannot be the reason nothing is bought.
    store().buy_power_pack(tab);
    EXPECT_TRUE(log_.contains("nothing bought: the offer 'power_tab' of the store 'StorePanel' has no purchase_meta"));
    EXPECT_EQ(prefs().getInt(keys::total_coins), 1000);

    store().open_power(3);
    EXPECT_TRUE(log_.contains("the store 'StorePanel' has no page 3 of power kills"));
    EXPECT_EQ(pageShown(menuStore), "PowerPage1") << "the page on show stays";
}

// ---- purchases killed at random moments ----

// What the child buys and at what price: the store's pack of 3 power kills and single medic pack, weapon
// 2..6 and character 2 through the shared purchase.
constexpr int powerPack = 3, powerPackPrice = 200, medicPackPrice = 80, weaponPrice = 500, characterPrice = 700;
// Enough for about 35,700 loops of one power pack and one medic pack, 280 coins together. Running
// out would not upset the sums, as a refused purchase changes neither side.
constexpr int startCoins = 10'000'000;

// In a child process: the main menu's store open on the store in `file`, buying in a loop until killed.
// One byte on `ready` says the buying has begun.
[[noreturn]] void buyUntilKilled(const fs::path& file, int ready) {
    // The fork copied the test process's global state, so it is reset and the types registered
    // before this child builds its own world.
    engine::resets::runAll();
    game::registerGameTypes();
    engine::Resources resources(VEXTRAL_CONTENT_DIR);
    auto prefs = engine::PrefStore::open(file);
    engine::World world(resources, *prefs);
    // Each failed preparation has its own exit code, 3 to 5, which reaches the parent in the wait
    // status. _exit skips the exit handlers and destructors copied from the test runner.
    if (!world.scenes().loadNow("main_menu")) ::_exit(3);
    world.runFrame(1.0 / 60.0);
    engine::UISystem& ui = engine::UISystem::of(world);
    if (!ui.click("store_btn")) ::_exit(4);
    world.runFrame(1.0 / 60.0);
    // Sent only once the store is open, so the parent's random delay is spent on buying and not on
    // loading.
    if (::write(ready, "x", 1) != 1) ::_exit(5);
    // The loop has no way out; the parent's SIGKILL ends it.
    for (int i = 0;; ++i) {
        // The tabs are switched around the medic offer so that each offer's page is showing when
        // it is clicked, and the next loop starts on the power kills again.
        ui.click("power_offer_3");
        ui.click("medic_tab");
        ui.click("medic_offer_1");
        ui.click("power_tab");
        for (int n = 2; n <= 6; ++n)
            if (keys::readInt(*prefs, keys::weaponsUnlocked(n)) == 0) {
                // Buys the lowest weapon still locked, one per loop because of the break. From a
                // new store, loops 0 to 4 take weapons 2 to 6. The unlock goes into the purchase's
                // own batch, which is what ties it to the payment.
                game::buyWithCoins(*prefs, weaponPrice, [n](engine::PrefStore::Batch& b) { b.setInt(keys::weaponsUnlocked(n), 1); });
                break;
            }
        // First true at i = 6, then 13, 20 and so on, until the character is owned.
        if (i % 7 == 6 && keys::readInt(*prefs, keys::charactersUnlocked(2)) == 0)
            game::buyWithCoins(*prefs, characterPrice, [](engine::PrefStore::Batch& b) { b.setInt(keys::charactersUnlocked(2), 1); });
        world.runFrame(1.0 / 60.0);
    }
}

TEST(StoreKillTest, APurchaseKilledAtARandomMomentKeepsThePaymentAndTheGoodsOrNeither) {
    const fs::path dir = fs::temp_directory_path() / ("vextral-store-kill-" + std::to_string(::getpid()));
    const fs::path file = dir / engine::PrefStore::fileName;
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        // The block closes this store before the first fork, so the child works on the file
        // through a store it opened itself.
        auto prefs = engine::PrefStore::open(file);
        prefs->setInt(keys::total_coins, startCoins);
        prefs->setInt(keys::instant_power_kill, 0);
        prefs->setInt(keys::player_medic, 0);
    }
    // The seed is fixed, so the sequence of delays repeats, though the purchase each one
    // interrupts still depends on the machine's speed.
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> killAfterMs(0, 100);
    long long totalPaid = 0;
    // The file is not reset between rounds: each child goes on from what the last killed one left,
    // so stock and payments build up.
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            buyUntilKilled(file, ready[1]);
        }
        ::close(ready[1]);
        char byte = 0;
        // The parent has closed its own write end, so a child that exits early gives end of file
        // and began is false. With that end still open, this read would wait for ever.
        const bool began = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        if (began) std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(random)));
        ::kill(child, SIGKILL);
        // The child is killed and reaped before anything is asserted, so a failed round leaves no
        // process behind.
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(began) << "the child stopped before buying, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        // Opened anew after the child's death, so only what had reached the file counts.
        auto prefs = engine::PrefStore::open(file);
        const int power = prefs->getInt(keys::instant_power_kill), medic = prefs->getInt(keys::player_medic);
        int weapons = 0;
        // An unlock key holds 1 once bought, so the sum is the number of weapons owned.
        for (int n = 2; n <= 6; ++n) weapons += prefs->getInt(keys::weaponsUnlocked(n));
        const int characters = prefs->getInt(keys::charactersUnlocked(2));
        EXPECT_EQ(power % powerPack, 0) << "power kills only come in packs of " << powerPack;
        // Prices everything owned. For example, 6 power kills, 2 medic packs and 1 weapon make 2 *
        // 200 + 2 * 80 + 500 = 1060, so the balance must be 9,998,940. The division drops a broken
        // pack, which is why the remainder is checked first.
        const long long paid = static_cast<long long>(power / powerPack) * powerPackPrice + static_cast<long long>(medic) * medicPackPrice +
                               weapons * weaponPrice + characters * characterPrice;
        // A payment kept without its goods makes the sum fall short of the starting coins; goods
        // kept without their payment push it over.
        EXPECT_EQ(prefs->getInt(keys::total_coins) + paid, startCoins)
            << power << " power kills, " << medic << " medic packs, " << weapons << " weapons, " << characters << " characters";
        // Assigned, not added: the stock already holds the purchases of all rounds so far.
        totalPaid = paid;
    }
    std::printf("%lld coins paid over 8 killed runs\n", totalPaid);  // for the record
    // Without this the test would also pass if every click were refused, since untouched coins
    // balance as well.
    EXPECT_GT(totalPaid, 0) << "nothing was bought in any round";
    fs::remove_all(dir);
}

}  // namespace
