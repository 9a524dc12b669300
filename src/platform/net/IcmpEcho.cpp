/*
 * Sends one ICMP echo through a Linux datagram socket and collects the reply without blocking.
 * send() returns an object that owns the socket; poll() is then called until it reports something
 * other than Waiting. The time limit runs on the steady clock, while the round trip uses the
 * real-time clock so that it can be compared with the kernel's receive stamp. On other platforms
 * send() returns none.
 */
#include "platform/net/IcmpEcho.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#if defined(__linux__)
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#define MS_HAS_PING_SOCKET 1
#else
#define MS_HAS_PING_SOCKET 0
#endif

namespace platform {

namespace {

#if MS_HAS_PING_SOCKET
long long real_now_us() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000LL + ts.tv_nsec / 1000;
}

int open_ping_socket() {
    return ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
}
#endif

// The counter is shared by the echoes of the process, so pings in flight together carry different
// numbers. It starts at 1 and wraps from 65535 to 0.
unsigned short next_sequence() {
    static unsigned short sequence = 0;
    return ++sequence;
}

}  // namespace

bool IcmpEcho::available() {
#if MS_HAS_PING_SOCKET
    // The static initializer opens a socket once as a trial; the result then holds until the
    // process ends.
    static const bool allowed = [] {
        const int fd = open_ping_socket();
        if (fd < 0) return false;
        ::close(fd);
        return true;
    }();
    return allowed;
#else
    return false;
#endif
}

std::optional<IcmpEcho> IcmpEcho::send(const std::string& ipv4, int timeout_ms) {
#if MS_HAS_PING_SOCKET
    if (!available()) return std::nullopt;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    // A host name such as "localhost" is not parsed here and gives none.
    if (::inet_pton(AF_INET, ipv4.c_str(), &to.sin_addr) != 1) return std::nullopt;
    const int fd = open_ping_socket();
    if (fd < 0) return std::nullopt;
    IcmpEcho echo;
    // From here the echo owns the descriptor, and its destructor closes it.
    echo.fd_ = fd;
    // Asks the kernel to attach a receive time to incoming packets; poll() reads it from the
    // control data.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_TIMESTAMP, &on, sizeof on);
    echo.sequence_ = next_sequence();
    icmphdr request{};
    request.type = ICMP_ECHO;
    request.un.echo.sequence = htons(echo.sequence_);  // the kernel sets the id and checksum
    echo.deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    echo.sent_real_us_ = real_now_us();
    if (::sendto(fd, &request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&to),
                 sizeof to) != static_cast<ssize_t>(sizeof request))
        echo.send_failed_ = true;  // no route, network down: a failed ping, not a fallback
    return echo;
#else
    (void)ipv4;
    (void)timeout_ms;
    return std::nullopt;
#endif
}

// The members already hold their defaults, so the close() inside the assignment finds no socket.
IcmpEcho::IcmpEcho(IcmpEcho&& other) noexcept { *this = std::move(other); }

IcmpEcho& IcmpEcho::operator=(IcmpEcho&& other) noexcept {
    if (this != &other) {
        // Releases the socket held so far, which would leak once fd_ is overwritten.
        close();
        fd_ = std::exchange(other.fd_, -1);
        send_failed_ = other.send_failed_;
        sequence_ = other.sequence_;
        deadline_ = other.deadline_;
        sent_real_us_ = other.sent_real_us_;
        round_trip_ms_ = other.round_trip_ms_;
    }
    return *this;
}

IcmpEcho::~IcmpEcho() { close(); }

void IcmpEcho::close() {
#if MS_HAS_PING_SOCKET
    if (fd_ >= 0) ::close(fd_);
#endif
    fd_ = -1;
}

IcmpEcho::State IcmpEcho::poll() {
#if MS_HAS_PING_SOCKET
    // close() leaves -1 behind, so a poll after Answered reports Failed: the first final state is
    // the one to use.
    if (fd_ < 0 || send_failed_) return State::Failed;
    for (;;) {
        unsigned char buffer[256];
        alignas(cmsghdr) unsigned char control[CMSG_SPACE(sizeof(timeval))];
        iovec io{buffer, sizeof buffer};
        msghdr msg{};
        msg.msg_iov = &io;
        msg.msg_iovlen = 1;
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        const ssize_t n = ::recvmsg(fd_, &msg, MSG_DONTWAIT);
        if (n < 0) {
            // Nothing to read for now, so only the deadline decides between Waiting and Failed.
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) break;
            return State::Failed;  // an ICMP error for our echo (unreachable host)
        }
        if (static_cast<size_t>(n) < sizeof(icmphdr)) continue;
        icmphdr reply{};
        std::memcpy(&reply, buffer, sizeof reply);
        if (reply.type != ICMP_ECHOREPLY || ntohs(reply.un.echo.sequence) != sequence_) continue;
        // Stands in when the packet carries no kernel stamp.
        long long received_us = real_now_us();
        for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMP) {
                timeval tv{};
                std::memcpy(&tv, CMSG_DATA(c), sizeof tv);
                received_us = static_cast<long long>(tv.tv_sec) * 1000000LL + tv.tv_usec;
            }
        }
        // The real-time clock can be set back between send and receive, hence the floor of 0.
        // Microseconds are cut to whole milliseconds: 12900 gives 12.
        round_trip_ms_ = static_cast<int>(std::max(0LL, received_us - sent_real_us_) / 1000);
        close();
        return State::Answered;
    }
    // Checked after reading, so a reply already queued still counts when the frame comes late.
    if (std::chrono::steady_clock::now() >= deadline_) {
        close();
        return State::Failed;
    }
    return State::Waiting;
#else
    return State::Failed;
#endif
}

}  // namespace platform
