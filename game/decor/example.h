#pragma once
// Turns its renderer's material red when created.
#include "engine/object/Component.h"

namespace game {

class example : public engine::Component {
public:
    void onCreate() override;
};

}  // namespace game
