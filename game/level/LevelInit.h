#pragma once
// Brings a level scene up: applies the settings asset and creates the shared service entities the
// scene lacks (audio player, input manager, interface, game camera) from their templates.
#include <string>

#include "engine/object/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Entity;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

struct GameSettings;

class LevelInit : public engine::Component {
public:
    std::string LevelMusic = "Music";
    std::string showMenuAtStart;
    bool playMusic = true;
    bool createUI = false;
    bool createInputManager = false;
    bool createAudioPlayer = false;
    bool createGameCamera = false;
    engine::Ref<engine::Entity> audioplayer;
    const GameSettings* settings = nullptr;

    void ShowMenuAtStart();
    void PlayMusic();

    void onCreate() override;
    static void reflect(engine::TypeBuilder<LevelInit>& t);
};

}  // namespace game
