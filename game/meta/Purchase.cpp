/*
 * Turns a price label into a number, compares it with the stored balance and writes goods and
 * payment together. The label overload only parses and logs, then hands over to the numeric one.
 */
#include "game/meta/Purchase.h"

#include <charconv>
#include <string>

#include "engine/core/Log.h"
#include "game/meta/SavedKeys.h"

namespace game {

std::optional<int> parsePrice(std::string_view text) {
    // Ruling out a leading minus here matters, since from_chars would accept it. "007" reads as 7,
    // while "12a" stops early and fails below.
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

PurchaseResult buyWithCoins(engine::PrefStore& prefs, int price,
                            const std::function<void(engine::PrefStore::Batch&)>& goods) {
    if (price < 0) return PurchaseResult::NoPrice;
    const int balance = keys::readInt(prefs, keys::total_coins);
    if (balance < price) return PurchaseResult::TooFewCoins;
    // The checks above keep the new balance from going negative: 100 coins and a price of 30 leave
    // 70. A price of 0 passes with an empty purse.
    const bool saved = prefs.write([&](engine::PrefStore::Batch& batch) {
        goods(batch);
        batch.setInt(keys::total_coins, balance - price);
    });
    return saved ? PurchaseResult::Bought : PurchaseResult::NotSaved;
}

PurchaseResult buyWithCoins(engine::PrefStore& prefs, std::string_view priceLabel,
                            const std::function<void(engine::PrefStore::Batch&)>& goods) {
    const std::optional<int> price = parsePrice(priceLabel);
    if (!price) {
        engine::log::error("no purchase: the price \"" + std::string(priceLabel) + "\" is not a whole number of coins");
        return PurchaseResult::NoPrice;
    }
    return buyWithCoins(prefs, *price, goods);
}

}  // namespace game
