#pragma once
// One purchase with coins: the price check against the balance stored now (not one a panel read when it
// opened, which a reward or another panel may have changed since), and the payment written in the same
// batch as what was bought, so a process killed mid-purchase keeps both or neither.
#include <functional>
#include <optional>
#include <string_view>

#include "engine/prefs/PrefStore.h"

namespace game {

// A price as a label shows it: a plain non-negative decimal integer. Anything else (an empty label, a
// sign, spaces, a number past int) is no price, and nothing is bought for it.
std::optional<int> parsePrice(std::string_view text);

enum class PurchaseResult { Bought, TooFewCoins, NoPrice, NotSaved };

// Pays `price` from "total_coins" and applies `goods` in one batch. NoPrice for a negative price.
PurchaseResult buyWithCoins(engine::PrefStore& prefs, int price,
                            const std::function<void(engine::PrefStore::Batch&)>& goods);
// The same with the price read from a label.
PurchaseResult buyWithCoins(engine::PrefStore& prefs, std::string_view priceLabel,
                            const std::function<void(engine::PrefStore::Batch&)>& goods);

}  // namespace game
