#pragma once
// Keys in content, by the names input scripts use ("left", "z", "joystick button 2").
#include "engine/data/Codec.h"
#include "engine/input/KeyCode.h"

namespace engine {

template <>
struct Codec<KeyCode> {
    static void read(KeyCode& out, const Json& j, ReadContext& ctx);
};

}  // namespace engine
