/*
 * Answers whether the machine has a usable network interface, from the override if one is set,
 * otherwise from the system's interface list. It sends nothing, so a positive answer does not
 * prove that a server can be reached.
 */
#include "engine/net/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "engine/core/Resets.h"

namespace engine {

namespace {
std::optional<NetworkReachability> override_;
[[maybe_unused]] const bool registered = resets::add("network reachability", [] { override_.reset(); });
}  // namespace

void setReachabilityOverride(std::optional<NetworkReachability> answer) { override_ = answer; }

NetworkReachability networkReachability() {
    if (override_) return *override_;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    for (const ifaddrs* i = list; i && !up; i = i->ifa_next) {
        // An interface may come without an address, so that is tested before sa_family is read
        // below.
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING)) continue;
        up = i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6;
    }
    freeifaddrs(list);
    return up ? NetworkReachability::ReachableViaLocalArea : NetworkReachability::NotReachable;
}

}  // namespace engine
