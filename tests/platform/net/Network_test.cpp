/*
 * Tests the network service against a real HTTP server on the loopback interface, covering
 * blocking GETs, downloads, pings, simulated conditions and shutdown. Blocking calls return their
 * result directly, while downloads and pings return a shared request object that a worker or a
 * simulation completes. That object changes only when a frame runs, so the tests first wait for
 * the worker to go idle, then run a frame, then look at the result. Handlers run on the server's
 * threads and share a few flags with the test, which makes the order of destruction matter: world
 * first, then server.
 */
#include "platform/net/Network.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/core/TypeRegistry.h"
#include "support/LocalHttpServer.h"
#include "support/WorldFixture.h"

namespace platform {
namespace {

// An upper bound for waits that normally end far sooner; reaching it means something hangs.
constexpr int kWait_ms = 10000;

// Every byte value once, including zero and those above 127, so a body cut at a NUL or altered as
// text would not compare equal.
std::string payload_bytes() {
    std::string s;
    for (int i = 0; i < 256; ++i) s.push_back(static_cast<char>(i));
    return s;
}

// A real HTTP server on 127.0.0.1 and a free port, for the length of one test.
class LocalServer {
public:
    LocalServer() {
        // Answers with whatever status the path asks for and repeats it in the body: /status/404
        // gives status 404 and "body 404".
        http_.server().Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            const int status = std::stoi(req.matches[1]);
            res.status = status;
            res.set_content("body " + std::to_string(status), "text/plain");
        });
        http_.server().Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(payload_bytes(), "application/octet-stream");
        });
        http_.server().Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(5000, 'x'), "text/plain");
        });
        // No Content-Length: the limit has to hold while the body streams in.
        http_.server().Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain",
                                             [](size_t offset, httplib::DataSink& sink) {
                                                 // `offset` is the number of bytes sent so far, so
                                                 // ten pieces of 500 go out at offsets 0 to 4500 and
                                                 // the call at 5000 ends the body.
                                                 if (offset >= 5000) {
                                                     sink.done();
                                                 } else {
                                                     const std::string piece(500, 'y');
                                                     sink.write(piece.data(), piece.size());
                                                 }
                                                 return true;
                                             });
        });
        http_.server().Get("/to-status", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/status/200");
        });
        http_.server().Get("/to-file", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(redirect_target_);
        });
        // Signals that a request has arrived, then holds it until the destructor releases it, or
        // for 10 s at most (2000 x 5 ms) so that a failed test can't hang for good.
        http_.server().Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            slow_entered_ = true;
            for (int i = 0; i < 2000 && !release_slow_; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            res.set_content("late", "text/plain");
        });
    }
    // Runs before the server stops, so a request held in /slow lets go.
    ~LocalServer() { release_slow_ = true; }
    std::string url(const std::string& path) const { return http_.url(path); }
    int port() const { return http_.port(); }
    bool slow_entered() const { return slow_entered_; }
    // Call this before sending the request for /to-file: the handler reads the string on a server
    // thread, without a lock.
    void set_redirect_target(std::string url) { redirect_target_ = std::move(url); }

private:
    std::string redirect_target_;
    // Atomic, as the handler and the test use these two flags from different threads.
    std::atomic<bool> slow_entered_{false};
    std::atomic<bool> release_slow_{false};
    testing_support::LocalHttpServer http_;  // last: stops first, while the handlers' state lives
};

// A loopback port nobody listens on.
int closed_port() {
    // Binding to port 0 makes the kernel choose a free port. The socket never listens and is
    // closed again, so a connection to that port is refused.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), len), 0);
    EXPECT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// Members of a derived class are destroyed before those of its base, so without the explicit reset
// server_ would go while the inherited world was still running.
class NetworkTest : public testing_support::WorldFixture {
protected:
    // The world goes first: its worker's kept-alive connections would hold the server's stop.
    ~NetworkTest() override { world_.reset(); }
    Network& net() { return world().service<Network>(); }
    // Lets the worker finish, then runs the frame that hands the outcomes over.
    void settle() {
        // A failed ASSERT in a helper leaves only the helper, not the test, so the callers still
        // assert done() themselves.
        ASSERT_TRUE(net().wait_idle_for_tests(kWait_ms));
        frames(1);
    }
    LocalServer server_;
};

TEST_F(NetworkTest, BlockingGetReportsStatusAndBody) {
    // `ok` means that a response arrived, whatever its status. The values sit on both sides of the
    // end of the 2xx range, and the 300 carries no Location, so it comes back as it is.
    for (int status : {200, 298, 299, 300, 404}) {
        const HttpResult r =
            net().get_blocking(server_.url("/status/" + std::to_string(status)), kWait_ms);
        EXPECT_TRUE(r.ok) << status << ": " << r.error;
        EXPECT_EQ(r.status, status);
        EXPECT_EQ(r.body, "body " + std::to_string(status));
        EXPECT_EQ(r.error, "");
    }
}

TEST_F(NetworkTest, BlockingGetWithoutAServerFailsWithAReason) {
    const HttpResult r =
        net().get_blocking("http://127.0.0.1:" + std::to_string(closed_port()) + "/", kWait_ms);
    EXPECT_FALSE(r.ok);
    // Status 0 stands for no response at all, unlike an error status sent by a server.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.body, "");
    EXPECT_FALSE(r.error.empty());
}

TEST_F(NetworkTest, DownloadsAreHandedOverOnlyInAFrame) {
    auto text = net().get_text(server_.url("/status/200"));
    auto bytes = net().get_bytes(server_.url("/bytes"));
    ASSERT_TRUE(net().wait_idle_for_tests(kWait_ms));
    // Finished on the worker, but the game has not had a frame since.
    EXPECT_FALSE(text->done());
    EXPECT_FALSE(bytes->done());
    frames(1);
    ASSERT_TRUE(text->done());
    EXPECT_TRUE(text->succeeded()) << text->error();
    EXPECT_EQ(text->status(), 200);
    EXPECT_EQ(text->text(), "body 200");
    ASSERT_TRUE(bytes->succeeded()) << bytes->error();
    const std::string expected = payload_bytes();
    // Compared as a vector of bytes, so length and content are checked together.
    EXPECT_EQ(bytes->bytes(), std::vector<uint8_t>(expected.begin(), expected.end()));
    // Handing over the outcome also takes a request off the pending count.
    EXPECT_EQ(net().pending(), 0u);
}

// Unlike the blocking GET, a download treats 404 as a failure: the status stays readable, but the
// server's "body 404" is withheld.
TEST_F(NetworkTest, ErrorStatusIsADownloadError) {
    auto r = net().get_text(server_.url("/status/404"));
    settle();
    ASSERT_TRUE(r->done());
    EXPECT_FALSE(r->succeeded());
    EXPECT_EQ(r->status(), 404);
    EXPECT_EQ(r->error(), "HTTP status 404");
    EXPECT_EQ(r->text(), "");
}

// Runs a download inside a sequence and notes the frame before and after the wait. The public
// fields let the test look in from outside; -1 means that point hasn't been reached.
class Downloader : public Behaviour {
public:
    std::shared_ptr<HttpRequest> request;
    int64_t started_frame = -1;
    int64_t resumed_frame = -1;

    // Takes the URL by value, so the coroutine keeps its own copy and the caller's temporary may
    // go away while the sequence is suspended.
    Sequence fetch(std::string url) {
        request = World::current()->service<Network>().get_text(url);
        started_frame = World::current()->clock().frame_count();
        // Suspends here until the request is done; the line after it runs in whichever frame
        // resumes the sequence.
        co_await download(request);
        resumed_frame = World::current()->clock().frame_count();
    }
    static void describe(Type<Downloader>&) {}
};

}  // namespace
MS_REGISTER_TYPE(Downloader);
namespace {

TEST_F(NetworkTest, ASequenceAwaitingADownloadResumesInALaterFrame) {
    auto* d = world().create_object("Promo").add_component<Downloader>();
    frames(1);
    d->start_sequence("fetch", d->fetch(server_.url("/status/200")));
    // The test doesn't fix how many frames the resume takes, so it runs them until resumed_frame
    // is set, giving up after 1000.
    for (int i = 0; i < 1000 && d->resumed_frame < 0; ++i) {
        net().wait_idle_for_tests(kWait_ms);
        frames(1);
    }
    ASSERT_GE(d->resumed_frame, 0);
    // Strictly later: even a download that finishes at once must not resume the sequence in the
    // frame that started it.
    EXPECT_GT(d->resumed_frame, d->started_frame);
    EXPECT_EQ(d->request->text(), "body 200");
}

TEST_F(NetworkTest, BodiesOverTheLimitAreErrors) {
    NetworkLimits limits;
    limits.max_body_bytes = 1000;
    net().set_limits(limits);
    // Both bodies are 5000 bytes against a limit of 1000. The first announces its length, the
    // second only reveals it while streaming.
    for (const char* path : {"/big", "/big-chunked"}) {
        auto r = net().get_bytes(server_.url(path));
        settle();
        ASSERT_TRUE(r->done()) << path;
        EXPECT_FALSE(r->succeeded()) << path;
        EXPECT_NE(r->error().find("too large"), std::string::npos) << path << ": " << r->error();
        EXPECT_TRUE(r->bytes().empty());

        const HttpResult b = net().get_blocking(server_.url(path), kWait_ms);
        EXPECT_FALSE(b.ok) << path;
        EXPECT_NE(b.error.find("too large"), std::string::npos) << path << ": " << b.error;
        EXPECT_EQ(b.body, "");
    }
}

// The smaller of the two limits applies, and it is settled when the request is made: `plain` still
// gets its 5000 bytes although the service limit drops to 100 right after it was started.
TEST_F(NetworkTest, ARequestsOwnBodyLimitOnlyLowersTheServiceLimit) {
    // A cap of 1000 on a body of 5000, while the service's own limit is still at its default.
    auto capped = net().get_text(server_.url("/big"), 1000);
    auto plain = net().get_text(server_.url("/big"));
    NetworkLimits low;
    low.max_body_bytes = 100;
    net().set_limits(low);
    auto raised = net().get_text(server_.url("/big"), 10000);  // cannot raise the service's 100
    settle();
    ASSERT_TRUE(capped->done() && plain->done() && raised->done());
    EXPECT_NE(capped->error().find("too large"), std::string::npos) << capped->error();
    EXPECT_TRUE(plain->succeeded()) << plain->error();
    EXPECT_EQ(plain->text().size(), 5000u);
    EXPECT_NE(raised->error().find("too large"), std::string::npos) << raised->error();
}

TEST_F(NetworkTest, OnlyHttpAndHttpsUrlsAreFetched) {
    // A file that really exists, so a fetch that did read it would succeed and be noticed instead
    // of failing for lack of a file.
    const auto secret = temp_.write("secret.txt", "do not read me");
    const std::string urls[] = {
        "file://" + secret.string(),
        "ftp://127.0.0.1:" + std::to_string(server_.port()) + "/status/200",
        "gopher://127.0.0.1:" + std::to_string(server_.port()) + "/",
        "127.0.0.1:" + std::to_string(server_.port()) + "/status/200",  // no scheme: not guessed
        "javascript:alert(1)",
        "http://exa mple.org/",
        "",
    };
    for (const std::string& url : urls) {
        auto r = net().get_text(url);
        // Even a URL refused outright is reported in a frame, so callers see one order of events
        // for good and bad URLs. There is no wait for the worker: a single frame has to be enough.
        EXPECT_FALSE(r->done()) << url;
        frames(1);
        ASSERT_TRUE(r->done()) << url;
        EXPECT_FALSE(r->succeeded()) << url;
        EXPECT_FALSE(r->error().empty()) << url;
        EXPECT_EQ(r->text(), "") << url;

        const HttpResult b = net().get_blocking(url, kWait_ms);
        EXPECT_FALSE(b.ok) << url;
        EXPECT_EQ(b.body, "") << url;
    }
}

TEST_F(NetworkTest, RedirectsAreFollowedToHttpOnly) {
    // The target is a relative path on the same server, and the result shows the final status, not
    // the 302.
    const HttpResult ok = net().get_blocking(server_.url("/to-status"), kWait_ms);
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, "body 200");

    const auto secret = temp_.write("secret.txt", "do not read me");
    // The first request is plain HTTP and allowed; only the Location it gets back points to a
    // file, so the scheme has to be checked again at the redirect.
    server_.set_redirect_target("file://" + secret.string());
    auto r = net().get_text(server_.url("/to-file"));
    settle();
    ASSERT_TRUE(r->done());
    EXPECT_FALSE(r->succeeded());
    EXPECT_EQ(r->text().find("do not read me"), std::string::npos);
    const HttpResult b = net().get_blocking(server_.url("/to-file"), kWait_ms);
    EXPECT_FALSE(b.ok);
    EXPECT_EQ(b.body.find("do not read me"), std::string::npos);
}

// The four cases are a listening port, a refused one, text that is no address, and a port above
// the maximum of 65535.
TEST_F(NetworkTest, RealPingIsATcpConnectRoundTrip) {
    net().set_icmp_allowed(false);  // where ping sockets are allowed the echo would go first
    const struct {
        std::string address;
        bool answered;
    } cases[] = {
        {"127.0.0.1:" + std::to_string(server_.port()), true},
        {"127.0.0.1:" + std::to_string(closed_port()), true},  // refused is an answer
        {"not an address", false},
        {"127.0.0.1:99999", false},
    };
    for (const auto& c : cases) {
        auto p = net().ping(c.address);
        ASSERT_TRUE(net().wait_idle_for_tests(kWait_ms));
        EXPECT_FALSE(p->done()) << c.address;
        // -1 means still pending, which is distinct from kFailed_ms, the value a failed ping ends
        // with.
        EXPECT_EQ(p->time_ms(), -1) << c.address;
        frames(1);
        ASSERT_TRUE(p->done()) << c.address;
        EXPECT_EQ(p->failed(), !c.answered) << c.address;
        if (c.answered) {
            EXPECT_GE(p->time_ms(), 0) << c.address;
            // A measured time stays below kFailed_ms, so the number alone tells an answer from a
            // failure.
            EXPECT_LT(p->time_ms(), PingRequest::kFailed_ms) << c.address;
        } else {
            EXPECT_EQ(p->time_ms(), PingRequest::kFailed_ms) << c.address;
        }
    }
    EXPECT_TRUE(log_.contains(LogLevel::Error, "not an address"));
}

TEST_F(NetworkTest, RealPingIsAnIcmpEchoWhereTheSystemAllowsIt) {
    if (!IcmpEcho::available()) GTEST_SKIP() << "no unprivileged ping sockets here";
    auto p = net().ping("127.0.0.1:1");  // the port plays no part in an echo
    // Runs frames while polling, for about a second at most (200 x 5 ms), since the reply has to
    // arrive and then be handed over in a frame.
    for (int i = 0; i < 200 && !p->done(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        frames(1);
    }
    ASSERT_TRUE(p->done());
    EXPECT_FALSE(p->failed());
    EXPECT_LT(p->time_ms(), 120);
    EXPECT_EQ(net().pending(), 0u);
}

// Each ping keeps the simulation that was set when it started, so three different outcomes can be
// pending side by side.
TEST_F(NetworkTest, SimulatedPingsCompleteAsToldOnTheMainThread) {
    // Answers with a time of 40 ms in the second frame; the last number counts frames, not
    // milliseconds, as the checks after each frame show.
    net().set_ping_override(PingSimulation{PingSimulation::Outcome::Answers, 40, 2});
    auto answered = net().ping("8.8.8.8");
    net().set_ping_override(PingSimulation{PingSimulation::Outcome::Fails, 0, 1});
    auto failed = net().ping("8.8.8.8");
    net().set_ping_override(PingSimulation{PingSimulation::Outcome::NeverAnswers, 0, 1});
    auto silent = net().ping("8.8.8.8");

    frames(1);
    EXPECT_FALSE(answered->done());
    EXPECT_TRUE(failed->done());
    EXPECT_TRUE(failed->failed());
    EXPECT_EQ(failed->time_ms(), PingRequest::kFailed_ms);
    frames(1);
    ASSERT_TRUE(answered->done());
    EXPECT_FALSE(answered->failed());
    EXPECT_EQ(answered->time_ms(), 40);
    // Thirty more frames, 32 in all, and the silent ping is still neither answered nor failed:
    // giving up on it is left to the caller.
    frames(30);
    EXPECT_FALSE(silent->done());
    EXPECT_EQ(silent->time_ms(), -1);
}

// Settings given as JSON replace real network conditions; the two keys may be given together or
// one at a time.
TEST_F(NetworkTest, ScenarioSettings) {
    std::string error;
    ASSERT_TRUE(net().configure_simulation(
        nlohmann::json{{"network", "reachable"}, {"ping_ms", 119}}, error));
    EXPECT_EQ(net().reachability(), Reachability::ViaLocalNetwork);
    auto p = net().ping("8.8.8.8");
    frames(1);
    EXPECT_EQ(p->time_ms(), 119);

    // With the network set to "none", downloads, pings and blocking GETs all fail, although the
    // loopback server is up and would answer.
    ASSERT_TRUE(net().configure_simulation(nlohmann::json{{"network", "none"}}, error));
    EXPECT_EQ(net().reachability(), Reachability::NotReachable);
    auto dl = net().get_text(server_.url("/status/200"));
    auto offline_ping = net().ping("8.8.8.8");
    frames(1);
    EXPECT_TRUE(dl->done());
    EXPECT_FALSE(dl->succeeded());
    EXPECT_TRUE(offline_ping->failed());
    EXPECT_FALSE(net().get_blocking(server_.url("/status/200"), kWait_ms).ok);

    // An unknown word, a negative time, two values of the wrong type, and a document that is not
    // an object.
    for (const char* bad : {R"({"network": "wifi"})", R"({"ping_ms": -5})",
                            R"({"ping_ms": "fast"})", R"({"network": 1})", R"([1])"}) {
        // Cleared each round, so a message left by the previous case can't pass for this one's.
        error.clear();
        EXPECT_FALSE(net().configure_simulation(nlohmann::json::parse(bad), error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    EXPECT_EQ(net().reachability(), Reachability::NotReachable);  // the bad ones changed nothing
}

TEST_F(NetworkTest, ShutdownWithATransferInFlightCancelsIt) {
    auto slow = net().get_text(server_.url("/slow"));
    // Waits until the handler has the request; otherwise the world might be destroyed before the
    // transfer had begun, and nothing in flight would be tested.
    for (int i = 0; i < 2000 && !server_.slow_entered(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(server_.slow_entered());
    world_.reset();  // destroys the network service while the server is still answering
    // The test's handle outlives the service, and no frame can run any more, so the shutdown
    // itself has to complete the request. Code waiting on it would otherwise never see an end.
    ASSERT_TRUE(slow->done());
    EXPECT_FALSE(slow->succeeded());
    EXPECT_NE(slow->error().find("cancelled"), std::string::npos);
}

}  // namespace
}  // namespace platform
