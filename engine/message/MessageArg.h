#pragma once
// The one optional argument of a named message, animation event, button binding or delayed call.
#include <string>
#include <string_view>
#include <variant>

#include "engine/math/Vec.h"
#include "engine/core/Handle.h"

namespace engine {

class Entity;

enum class ArgKind { None, Bool, Int, Float, String, Vector, Entity };

using MessageArg = std::variant<std::monostate, bool, int, float, std::string, Vec3, Ref<Entity>>;

inline ArgKind argKind(const MessageArg& arg) { return static_cast<ArgKind>(arg.index()); }
std::string_view argKindName(ArgKind kind);

// Whether a message whose argument has kind `given` can reach a method taking `wanted`: a method without
// a parameter takes any argument and ignores it; an integer reaches a float parameter.
bool argCompatible(ArgKind wanted, ArgKind given);

// Whether a missing receiver is an error.
enum class Receiver { Optional, Required };

}  // namespace engine
