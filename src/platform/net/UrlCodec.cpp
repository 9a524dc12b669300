/*
 * Turns text from outside into URL parts and checked host and port pairs. with_query runs both key
 * and value through url_encode, so neither can add a separator or start a fragment.
 * parse_host_port chooses an address form by its brackets and colons and passes the pieces to the
 * small checkers; one piece that fails makes the whole result nullopt. The functions share no
 * state.
 */
#include "platform/net/UrlCodec.h"

#include <charconv>

namespace platform {

namespace {

bool is_unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

bool is_hex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool is_host_name(std::string_view s) {
    if (s.empty() || s.size() > 253) return false;
    for (char c : s) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
        if (!ok) return false;
    }
    return s.front() != '.' && s.front() != '-';
}

// A check of characters and length, not a full parse: "::" passes, and dots are allowed for an
// IPv4 tail. With such a tail the longest text form is 45 characters.
bool is_ipv6_literal(std::string_view s) {
    if (s.size() < 2 || s.size() > 45) return false;
    int colons = 0;
    for (char c : s) {
        if (c == ':') {
            ++colons;
        } else if (!is_hex(c) && c != '.') {
            return false;
        }
    }
    return colons >= 2;
}

std::optional<int> parse_port(std::string_view s) {
    int port = 0;
    const auto* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, port);
    // The whole text has to be the number: "80x" stops short of end, "-1" parses but is below 1,
    // and too many digits set ec.
    if (s.empty() || ec != std::errc() || ptr != end || port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

}  // namespace

std::string url_encode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // Unsigned, so that a byte from 0x80 up shifts to an index of 8 to 15 instead of a
        // negative one.
        const auto c = static_cast<unsigned char>(ch);
        if (is_unreserved(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

std::string with_query(std::string_view base, std::string_view key, std::string_view value) {
    const size_t hash = base.find('#');
    const std::string_view head = base.substr(0, hash);
    const std::string_view fragment = hash == std::string_view::npos ? "" : base.substr(hash);
    std::string out(head);
    // "/p?a=1#top" with key "b" and value "x y" becomes "/p?a=1&b=x%20y#top". A head that already
    // ends in ? or & gets no second separator.
    if (head.find('?') == std::string_view::npos) {
        out += '?';
    } else if (out.back() != '?' && out.back() != '&') {
        out += '&';
    }
    out += url_encode(key);
    out += '=';
    out += url_encode(value);
    out += fragment;
    return out;
}

std::optional<HostPort> parse_host_port(std::string_view address, int default_port) {
    HostPort hp;
    hp.port = default_port;
    std::string_view host = address;
    if (!address.empty() && address.front() == '[') {
        const size_t close = address.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        // "[::1]:80" gives the host "::1" and the rest ":80".
        host = address.substr(1, close - 1);
        const std::string_view rest = address.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return std::nullopt;
            const auto port = parse_port(rest.substr(1));
            if (!port) return std::nullopt;
            hp.port = *port;
        }
        if (!is_ipv6_literal(host)) return std::nullopt;
        hp.ipv6 = true;
    } else if (address.find(':') != address.rfind(':')) {
        // Two or more colons without brackets: a bare IPv6 address, no port.
        if (!is_ipv6_literal(host)) return std::nullopt;
        hp.ipv6 = true;
    } else {
        const size_t colon = address.find(':');
        if (colon != std::string_view::npos) {
            host = address.substr(0, colon);
            const auto port = parse_port(address.substr(colon + 1));
            if (!port) return std::nullopt;
            hp.port = *port;
        }
        if (!is_host_name(host)) return std::nullopt;
    }
    // A port in the text has passed parse_port already; this rejects a default_port out of range
    // that no explicit port replaced.
    if (hp.port < 1 || hp.port > 65535) return std::nullopt;
    hp.host = std::string(host);
    return hp;
}

}  // namespace platform
