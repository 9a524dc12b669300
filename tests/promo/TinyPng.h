/*
 * Builds a PNG in memory so that tests need no picture files. png() lays out the pixel rows, wraps
 * them in a zlib stream of stored blocks and puts that between the header and end chunks, with
 * chunk() adding each length and checksum.
 */
#pragma once
// Writes small PNG files for the tests: RGBA8, no compression (stored deflate blocks).
#include <cstdint>
#include <string>
#include <vector>

namespace promo_test {

inline uint32_t crc32(const uint8_t* data, size_t n, uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        // The subtraction gives all ones when the low bit is set and 0 otherwise, so the
        // polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void put32(std::string& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<char>((v >> s) & 0xFF));
}

inline void chunk(std::string& out, const char* type, const std::string& data) {
    // The length covers the data alone, but the checksum below also covers the type.
    put32(out, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    put32(out, crc32(reinterpret_cast<const uint8_t*>(body.data()), body.size()));
}

/// A width x height PNG filled with one colour.
inline std::string png(uint32_t width, uint32_t height, uint32_t rgba = 0xff8000ffu) {
    std::string raw;
    for (uint32_t y = 0; y < height; ++y) {
        raw.push_back('\0');  // filter: none
        for (uint32_t x = 0; x < width; ++x) put32(raw, rgba);
    }
    std::string z = "\x78\x01";
    // The test for pos == 0 gives empty input its one final block.
    for (size_t pos = 0; pos < raw.size() || pos == 0;) {
        // A stored block holds at most 65535 bytes. A 4 x 4 picture has 4 x (1 + 16) = 68, so one
        // block does.
        const size_t n = std::min<size_t>(65535, raw.size() - pos);
        const bool last = pos + n >= raw.size();
        z.push_back(last ? '\1' : '\0');
        // Length and complement go low byte first, unlike the numbers from put32.
        z.push_back(static_cast<char>(n & 0xFF));
        z.push_back(static_cast<char>(n >> 8));
        z.push_back(static_cast<char>(~n & 0xFF));
        z.push_back(static_cast<char>((~n >> 8) & 0xFF));
        z.append(raw, pos, n);
        pos += n;
        if (last) break;
    }
    // Adler-32 of the uncompressed rows, which ends the zlib stream.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, (b << 16) | a);
    std::string ihdr;
    put32(ihdr, width);
    put32(ihdr, height);
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, deflate, no filter, no interlace
    std::string out = "\x89PNG\r\n\x1a\n";
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", "");
    return out;
}

}  // namespace promo_test
