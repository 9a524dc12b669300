// Servers that misbehave, on 127.0.0.1: every transfer ends in an error with a reason, with no
// body handed over, within its time limit.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/net/Network.h"
#include "support/WorldFixture.h"

namespace platform {
namespace {

// A TCP server on 127.0.0.1 that answers every request with whatever `reply` writes, raw.
class RawServer {
public:
    using Reply = std::function<void(int fd, const std::atomic<bool>& stop)>;

    // Binds with port 0, so the kernel picks a free port and getsockname() reads it back for
    // url(). The thread starts last, when the socket is listening and the members serve() uses are
    // initialised.
    explicit RawServer(Reply reply) : reply_(std::move(reply)) {
        listen_fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        EXPECT_EQ(::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), len), 0);
        EXPECT_EQ(::listen(listen_fd_, 8), 0);
        EXPECT_EQ(::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len), 0);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    // Joins before closing, so serve() can't poll or accept on a closed descriptor. A reply still
    // running holds up the join until it returns, which is why long replies watch the stop flag.
    ~RawServer() {
        stop_ = true;
        thread_.join();
        ::close(listen_fd_);
    }
    std::string url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Counts requests whose headers arrived in full; a bare connection doesn't count.
    int requests() const { return requests_; }

    /// Writes all of text, or as much as the peer takes before it goes away.
    static void send_all(int fd, std::string_view text) {
        while (!text.empty()) {
            // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it
            // SIGPIPE would end the test process.
            const ssize_t n = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
            if (n <= 0) return;
            text.remove_prefix(static_cast<size_t>(n));
        }
    }

private:
    // Serves one connection at a time and closes it after a single reply; others wait in the
    // listen backlog meanwhile. Both polls wake every 20 ms so that stop_ is noticed even when no
    // client does anything.
    void serve() {
        while (!stop_) {
            pollfd p{listen_fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = ::accept(listen_fd_, nullptr, nullptr);
            if (fd < 0) continue;
            std::string request;
            char buf[4096];
            // Reads up to the blank line that ends the headers, which may arrive in several
            // pieces. A client that hangs up earlier leaves the loop without getting a reply.
            while (request.find("\r\n\r\n") == std::string::npos && !stop_) {
                pollfd c{fd, POLLIN, 0};
                if (::poll(&c, 1, 20) <= 0) continue;
                const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, static_cast<size_t>(n));
            }
            if (request.find("\r\n\r\n") != std::string::npos) {
                ++requests_;
                reply_(fd, stop_);
            }
            ::close(fd);
        }
    }

    Reply reply_;
    int listen_fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
};

// One way of misbehaving, with the text its error has to contain; `what` names the case in failure
// messages.
struct Fault {
    const char* what;
    RawServer::Reply reply;
    const char* error;  // part of the error text
};

class NetworkFaults : public testing_support::WorldFixture {
protected:
    ~NetworkFaults() override { world_.reset(); }
    Network& net() { return world().service<Network>(); }
};

// Runs each fault through both ways of fetching, the blocking GET and the request handed over in a
// frame, since they report errors differently.
TEST_F(NetworkFaults, EachEndsInAnErrorWithoutABody) {
    constexpr int kTimeout_ms = 1500;
    // Only the time limit is changed here, so the two 100 MB cases rely on the default body limit
    // being smaller than that.
    NetworkLimits limits;
    limits.timeout_ms = kTimeout_ms;
    net().set_limits(limits);
    const size_t hundred_mb = 100u * 1024u * 1024u;
    const std::vector<Fault> cases = {
        {"a stall beyond the time limit",
         [](int, const std::atomic<bool>& stop) {
             // Sends nothing for up to 5 s (500 x 10 ms), well past the 1500 ms limit, but lets go
             // within about 10 ms once the server is stopped.
             for (int i = 0; i < 500 && !stop; ++i)
                 std::this_thread::sleep_for(std::chrono::milliseconds(10));
         },
         "timed out"},
        {"a body cut short",
         [](int fd, const std::atomic<bool>&) {
             // Ten of the promised 1000 bytes, after which serve() closes the connection with 990
             // still owed.
             RawServer::send_all(fd, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nonly ten b");
         },
         "remaining"},
        {"100 MB announced",
         [hundred_mb](int fd, const std::atomic<bool>&) {
             // The size is known from the header here, before a byte of the body is sent.
             RawServer::send_all(fd, "HTTP/1.1 200 OK\r\nContent-Length: " +
                                         std::to_string(hundred_mb) + "\r\n\r\n");
             const std::string block(1 << 20, 'z');
             // Once the client hangs up, send_all() returns at its first failed write, so the
             // remaining rounds cost next to nothing.
             for (size_t sent = 0; sent < hundred_mb; sent += block.size())
                 RawServer::send_all(fd, block);
         },
         "too large"},
        {"100 MB streamed without a length",
         [](int fd, const std::atomic<bool>&) {
             // With no length given, the end of the connection marks the end of the body, so the
             // limit can only be noticed by counting bytes as they come.
             RawServer::send_all(fd, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
             const std::string block(1 << 20, 'z');
             for (int i = 0; i < 100; ++i) RawServer::send_all(fd, block);
         },
         "too large"},
        {"no HTTP at all",
         [](int fd, const std::atomic<bool>&) { RawServer::send_all(fd, "\x89PNG\r\n\x1a\n junk\r\n\r\n"); },
         ""},
        {"a server error",
         [](int fd, const std::atomic<bool>&) {
             RawServer::send_all(fd, "HTTP/1.1 503 Busy\r\nContent-Length: 4\r\n\r\nbusy");
         },
         "HTTP status 503"},
    };
    for (const Fault& c : cases) {
        // A fresh server for each case, stopped and joined at the end of the round, so no reply
        // runs on into the next case.
        RawServer server(c.reply);
        const auto start = std::chrono::steady_clock::now();
        const HttpResult b = net().get_blocking(server.url(), kTimeout_ms);
        const auto took = std::chrono::steady_clock::now() - start;
        // For the 503 case `ok` is true and the error checks below are skipped; get_bytes()
        // further down must turn the same reply into an error.
        const bool status_error = b.ok && b.status >= 400;  // blocking GETs report the status
        EXPECT_TRUE(!b.ok || status_error) << c.what;
        if (!status_error) {
            EXPECT_FALSE(b.error.empty()) << c.what;
            EXPECT_NE(b.error.find(c.error), std::string::npos) << c.what << ": " << b.error;
            EXPECT_EQ(b.body, "") << c.what;
        }
        // The 2000 ms on top is slack for a slow machine: a transfer limited to 1500 ms has to be
        // back within 3500 ms.
        EXPECT_LT(took, std::chrono::milliseconds(kTimeout_ms + 2000)) << c.what;

        auto r = net().get_bytes(server.url());
        ASSERT_TRUE(net().wait_idle_for_tests(kTimeout_ms + 5000)) << c.what;
        // The outcome reaches the request object only in a frame, so done() is checked after this
        // one.
        frames(1);
        ASSERT_TRUE(r->done()) << c.what;
        EXPECT_FALSE(r->succeeded()) << c.what;
        EXPECT_NE(r->error().find(c.error), std::string::npos) << c.what << ": " << r->error();
        EXPECT_TRUE(r->bytes().empty()) << c.what;
    }
}

TEST_F(NetworkFaults, RedirectsStayOnTheirHostAndPort) {
    // Would hand over a body if it were ever reached, so a followed redirect shows up both in the
    // body and in requests().
    RawServer elsewhere([](int fd, const std::atomic<bool>&) {
        RawServer::send_all(fd, "HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nstolen");
    });
    // Atomic because the server's thread counts while the test reads. It is declared before
    // `server`, as is `elsewhere`, so both outlive the thread that uses them.
    std::atomic<int> hops{0};
    RawServer server([&](int fd, const std::atomic<bool>&) {
        // First to itself (followed), then to the other port (refused), then around in a loop.
        const std::string to = ++hops == 1 ? "/again" : hops == 2 ? elsewhere.url("/x") : "/loop";
        RawServer::send_all(fd, "HTTP/1.1 302 Found\r\nLocation: " + to +
                                    "\r\nContent-Length: 0\r\n\r\n");
    });
    const HttpResult b = net().get_blocking(server.url("/start"), 5000);
    EXPECT_FALSE(b.ok);
    EXPECT_NE(b.error.find("redirect to another host refused"), std::string::npos) << b.error;
    EXPECT_EQ(b.body, "");
    // /start and /again reached the server; the third address was refused before a connection was
    // made.
    EXPECT_EQ(hops, 2);
    EXPECT_EQ(elsewhere.requests(), 0);

    auto r = net().get_text(server.url("/start"));  // from here on the server only loops
    ASSERT_TRUE(net().wait_idle_for_tests(10000));
    frames(1);
    ASSERT_TRUE(r->done());
    EXPECT_FALSE(r->succeeded());
    EXPECT_NE(r->error().find("too many redirects"), std::string::npos) << r->error();
    // Two hops came from the blocking GET above; /start and five visits to /loop add six, making
    // eight.
    EXPECT_EQ(hops, 2 + 6);  // the request and the five redirects it may follow
    EXPECT_EQ(elsewhere.requests(), 0);
}

}  // namespace
}  // namespace platform
