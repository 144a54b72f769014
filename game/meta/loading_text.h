#pragma once
// The loading panel every scene switches through: a caption whose dots cycle, a percentage and two bars
// that follow an asynchronous load, held at "99%" for a moment before the new scene takes over. A scene
// that cannot load closes the panel again and shows what it had hidden.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/object/Component.h"
#include "engine/sequence/Sequence.h"

namespace engine {
class AsyncSceneLoad;
class Entity;
class Image;
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class loading_text : public engine::Component {
public:
    engine::Ref<engine::Text> loading_string;
    std::vector<engine::Ref<engine::Entity>> objs;  // hidden while the panel shows
    engine::Ref<engine::Text> percentage_loaded;
    engine::Ref<engine::Image> loading_bar, loading_bar_bg;
    int changer = 0, looper = 0, counter = 0;
    bool loaded = false;

    // Frames the caption keeps each count of dots; frames a finished load shows "99%" (counter 0..14).
    static constexpr int framesPerDot = 8;
    static constexpr int framesAt99 = 15;

    void start_loading(const std::string& scene);
    // Loads the active scene again (a level's restart).
    void start_loading_loaded();

    void onActivate() override;
    void onFrame() override;
    static void reflect(engine::TypeBuilder<loading_text>& t);

private:
    engine::Sequence load(std::string scene);
    void showProgress(float p, const std::shared_ptr<engine::AsyncSceneLoad>& op);
    void setBars(float fill);
    void giveUp(const std::string& scene);

    // The entities of objs this opening hid, shown again when the load fails.
    std::vector<engine::Ref<engine::Entity>> hidden_;
};

}  // namespace game
