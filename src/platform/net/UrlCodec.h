#pragma once
// Building URLs and addresses from outside data without letting that data change their structure.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Percent-encodes every byte except the RFC 3986 unreserved ones (A-Z a-z 0-9 - . _ ~).
std::string url_encode(std::string_view text);

/// base with "key=value" (both encoded) added to its query, before any "#fragment".
std::string with_query(std::string_view base, std::string_view key, std::string_view value);

struct HostPort {
    std::string host;  // a name, an IPv4 address, or an IPv6 address without brackets
    int port = 0;
    bool ipv6 = false;
};

/// Parses "host", "host:port", "[v6]", "[v6]:port" or a bare IPv6 address; nullopt when the text
/// is not one of these (empty, spaces, a path, a port outside 1..65535...).
std::optional<HostPort> parse_host_port(std::string_view address, int default_port);

}  // namespace platform
