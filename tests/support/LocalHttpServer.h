#pragma once
// A real HTTP server on 127.0.0.1 and a free port, for the length of one test. Routes are added
// on server() before the first request; the server runs on its own thread.
#include <httplib.h>

#include <string>
#include <thread>

namespace testing_support {

class LocalHttpServer {
public:
    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    httplib::Server& server() { return server_; }
    int port() const { return port_; }
    /// "http://127.0.0.1:<port><path>".
    std::string url(const std::string& path) const;

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace testing_support
