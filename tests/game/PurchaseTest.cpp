// Paying for a purchase: the price a label gives, and the balance as stored at the moment of buying.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/prefs/PrefStore.h"
#include "game/meta/Purchase.h"
#include "game/meta/SavedKeys.h"

namespace {

namespace fs = std::filesystem;
namespace keys = game::keys;

// Covers the two halves of paying with coins: turning a label into a price, and taking that price
// from the stored balance. The label cases need no store. The buying tests each get a new
// PrefStore on disk from the fixture and mostly go through buyItem, whose goods are the single key
// "item". A purchase therefore shows as a lower balance plus that key, and a refusal as neither.
TEST(PurchaseTest, OnlyAPlainNonNegativeWholeNumberIsAPrice) {
    const struct {
        const char* label;
        std::optional<int> price;
    } cases[] = {{"500", 500}, {"0", 0},          {"", std::nullopt},   {"-20", std::nullopt},
                 {"+5", std::nullopt}, {" 5", std::nullopt}, {"5 ", std::nullopt}, {"12a", std::nullopt},
                 {"99999999999", std::nullopt}, {"1.5", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(game::parsePrice(c.label), c.price) << '"' << c.label << '"';
}

class PurchaseStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at once in separate folders.
        dir_ = fs::temp_directory_path() / ("vextral-purchase-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        prefs_ = engine::PrefStore::open(dir_ / engine::PrefStore::fileName);
        ASSERT_TRUE(prefs_);
    }
    void TearDown() override {
        // The store is released first, so it is not still open on a file whose folder is being
        // deleted.
        prefs_.reset();
        fs::remove_all(dir_);
    }
    game::PurchaseResult buyItem(std::string_view label) {
        return game::buyWithCoins(*prefs_, label, [](engine::PrefStore::Batch& b) { b.setInt("item", 1); });
    }
    fs::path dir_;
    std::unique_ptr<engine::PrefStore> prefs_;
};

TEST_F(PurchaseStoreTest, TheBalanceStoredNowPaysAndTheGoodsComeWithThePayment) {
    prefs_->setInt(keys::total_coins, 600);
    EXPECT_EQ(buyItem("500"), game::PurchaseResult::Bought);
    EXPECT_EQ(prefs_->getInt(keys::total_coins), 100);
    EXPECT_EQ(prefs_->getInt("item"), 1);

    // A reward paid after a panel read its balance is not undone by the next purchase.
    prefs_->setInt(keys::total_coins, prefs_->getInt(keys::total_coins) + 50);
    // Without this the "item" left by the first purchase would hide a second one that delivered
    // nothing. The price equals the balance, 100 + 50 = 150, which is enough and leaves 0.
    prefs_->deleteKey("item");
    EXPECT_EQ(buyItem("150"), game::PurchaseResult::Bought);
    EXPECT_EQ(prefs_->getInt(keys::total_coins), 0);
}

TEST_F(PurchaseStoreTest, TooFewCoinsOrNoPriceBuysNothing) {
    prefs_->setInt(keys::total_coins, 100);
    EXPECT_EQ(buyItem("101"), game::PurchaseResult::TooFewCoins);
    EXPECT_EQ(buyItem(""), game::PurchaseResult::NoPrice);
    EXPECT_EQ(buyItem("-50"), game::PurchaseResult::NoPrice);
    // This form takes the number without parsing a label, so it has to refuse a negative itself:
    // paying -50 would raise 100 to 150.
    EXPECT_EQ(game::buyWithCoins(*prefs_, -50, [](engine::PrefStore::Batch& b) { b.setInt("item", 1); }),
              game::PurchaseResult::NoPrice);
    EXPECT_EQ(prefs_->getInt(keys::total_coins), 100);
    EXPECT_FALSE(prefs_->hasKey("item"));
}

}  // namespace
