#pragma once
// The internet check the ad placements run before every interstitial: a ping with a time limit
// counted in frame time. A reachable network is not enough for adverts (a captive portal or a
// dead uplink still reads as reachable), so only a quick answer counts as usable internet.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "platform/core/TypeRegistry.h"
#include "platform/net/PingRequest.h"

class CheckInternetPing_Corvane : public platform::Behaviour {
public:
    /// ok: the internet is usable; ping: the finished (or abandoned) ping, time in milliseconds.
    using Callback = std::function<void(bool ok, std::shared_ptr<platform::PingRequest> ping)>;

    /// A ping at or above this round-trip counts as no internet.
    static constexpr int kUsablePing_ms = 120;

    static inline platform::Handle<CheckInternetPing_Corvane> _instance;

    float timeOut = 1.0f;   // seconds of frame time; stands still at time scale 0
    float tempTime = 0.0f;  // frame time spent on the running probe (shared by all probes)
    bool busy = false;      // a CheckInternetConnection probe is running

    void on_create() override;

    /// Probes the configured address and calls back once when done. While a probe started here
    /// is running, the call is dropped and its callback never runs.
    void CheckInternetConnection(Callback callback);
    /// The same probe of another address, without the busy guard.
    void CheckPing(const std::string& address, Callback callback);

    static void describe(platform::Type<CheckInternetPing_Corvane>& t);

private:
    platform::Sequence probe(std::string address, bool guarded, Callback callback);
};
