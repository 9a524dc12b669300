/*
 * Judges from the host's interface list alone whether there is a network and of which kind. The
 * system's entries are first merged into one record per interface name, and an address counts only
 * if it reaches beyond the link. classify_interfaces() then reduces the records to one verdict
 * without a system call, so it works just as well on a made-up list.
 */
#include "platform/net/Reachability.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"

namespace platform {

namespace {

bool is_carrier_name(const std::string& name) {
    for (const char* prefix : {"rmnet", "ccmni", "wwan", "ppp"})
        if (name.rfind(prefix, 0) == 0) return true;
    return false;
}

// Link-local addresses exist on any cable that is plugged in; they reach no further than it.
bool is_routable(const sockaddr* addr) {
    if (addr->sa_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(addr);
        const uint32_t a = ntohl(in->sin_addr.s_addr);
        return (a >> 16) != 0xA9FE;  // 169.254/16
    }
    if (addr->sa_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(addr);
        return !IN6_IS_ADDR_LINKLOCAL(&in6->sin6_addr);
    }
    return false;
}

}  // namespace

const char* reachability_name(Reachability r) {
    switch (r) {
        case Reachability::NotReachable:
            return "none";
        case Reachability::ViaCarrierData:
            return "carrier data";
        case Reachability::ViaLocalNetwork:
            return "local network";
    }
    return "?";
}

Reachability classify_interfaces(const std::vector<NetworkInterface>& interfaces) {
    bool carrier = false;
    for (const NetworkInterface& i : interfaces) {
        if (!i.up || !i.running || i.loopback || !i.has_address) continue;
        // One usable interface that is not a modem's settles it, whatever the order: rmnet0
        // followed by wlan0 gives ViaLocalNetwork, rmnet0 alone ViaCarrierData.
        if (!is_carrier_name(i.name)) return Reachability::ViaLocalNetwork;
        carrier = true;
    }
    return carrier ? Reachability::ViaCarrierData : Reachability::NotReachable;
}

std::vector<NetworkInterface> list_network_interfaces() {
    std::vector<NetworkInterface> out;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        log_warning("network: cannot list the network interfaces (", std::strerror(errno),
                    "); reporting no network");
        return out;
    }
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_name) continue;
        // The system may list an interface several times, once per address, so entries are merged
        // by name. The pointer holds for this round only, since emplace_back can move the
        // elements.
        NetworkInterface* entry = nullptr;
        for (NetworkInterface& e : out)
            if (e.name == a->ifa_name) entry = &e;
        if (!entry) {
            entry = &out.emplace_back();
            entry->name = a->ifa_name;
        }
        entry->up = entry->up || (a->ifa_flags & IFF_UP);
        entry->running = entry->running || (a->ifa_flags & IFF_RUNNING);
        entry->loopback = entry->loopback || (a->ifa_flags & IFF_LOOPBACK);
        if (a->ifa_addr && is_routable(a->ifa_addr)) entry->has_address = true;
    }
    freeifaddrs(list);
    return out;
}

}  // namespace platform
