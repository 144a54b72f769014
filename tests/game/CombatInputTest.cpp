// Every fighting control of level 1, from every device a player has: the touch buttons, the joypad's
// buttons and the keyboard through the binding table, each fed by an input script as the window's
// devices feed the same input. Each press arrives once; the defend control holds the defend flag instead.
#include <string>
#include <vector>

#include "GameWorld.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputScript.h"
#include "engine/ui/RectLayout.h"
#include "game/input/InputManager.h"

namespace {

using game::INPUTACTION;
using game::InputManager;

class CombatInputTest : public testing_support::ContentTest {
protected:
    CombatInputTest() {
        heard_ = InputManager::onCombatInputEvent.subscribe([this](INPUTACTION a) {
            if (a != INPUTACTION::NONE) actions.push_back(a);  // a button's release raises NONE, for no one
        });
    }
    // A pointer event at the middle of an on-screen button of the touch controls.
    std::string pointer(const char* phase, const std::string& button) {
        const engine::Entity* e = world().find("UI/TouchScreenControls/" + button);
        EXPECT_TRUE(e) << button;
        if (!e) return "";
        const engine::Vec2 c = engine::rectOf(*e).center();
        return std::string("pointer ") + phase + " " + std::to_string(c.x) + " " + std::to_string(c.y);
    }

    std::vector<INPUTACTION> actions;

private:
    engine::Subscription heard_;
};

TEST_F(CombatInputTest, EachActionFromEachDeviceArrivesOnceAndDefendHoldsWhileHeld) {
    struct Route {
        const char* device;
        INPUTACTION action;  // DEFEND: the hold flag, not an event
        std::string control;  // a key, a joypad button or an on-screen button (under its button set)
    };
    const Route routes[] = {
        {"keyboard", INPUTACTION::PUNCH, "z"},
        {"keyboard", INPUTACTION::KICK, "x"},
        {"keyboard", INPUTACTION::JUMP, "space"},
        {"keyboard", INPUTACTION::SWORDATTACK, "v"},
        {"keyboard", INPUTACTION::DEFEND, "c"},
        {"joypad", INPUTACTION::PUNCH, "2"},
        {"joypad", INPUTACTION::KICK, "3"},
        {"joypad", INPUTACTION::JUMP, "0"},
        {"joypad", INPUTACTION::SWORDATTACK, "5"},
        {"joypad", INPUTACTION::DEFEND, "1"},
        {"touch", INPUTACTION::PUNCH, "CombatBtns/punch_btn"},
        {"touch", INPUTACTION::KICK, "CombatBtns/kick_btn"},
        {"touch", INPUTACTION::JUMP, "CombatBtns/jump_btn"},
        {"touch", INPUTACTION::SWORDATTACK, "WeaponBtns/sword_btn"},
        {"touch", INPUTACTION::JUMP, "WeaponBtns/jump_btn"},
        {"touch", INPUTACTION::DEFEND, "CombatBtns/defend_btn"},
    };
    // The keyboard's keys stand for the joypad's buttons by the content's table, as in every run.
    const engine::InputBindings* bindings = engine::InputBindings::load(resources());
    ASSERT_TRUE(bindings);
    world().input().setBindings(*bindings);
    load("1");
    step();
    click("start_btn");  // the start panel covers the touch controls until the fight starts
    step(5);
    for (const Route& r : routes) {
        SCOPED_TRACE(std::string(r.device) + " " + r.control);
        const std::string set = r.control.substr(0, r.control.find('/'));
        if (r.device == std::string("touch") && !world().find("UI/TouchScreenControls/" + set)) feedFrame("click swap_btn");
        const std::string device = r.device;
        const std::string down = device == "keyboard" ? "key " + r.control + " down"
                                 : device == "joypad" ? "joybutton " + r.control + " down"
                                                      : pointer("down", r.control);
        const std::string up = device == "keyboard" ? "key " + r.control + " up"
                               : device == "joypad" ? "joybutton " + r.control + " up"
                                                    : pointer("up", r.control);
        actions.clear();
        feedFrame(down);
        EXPECT_EQ(InputManager::isDefendKeyDown(), r.action == INPUTACTION::DEFEND);
        feedFrame(up);
        EXPECT_FALSE(InputManager::isDefendKeyDown());
        step(2);
        if (r.action == INPUTACTION::DEFEND)
            EXPECT_TRUE(actions.empty());
        else
            EXPECT_EQ(actions, std::vector<INPUTACTION>{r.action});
    }
}

}  // namespace
