#pragma once
// The legacy game-over screen: a pulsing caption, and a restart on a punch, a kick, a tap or Return
// that fades the screen out and reloads the scene.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/data/Color.h"
#include "engine/object/Component.h"
#include "engine/sequence/Sequence.h"
#include "game/core/UnitTypes.h"

namespace engine {
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class UIFader;

class GameOverScrn : public engine::Component {
public:
    engine::Ref<engine::Text> text;
    // Colour keys spread evenly over 0..1, blended between neighbours.
    std::vector<engine::Color> ColorTransition = {engine::Color::white(), engine::Color::white()};
    float speed = 3.5f;
    engine::Ref<UIFader> fader;
    bool restartInProgress = false;

    // The colour of the caption at t in 0..1.
    static engine::Color evaluate(const std::vector<engine::Color>& keys, float t);

    void RestartLevel();

    void onActivate() override;
    void onDeactivate() override;
    void onFrame() override;
    static void reflect(engine::TypeBuilder<GameOverScrn>& t);

private:
    void OnCombatInputEvent(INPUTACTION action);
    engine::Sequence restart();
};

}  // namespace game
