#pragma once
// The ears of the scene; the first active one is used, none means the main camera's place.
#include "engine/object/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class AudioListener : public Component {
public:
    static void reflect(TypeBuilder<AudioListener>&) {}
};

}  // namespace engine
