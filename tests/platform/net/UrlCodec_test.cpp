/*
 * Table tests for percent-encoding, for adding a query parameter to a URL and for splitting a host
 * from its port. Each table pairs an input with the exact expected result, and each failure
 * message prints the input, or the parameter value for the query cases.
 */
#include "platform/net/UrlCodec.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Encoding works on the bytes of the UTF-8 text: é is the two bytes C3 A9 and so becomes %C3%A9.
// The row with an embedded zero passes a length of 3, since a string built from the bare literal
// would end at the zero.
TEST(UrlCodec, EncodeKeepsOnlyUnreservedCharacters) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"a&b=c", "a%26b%3Dc"},
        {"x#y?z/w", "x%23y%3Fz%2Fw"},
        {"100%", "100%25"},
        {"+", "%2B"},
        {"é", "%C3%A9"},
        {"日本", "%E6%97%A5%E6%9C%AC"},
        {std::string("a\0b", 3), "a%00b"},
        {"\r\n", "%0D%0A"},
    };
    for (const auto& c : cases) EXPECT_EQ(url_encode(c.in), c.out) << c.in;
}

// The parameter goes before any fragment, so #top stays last. The separator depends on the base: ?
// when there is no query, & after an existing one, and nothing extra when the base already ends in
// ? or &. Key and value are both encoded, so x&admin=1#frag remains a single value.
TEST(UrlCodec, WithQueryAddsOneParameterWithoutChangingTheStructure) {
    const struct {
        std::string base, key, value, out;
    } cases[] = {
        {"https://h/store/apps/details", "id", "com.game",
         "https://h/store/apps/details?id=com.game"},
        {"https://h/p?x=1", "id", "a b", "https://h/p?x=1&id=a%20b"},
        {"https://h/p?", "id", "v", "https://h/p?id=v"},
        {"https://h/p?x=1&", "id", "v", "https://h/p?x=1&id=v"},
        {"https://h/p#top", "id", "v", "https://h/p?id=v#top"},
        {"https://h/p", "id", "x&admin=1#frag", "https://h/p?id=x%26admin%3D1%23frag"},
        {"https://h/p", "a=b", "c", "https://h/p?a%3Db=c"},
        {"https://h/p", "q", "ünï", "https://h/p?q=%C3%BCn%C3%AF"},
    };
    for (const auto& c : cases) EXPECT_EQ(with_query(c.base, c.key, c.value), c.out) << c.value;
}

// Port 80 is the default passed in below. A bare IPv6 address takes it too, as its colons do not
// mark a port; brackets are needed to give one.
TEST(UrlCodec, ParseHostPort) {
    const struct {
        std::string in;
        bool ok;
        std::string host;
        int port;
        bool ipv6;
    } cases[] = {
        {"8.8.8.8", true, "8.8.8.8", 80, false},
        {"8.8.8.8:53", true, "8.8.8.8", 53, false},
        {"dns.example.org:443", true, "dns.example.org", 443, false},
        {"[::1]:8080", true, "::1", 8080, true},
        {"[2001:db8::1]", true, "2001:db8::1", 80, true},
        {"2001:db8::1", true, "2001:db8::1", 80, true},
        {"", false, "", 0, false},
        {"host:", false, "", 0, false},
        {"host:0", false, "", 0, false},
        {"host:65536", false, "", 0, false},
        {"host:80x", false, "", 0, false},
        {"a b", false, "", 0, false},
        {"host/path", false, "", 0, false},
        {"user@host", false, "", 0, false},
        {"[::1", false, "", 0, false},
        {"[::1]x", false, "", 0, false},
        {"[nothex::]", false, "", 0, false},
        {"-host", false, "", 0, false},
    };
    for (const auto& c : cases) {
        const auto hp = parse_host_port(c.in, 80);
        // Stops the test on a mismatch. Rejected inputs then skip the field checks, which would
        // read an empty optional.
        ASSERT_EQ(hp.has_value(), c.ok) << c.in;
        if (!hp) continue;
        EXPECT_EQ(hp->host, c.host) << c.in;
        EXPECT_EQ(hp->port, c.port) << c.in;
        EXPECT_EQ(hp->ipv6, c.ipv6) << c.in;
    }
}

}  // namespace
}  // namespace platform
