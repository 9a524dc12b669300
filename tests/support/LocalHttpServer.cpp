/*
 * Binds the port before the thread starts, so url() has its number, and holds the constructor
 * until the server is running.
 */
#include "support/LocalHttpServer.h"

#include <chrono>

namespace testing_support {

LocalHttpServer::LocalHttpServer() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalHttpServer::~LocalHttpServer() {
    // Makes listen_after_bind return; without it the join would wait forever.
    server_.stop();
    thread_.join();
}

std::string LocalHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace testing_support
