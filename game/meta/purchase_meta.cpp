/*
 * Prints an offer's price on its label and tints that label by whether the balance covers it.
 */
#include "game/meta/purchase_meta.h"

#include <string>

#include "engine/data/Reflect.h"
#include "engine/ui/Widgets.h"

namespace game {

void purchase_meta::reflect(engine::TypeBuilder<purchase_meta>& t) {
    t.field("text_label", &purchase_meta::text_label)
        .field("number_of_items", &purchase_meta::number_of_items, engine::atLeast(1))
        .field("price", &purchase_meta::price, engine::atLeast(0))
        .field("short_colour", &purchase_meta::short_colour);
}

void purchase_meta::onStart() {
    if (text_label) text_label->text = std::to_string(price);
}

void purchase_meta::show_balance(int balance) {
    if (!text_label) return;
    // Kept before the first tint below, or short_colour could be stored as the payable colour.
    if (!payable_colour_) payable_colour_ = text_label->color;
    // The test is inclusive: at a price of 50, a balance of 50 keeps the label's own colour and 49
    // gives short_colour.
    text_label->color = balance >= price ? *payable_colour_ : short_colour;
}

}  // namespace game
