/*
 * Holds a set of small, independent components that mostly act on one lifecycle event or one call
 * by name. Two of them share static flags across instances, infinite_object and BangBang, and a
 * reset callback clears both. Components that depend on an animator, text or entity reference test
 * it first, and several log a warning and return when it is missing.
 */
#include "game/decor/LifecycleUtilities.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resets.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Widgets.h"
#include "engine/world/World.h"

namespace game {

bool infinite_object::objCreated = false;
bool BangBang::bang_effect = false;

namespace {
[[maybe_unused]] const bool registered = engine::resets::add("LifecycleUtilities", [] {
    infinite_object::objCreated = false;
    BangBang::bang_effect = false;
});
// This is the same text as the method name registered in diable_after::reflect, and cancelInvoke
// and invoke both use it. Change the two together.
const engine::Name disableMethod{"disable"};
}  // namespace

// --- diable_after ---

void diable_after::reflect(engine::TypeBuilder<diable_after>& t) {
    t.field("disable_after", &diable_after::disable_after).method("disable", &diable_after::disable);
}

void diable_after::onActivate() {
    // One pending call per activation, even when an earlier one was cut short.
    cancelInvoke(disableMethod);
    invoke(disableMethod, disable_after);
}

// Switches off the whole entity, not just this component; the next activation starts the delay
// afresh.
void diable_after::disable() { entity().setActive(false); }

// --- disbale_parent, keep_rotation ---

void disbale_parent::onStart() { entity().setParent(nullptr, true); }

// Reapplied every late frame, so turning done in onFrame or passed down by a rotating parent does
// not last.
void keep_rotation::onLateFrame() { transform().setRotation(engine::Quat::identity()); }

// --- infinite_object ---

void infinite_object::onCreate() {
    // The first instance raises the flag and persists; a later one finds it raised and removes
    // itself. The early return keeps the duplicate from being made persistent as well.
    if (objCreated) {
        world().destroy(&entity());
        return;
    }
    objCreated = true;
    entity().persist();
}

// --- fade, on_enable_anim ---

void fade::reflect(engine::TypeBuilder<fade>& t) {
    t.field("anim", &fade::anim).field("anim_name", &fade::anim_name).method("fade_in", &fade::fade_in);
}

void fade::onStart() {
    if (!anim) anim = getComponent<engine::Animator>();
}

// The animator has no blending: the clip starts at once.
void fade::fade_in() {
    if (!anim) {
        engine::log::warning(describeOwner() + ": fade_in without an animator");
        return;
    }
    anim->play(engine::Name(anim_name));
}

void on_enable_anim::reflect(engine::TypeBuilder<on_enable_anim>& t) {
    t.field("anim", &on_enable_anim::anim).field("anim_name", &on_enable_anim::anim_name);
}

// The fallback is looked up here rather than in onStart so that it is ready when onActivate needs
// it.
void on_enable_anim::onCreate() {
    if (!anim) anim = getComponent<engine::Animator>();
}

void on_enable_anim::onActivate() {
    if (!anim) {
        engine::log::warning(describeOwner() + ": no animator to play '" + anim_name + "'");
        return;
    }
    startSequence(playThenHide());
}

engine::Sequence on_enable_anim::playThenHide() {
    const engine::Name state(anim_name);
    anim->play(state);
    // The clip's length: until it has played once through, or something else took over the layer.
    while (anim && anim->currentState() == state && anim->normalizedTime() < 1) co_await engine::next_frame();
    // Reached on every way out of the loop, so the entity is also hidden when the animator has
    // gone or another state has taken over.
    entity().setActive(false);
}

// --- texture_no ---

void texture_no::reflect(engine::TypeBuilder<texture_no>& t) {
    t.field("obj", &texture_no::obj).method("texture_is", &texture_no::texture_is);
}

void texture_no::texture_is(int no) {
    if (!obj) {
        engine::log::warning(describeOwner() + ": texture_is without an obj");
        return;
    }
    // The number is passed on as it is; the switch itself is left to whatever on obj answers this
    // message.
    obj->sendMessage(engine::Name("change_tex"), no);
}

// --- show_random_texts ---

void show_random_texts::reflect(engine::TypeBuilder<show_random_texts>& t) {
    t.field("texts", &show_random_texts::texts)
        .field("my_text", &show_random_texts::my_text)
        .field("random_number", &show_random_texts::random_number);
}

void show_random_texts::onStart() {
    // A Text on this entity replaces the assigned one, the reverse of how fade treats its
    // animator.
    if (auto* own = getComponent<engine::Text>()) my_text = own;
    if (texts.empty()) {
        engine::log::warning(describeOwner() + ": texts is empty; nothing to show");
        return;
    }
    // Relies on the upper bound being excluded: three texts must give 0, 1 or 2, because the
    // result indexes the list directly. The choice is stored even when there is no Text to show
    // it.
    random_number = engine::Random::range(0, static_cast<int>(texts.size()));
    if (my_text) my_text->text = texts[static_cast<std::size_t>(random_number)];
}

// --- i_button_listner_script ---

void i_button_listner_script::reflect(engine::TypeBuilder<i_button_listner_script>& t) {
    t.field("privacy_policy_button", &i_button_listner_script::privacy_policy_button)
        .field("alter", &i_button_listner_script::alter)
        .method("i_button_listner", &i_button_listner_script::i_button_listner);
}

void i_button_listner_script::i_button_listner() {
    engine::Animator* animator = privacy_policy_button ? privacy_policy_button->getComponent<engine::Animator>() : nullptr;
    if (!animator) {
        engine::log::warning(describeOwner() + ": privacy_policy_button has no animator to slide");
        return;
    }
    // The old value is kept because both animator flags and the next state derive from it. With
    // alter true, a press sets move_back false and move_out true and stores false; the next press
    // does the opposite. A press without an animator returns earlier and leaves alter unchanged.
    const bool out = alter;
    animator->setBool("move_back", !out);
    animator->setBool("move_out", out);
    alter = !out;
}

// --- BangBang ---

void BangBang::onCreate() { bang_effect = true; }
// The flag is static, so deactivating or destroying one instance clears it for all.
void BangBang::onDeactivate() { bang_effect = false; }
void BangBang::onDestroy() { bang_effect = false; }

}  // namespace game
