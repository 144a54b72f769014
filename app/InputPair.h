#pragma once
// Two input sources on the same frames, the first fed before the second: an input script that plays the
// menus beside the bot that plays the levels.
#include <cstdint>

#include "engine/input/Input.h"

namespace app {

class InputPair : public engine::InputSource {
public:
    InputPair(engine::InputSource& first, engine::InputSource& second) : first_(first), second_(second) {}
    void feed(engine::Input& input, std::uint64_t frameIndex) override {
        first_.feed(input, frameIndex);
        second_.feed(input, frameIndex);
    }

private:
    engine::InputSource& first_;
    engine::InputSource& second_;
};

}  // namespace app
