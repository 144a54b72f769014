/*
 * Holds the game-wide settings as plain values, whose defaults all lie inside the ranges that
 * reflect declares for them.
 */
#pragma once
// The global settings asset "GameSettings".
namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

struct GameSettings {
    float timeScale = 1.0f;
    int framerate = 60;
    bool showFPSCounter = false;
    float MusicVolume = 0.7f;
    float SFXVolume = 0.9f;

    static constexpr const char* assetName = "GameSettings";
    static void reflect(engine::TypeBuilder<GameSettings>& t);
};

}  // namespace game
