/*
 * Checks how a list of network interfaces is turned into one reachability verdict, and how
 * overrides on the Network service replace that verdict. The first test feeds hand-made lists to
 * the classifier. The second runs the classifier on the host's real interfaces and expects the
 * service to agree once the override is lifted, so it needs no particular kind of connection.
 */
#include "platform/net/Reachability.h"

#include <gtest/gtest.h>

#include "platform/net/Network.h"
#include "support/WorldFixture.h"

namespace platform {
namespace {

// The defaults describe a usable interface, so a case spells out what differs. Loopback comes last
// here but before address in the aggregate, which is filled by position.
NetworkInterface nic(std::string name, bool up = true, bool running = true, bool address = true,
                     bool loopback = false) {
    return NetworkInterface{std::move(name), up, running, loopback, address};
}

TEST(Reachability, ClassifiesTheInterfaces) {
    using R = Reachability;
    const struct {
        const char* what;
        std::vector<NetworkInterface> interfaces;
        R expected;
    } cases[] = {
        {"nothing", {}, R::NotReachable},
        {"loopback only", {nic("lo", true, true, true, true)}, R::NotReachable},
        {"cable unplugged", {nic("eth0", true, false)}, R::NotReachable},
        {"down", {nic("wlan0", false, false)}, R::NotReachable},
        {"no address", {nic("eth0", true, true, false)}, R::NotReachable},
        {"ethernet", {nic("lo", true, true, true, true), nic("eth0")}, R::ViaLocalNetwork},
        {"mobile modem", {nic("rmnet_data0")}, R::ViaCarrierData},
        {"modem and wifi", {nic("rmnet0"), nic("wlan0")}, R::ViaLocalNetwork},
        {"modem down, wifi", {nic("rmnet0", false, false), nic("wlan0")}, R::ViaLocalNetwork},
    };
    for (const auto& c : cases) EXPECT_EQ(classify_interfaces(c.interfaces), c.expected) << c.what;
}

class NetworkReachability : public testing_support::WorldFixture {};

TEST_F(NetworkReachability, OverridesReplaceTheHostsState) {
    Network& net = world().service<Network>();
    // Taken before any override is set, as the value to return to.
    const Reachability real = classify_interfaces(list_network_interfaces());
    for (Reachability r : {Reachability::NotReachable, Reachability::ViaCarrierData,
                           Reachability::ViaLocalNetwork}) {
        net.set_reachability_override(r);
        EXPECT_EQ(net.reachability(), r);
    }
    // An empty optional lifts the override. The offline switch below is then tested on its own.
    net.set_reachability_override(std::nullopt);
    EXPECT_EQ(net.reachability(), real);
    net.set_offline_override(true);
    EXPECT_EQ(net.reachability(), Reachability::NotReachable);
}

}  // namespace
}  // namespace platform
