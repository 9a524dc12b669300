#pragma once
// One ICMP echo over an unprivileged ping socket (Linux: allowed to the groups in
// net.ipv4.ping_group_range). Non-blocking: sent at once, the reply polled once a frame on the
// main thread; the round-trip comes from the kernel's receive time stamp, so the frame rate does
// not add to it.
#include <chrono>
#include <optional>
#include <string>

namespace platform {

class IcmpEcho {
public:
    /// Sends an echo to a dotted-quad IPv4 address. None when the system allows no unprivileged
    /// ping socket or the address is not a dotted quad (the caller falls back to a TCP connect).
    static std::optional<IcmpEcho> send(const std::string& ipv4, int timeout_ms);
    /// Whether this system allows unprivileged ping sockets at all (asked once).
    static bool available();

    /// Moving hands the socket over (the moved-from echo holds none); the destructor closes it.
    IcmpEcho(IcmpEcho&& other) noexcept;
    IcmpEcho& operator=(IcmpEcho&& other) noexcept;
    IcmpEcho(const IcmpEcho&) = delete;
    IcmpEcho& operator=(const IcmpEcho&) = delete;
    ~IcmpEcho();

    enum class State { Waiting, Answered, Failed };
    /// Reads what arrived; Answered sets round_trip_ms, Failed once the time limit is past or
    /// the send or receive failed.
    State poll();
    /// Milliseconds from send to answer once Answered; -1 before.
    int round_trip_ms() const { return round_trip_ms_; }

private:
    IcmpEcho() = default;
    void close();

    int fd_ = -1;
    bool send_failed_ = false;
    unsigned short sequence_ = 0;
    std::chrono::steady_clock::time_point deadline_{};
    long long sent_real_us_ = 0;  // CLOCK_REALTIME, as the kernel's receive stamps
    int round_trip_ms_ = -1;
};

}  // namespace platform
