#pragma once
// Checks for addresses that come from data (deployment config, downloaded descriptors, scene
// values) before the game opens or fetches them, and percent-encoding for the parts of a URL
// built from data.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

/// "" when url may be opened: "https:" or "http:" with a host, or "market:" with something after
/// it; printable ASCII only (no spaces, control characters or raw non-ASCII bytes) and no user
/// name in the authority. Otherwise says what is wrong.
std::string check_openable_url(std::string_view url);

/// "" when url is "http://" or "https://" with a host and is otherwise as above.
std::string check_http_url(std::string_view url);

/// True for a host name ("store.example.com", "localhost") or an IPv4 address; no port.
bool is_host_name(std::string_view host);

/// True for a dotted-quad IPv4 address ("192.0.2.1"), each part 0..255 without leading zeros.
bool is_ipv4_address(std::string_view text);

/// Percent-encodes everything but the unreserved characters (A-Z a-z 0-9 - . _ ~).
std::string url_encode_component(std::string_view text);

/// The text made safe for one log line: control and non-ASCII bytes as \xNN, cut to max_chars.
std::string printable_for_log(std::string_view text, size_t max_chars = 200);

}  // namespace platform
