#pragma once
// The ears of the scene; the first one still active (in the order they became active) is used; with none
// the ears stay where they last were, so a scene gives its camera one. Each registers with the audio
// system while active, so the system never searches the world for one.
#include "engine/object/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class AudioListener : public Component {
public:
    void onActivate() override;
    void onDeactivate() override;
    static void reflect(TypeBuilder<AudioListener>&) {}
};

}  // namespace engine
