#pragma once
// Sharing the game: a short text with this game's store link handed to the Android share plugin, which
// shows the system share sheet. Elsewhere there is no share sheet and a share does nothing; every share
// is traced as "share" with the platform and whether it reached the plugin, so a run shows the presses.
#include <optional>

#include "engine/object/Component.h"
#include "engine/services/AndroidBridge.h"

namespace engine {
class World;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class Share : public engine::Component {
public:
    static constexpr const char* pluginClassName = "com.vextral.share.SharePlugin";
    static constexpr const char* title = "Vextral";
    static constexpr const char* subject = "Real awesome game";
    static constexpr const char* textBeforeLink = "Try this game as a challenge ";

    // Process-wide: once some Share has obtained the class, a share works from any scene.
    static std::optional<engine::AndroidClass> sharePluginClass;

    void share_game();
    // The share buttons' step: the scene's Share shares; without one nothing is shared.
    static void inScene(engine::World& world);

    void onStart() override;
    static void reflect(engine::TypeBuilder<Share>& t);
};

}  // namespace game
