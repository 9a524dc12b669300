/*
 * Validates addresses by returning an error phrase, empty when the address passes, and escapes
 * text for URLs and log lines. Both URL checks run check_url, which tests the bytes first, then
 * the scheme, then hands the part between "//" and the path to check_authority. They differ in
 * whether "market:" is accepted. The functions share no state, and the error phrases have no
 * subject, so the caller puts the name of the offending value in front.
 */
#include "platform/app/UrlCheck.h"

#include <cctype>

namespace platform {

namespace {

bool is_alpha(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

std::string lower(std::string_view s) {
    std::string out(s);
    // The cast matters: std::tolower is undefined for the negative values a plain char can hold.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// "" when every byte is printable ASCII (0x21..0x7E).
std::string check_bytes(std::string_view url) {
    for (size_t i = 0; i < url.size(); ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        if (c == ' ') return "contains a space (encode it as %20)";
        if (c < 0x20 || c == 0x7F) return "contains a control character";
        if (c > 0x7F) return "contains a non-ASCII byte (percent-encode it)";
    }
    return {};
}

// Host [":" port] of an http(s) authority.
std::string check_authority(std::string_view authority) {
    // Tested before the host, so "user@host" gets this message and not the one about an invalid
    // host name.
    if (authority.find('@') != std::string_view::npos)
        return "carries a user name in the address (\"user@host\"), which the game never needs";
    if (authority.empty()) return "has no host";
    std::string_view host = authority;
    if (host.front() == '[') {  // IPv6 literal
        // For "[::1]:8080", close is 4, the characters checked are "::1" and rest is ":8080". A
        // close of 1 means empty brackets.
        const size_t close = host.find(']');
        if (close == std::string_view::npos || close == 1) return "has a malformed IPv6 host";
        for (char c : host.substr(1, close - 1))
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.')
                return "has a malformed IPv6 host";
        std::string_view rest = host.substr(close + 1);
        if (rest.empty()) return {};
        if (rest.front() != ':') return "has a malformed host";
        host = {};
        authority = rest;  // fall through to the port check below
    } else {
        // Splitting at the last colon leaves any earlier one in the host, where is_host_name
        // rejects it: "a:b:80" fails as host "a:b".
        const size_t colon = host.rfind(':');
        if (colon != std::string_view::npos) host = host.substr(0, colon);
        if (!is_host_name(host)) return "has an invalid host name";
        if (colon == std::string_view::npos) return {};
        authority = authority.substr(colon);
    }
    // Both branches arrive with authority starting at the colon, so dropping one character leaves
    // the port: ":8080" gives "8080".
    std::string_view port = authority.substr(1);
    // Five digits at most keep value at 99999 or below, so the sum below cannot overflow before
    // the range test.
    if (port.empty() || port.size() > 5) return "has an invalid port";
    long value = 0;
    for (char c : port) {
        if (!is_digit(c)) return "has an invalid port";
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return "has an invalid port";
    return {};
}

std::string check_url(std::string_view url, bool allow_market) {
    if (url.empty()) return "is empty";
    if (std::string err = check_bytes(url); !err.empty()) return err;
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return "has no scheme (\"https:\")";
    // A scheme starts with a letter; digits, '+', '-' and '.' may follow. "example.com:80"
    // therefore passes this loop with the scheme "example.com" and is turned down further on as an
    // unsupported scheme.
    for (size_t i = 0; i < colon; ++i)
        if (!is_alpha(url[i]) &&
            !(i > 0 && (is_digit(url[i]) || url[i] == '+' || url[i] == '-' || url[i] == '.')))
            return "has no scheme (\"https:\")";
    const std::string scheme = lower(url.substr(0, colon));
    const std::string_view rest = url.substr(colon + 1);
    if (scheme == "market") {
        if (!allow_market) return "is a store link where a web address (https:) is needed";
        if (rest.empty()) return "is a store link with nothing after \"market:\"";
        return {};
    }
    if (scheme != "https" && scheme != "http")
        return "uses the scheme '" + scheme + ":'; only https:, http: and market: are opened";
    if (rest.substr(0, 2) != "//") return "has no host (\"https://host/...\")";
    const std::string_view after = rest.substr(2);
    const size_t end = after.find_first_of("/?#");
    return check_authority(after.substr(0, end));
}

}  // namespace

std::string check_openable_url(std::string_view url) {
    return check_url(url, true);
}

std::string check_http_url(std::string_view url) {
    return check_url(url, false);
}

// Walks the name once, with label counting the characters since the last dot. The limits are those
// of DNS: 253 characters in all, 63 per label. An IPv4 address passes because labels may be all
// digits.
bool is_host_name(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    size_t label = 0;
    char prev = '.';
    for (char c : host) {
        if (c == '.') {
            if (label == 0 || prev == '-') return false;
            label = 0;
        } else if (is_alpha(c) || is_digit(c) || c == '-') {
            if (label == 0 && c == '-') return false;
            if (++label > 63) return false;
        } else {
            return false;
        }
        prev = c;
    }
    // The last label has no dot after it, so its end is tested here; this rejects "example.com."
    // and "example-".
    return label > 0 && prev != '-';
}

bool is_ipv4_address(std::string_view text) {
    int parts = 0;
    size_t i = 0;
    // The <= lets a trailing dot produce one more, empty part: "1.2.3." reaches i = 6, the text's
    // size, and fails. Empty text fails the same way.
    while (i <= text.size()) {
        const size_t dot = text.find('.', i);
        const std::string_view part =
            text.substr(i, dot == std::string_view::npos ? std::string_view::npos : dot - i);
        if (part.empty() || part.size() > 3 || (part.size() > 1 && part[0] == '0')) return false;
        int v = 0;
        for (char c : part) {
            if (!is_digit(c)) return false;
            v = v * 10 + (c - '0');
        }
        if (v > 255) return false;
        ++parts;
        if (dot == std::string_view::npos) break;
        i = dot + 1;
    }
    return parts == 4;
}

std::string url_encode_component(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Works byte by byte on unsigned values, so the shifts below give table indexes 0 to 15. A
        // space becomes %20, and the UTF-8 bytes C3 A9 become %C3%A9.
        const auto c = static_cast<unsigned char>(ch);
        if (is_alpha(ch) || is_digit(ch) || ch == '-' || ch == '.' || ch == '_' || ch == '~') {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

std::string printable_for_log(std::string_view text, size_t max_chars) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (char ch : text) {
        // The limit counts output characters and is tested before each input byte, so the result
        // can exceed it by part of an escape plus the dots. With max_chars 4, "ab", a newline and
        // "cd" give "ab\x0a...".
        if (out.size() >= max_chars) {
            out += "...";
            break;
        }
        const auto c = static_cast<unsigned char>(ch);
        // The backslash is escaped too, so a literal "\x0a" in the text cannot be mistaken for an
        // escaped newline.
        if (c < 0x20 || c >= 0x7F || c == '\\') {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace platform
