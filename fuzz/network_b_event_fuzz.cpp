// Ad network B's event strings: whatever the SDK raises (one event a line here), the adapter
// handles it or ignores it, its reload count stays within its cap and the volume within 0..1.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzScenes.h"
#include "ads/AdNetworkB.h"
#include "platform/adsdk/AdSdkB.h"
#include "platform/audio/Sound.h"
#include "platform/core/World.h"
#include "platform/net/Network.h"

namespace {

AdNetworkB*& adapter() {
    static AdNetworkB* slot = nullptr;
    return slot;
}

void check(platform::World& world) {
    const AdNetworkB* a = adapter();
    if (a->count < 0 || a->count > AdNetworkB::kMaxReloads) std::abort();
    const float volume = world.service<platform::Sound>().listener_volume();
    if (!(volume >= 0.0f && volume <= 1.0f)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::World& world = fuzz::fuzz_world();
    world.service<platform::Network>().set_reachability_override(
        platform::Reachability::ViaLocalNetwork);
    AdNetworkB::sdkKey = "fuzz-key";
    adapter() = world.create_object("NetworkB").add_component<AdNetworkB>();
    world.step(1.0f / 60.0f);  // starts the adapter: the SDK listens to it by name
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::World& world = fuzz::fuzz_world();
    platform::AdSdkB& sdk = world.service<platform::AdSdkB>();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The first events straight to the handler (as the SDK's callback would), each also raised
    // through the SDK, which delivers it on the next frame.
    size_t from = 0;
    for (int n = 0; n < 64 && from <= text.size(); ++n) {
        const size_t end = std::min(text.find('\n', from), text.size());
        const std::string event(text.substr(from, end - from));
        adapter()->onNetworkBEventReceived(event);
        check(world);
        if (!event.empty()) sdk.inject_event(event);
        from = end + 1;
    }
    world.step(1.0f / 60.0f);
    check(world);
    return 0;
}
