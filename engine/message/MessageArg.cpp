/*
 * Names argument kinds and decides which kinds a parameter accepts.
 */
#include "engine/message/MessageArg.h"

namespace engine {

std::string_view argKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "none";
        case ArgKind::Bool: return "bool";
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "float";
        case ArgKind::String: return "string";
        case ArgKind::Vector: return "vector";
        case ArgKind::Entity: return "entity";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "none";
}

bool argCompatible(ArgKind wanted, ArgKind given) {
    if (wanted == ArgKind::None || wanted == given) return true;
    // The widening is one-way: a float given to an int parameter is refused.
    if (wanted == ArgKind::Float && given == ArgKind::Int) return true;
    // An entity parameter accepts "no entity".
    return wanted == ArgKind::Entity && given == ArgKind::None;
}

}  // namespace engine
