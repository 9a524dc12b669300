/*
 * Runs a ping as a sequence that waits frame by frame for a reply or the time limit, then hands
 * the verdict to the callback. Both entry points start the same probe, but only the guarded one
 * takes and releases busy. A reply in 119 ms passes, one in 120 ms fails.
 */
#include "connectivity/CheckInternetPing_Corvane.h"

#include "platform/app/App.h"
#include "platform/core/World.h"
#include "platform/net/Network.h"

using namespace platform;

void CheckInternetPing_Corvane::describe(Type<CheckInternetPing_Corvane>& t) {
    t.field("timeOut", &CheckInternetPing_Corvane::timeOut)
        .field("tempTime", &CheckInternetPing_Corvane::tempTime)
        .field("busy", &CheckInternetPing_Corvane::busy)
        .static_field("_instance", &CheckInternetPing_Corvane::_instance);
}

void CheckInternetPing_Corvane::on_create() {
    world().keep_across_loads(object());
    if (!_instance) _instance = this;
}

void CheckInternetPing_Corvane::CheckInternetConnection(Callback callback) {
    if (busy) return;
    // Set before the sequence starts: if the probe finished without waiting, setting it afterwards
    // would leave it stuck on true.
    busy = true;
    start_sequence("probe",
                   probe(world().service<App>().config().probe_target(), true, std::move(callback)));
}

void CheckInternetPing_Corvane::CheckPing(const std::string& address, Callback callback) {
    start_sequence("probe", probe(address, false, std::move(callback)));
}

Sequence CheckInternetPing_Corvane::probe(std::string address, bool guarded, Callback callback) {
    std::shared_ptr<PingRequest> ping = world().service<Network>().ping(address);
    while (!ping->done() && tempTime < timeOut) {
        tempTime += world().clock().delta_time();
        co_await end_of_frame();
    }
    // A ping still pending reads -1 ms, which must not pass for a fast answer.
    const bool ok = timeOut > tempTime && ping->done() && ping->time_ms() < kUsablePing_ms;
    // Both resets come before the callback, so the callback can start another check at once
    // without it being dropped.
    if (guarded) busy = false;
    tempTime = 0.0f;
    if (callback) callback(ok, ping);
}

MS_REGISTER_TYPE(CheckInternetPing_Corvane);
