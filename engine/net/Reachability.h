#pragma once
// Whether the network can be reached at all: a network interface other than loopback is up with an
// address. It says nothing of whether a given server answers. Tests and simulations can fix the answer.
#include <optional>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrier, ReachableViaLocalArea };

NetworkReachability networkReachability();
// Fixes what networkReachability() answers; nullopt asks the system again.
void setReachabilityOverride(std::optional<NetworkReachability> answer);

}  // namespace engine
