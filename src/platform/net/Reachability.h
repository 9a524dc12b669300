#pragma once
// Whether the device has a network at all, and of which kind. Sends nothing.
#include <string>
#include <vector>

namespace platform {

enum class Reachability { NotReachable, ViaCarrierData, ViaLocalNetwork };

/// "none", "carrier data" or "local network": the words of logs and reports (static storage).
const char* reachability_name(Reachability r);

/// One network interface of the host, as far as reachability cares.
struct NetworkInterface {
    std::string name;
    bool up = false;
    bool running = false;
    bool loopback = false;
    bool has_address = false;  // an IPv4/IPv6 address that is not link-local
};

/// A non-loopback interface that is up, running and addressed means a network; a mobile modem's
/// (rmnet*, ccmni*, wwan*, ppp*) alone means carrier data, any other means a local network.
Reachability classify_interfaces(const std::vector<NetworkInterface>& interfaces);

/// The host's interfaces (getifaddrs), one entry per name; empty when they cannot be listed.
std::vector<NetworkInterface> list_network_interfaces();

}  // namespace platform
