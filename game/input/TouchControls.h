#pragma once
// The on-screen controls, each in its own file: the joystick that steers, the action buttons, the swap
// between the combat and the weapon button sets, and the tutorial hand that points at a control.
#include "game/input/Control_Switcher.h"
#include "game/input/HandPointer.h"
#include "game/input/UIButton.h"
#include "game/input/UIJoystick.h"
