#pragma once
// Small lifecycle and interface helpers scenes attach to panels and props: timed deactivation, leaving
// the parent, an upright world rotation, a single surviving instance, animation cues, a texture switch,
// a random caption, the privacy button's slide and the bang flag.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/object/Component.h"
#include "engine/sequence/Sequence.h"

namespace engine {
class Animator;
class Entity;
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class diable_after : public engine::Component {
public:
    float disable_after = 1.5f;

    void disable();

    void onActivate() override;
    static void reflect(engine::TypeBuilder<diable_after>& t);
};

class disbale_parent : public engine::Component {
public:
    void onStart() override;
};

class keep_rotation : public engine::Component {
public:
    void onLateFrame() override;
};

class infinite_object : public engine::Component {
public:
    static bool objCreated;  // the first instance of the game's lifetime exists

    void onCreate() override;
};

class fade : public engine::Component {
public:
    engine::Ref<engine::Animator> anim;
    std::string anim_name;

    void fade_in();

    void onStart() override;
    static void reflect(engine::TypeBuilder<fade>& t);
};

class on_enable_anim : public engine::Component {
public:
    engine::Ref<engine::Animator> anim;
    std::string anim_name;

    void onCreate() override;
    void onActivate() override;
    static void reflect(engine::TypeBuilder<on_enable_anim>& t);

private:
    engine::Sequence playThenHide();
};

class texture_no : public engine::Component {
public:
    engine::Ref<engine::Entity> obj;

    void texture_is(int no);
    static void reflect(engine::TypeBuilder<texture_no>& t);
};

class show_random_texts : public engine::Component {
public:
    std::vector<std::string> texts;
    engine::Ref<engine::Text> my_text;
    int random_number = 0;

    void onStart() override;
    static void reflect(engine::TypeBuilder<show_random_texts>& t);
};

class i_button_listner_script : public engine::Component {
public:
    engine::Ref<engine::Entity> privacy_policy_button;  // slides by its animator's flags
    bool alter = true;  // the next press slides it out

    void i_button_listner();
    static void reflect(engine::TypeBuilder<i_button_listner_script>& t);
};

class BangBang : public engine::Component {
public:
    static bool bang_effect;

    void onCreate() override;
    void onDeactivate() override;
    void onDestroy() override;
};

}  // namespace game
