#pragma once
// One offer of the store: the pack size it adds and its price in coins, carried by the offer's button.
#include <optional>

#include "engine/core/Handle.h"
#include "engine/data/Color.h"
#include "engine/object/Component.h"

namespace engine {
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class purchase_meta : public engine::Component {
public:
    engine::Ref<engine::Text> text_label;  // where the price shows
    int number_of_items = 1;
    int price = 0;
    // The price's colour while the balance cannot pay it.
    engine::Color short_colour{0.55f, 0.35f, 0.35f, 1.0f};

    // Shows the price as payable from `balance` or not.
    void show_balance(int balance);

    void onStart() override;
    static void reflect(engine::TypeBuilder<purchase_meta>& t);

private:
    // The label's own colour, kept the first time the balance is shown: the store may show it before
    // this component's own hooks have run.
    std::optional<engine::Color> payable_colour_;
};

}  // namespace game
