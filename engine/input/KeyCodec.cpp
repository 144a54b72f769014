/*
 * Reads a key from content as a string and looks it up by name, so "none" is reported as unknown
 * too.
 */
#include "engine/input/KeyCodec.h"

namespace engine {

void Codec<KeyCode>::read(KeyCode& out, const Json& j, ReadContext& ctx) {
    std::string name;
    Codec<std::string>::read(name, j, ctx);
    const auto key = keyFromName(name);
    if (!key)
        ctx.fail("unknown key '" + name + "' (keys are named as in input scripts: \"left\", \"z\", \"joystick button 2\")");
    out = *key;
}

}  // namespace engine
