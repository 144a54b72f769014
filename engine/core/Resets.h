#pragma once
// Process-wide state (static fields of game classes, singletons, events) registers a reset here, so a
// test or a fresh run can put every group back to its starting values with one call.
#include <functional>
#include <string>

namespace engine::resets {

// Registers a reset under a group name; returns true so it can initialise a static flag.
bool add(std::string group, std::function<void()> reset);
// Runs every registered reset, in registration order.
void runAll();

}  // namespace engine::resets
