/*
 * Feeds the decoder PNG files built in memory and compares the pixels, or the refusal, that come
 * back. Successful images must arrive as four bytes per pixel whatever the colour type of the
 * file. Failures must return nothing and put a readable reason in the error string, which the
 * tests match by fragment.
 */
#include "platform/files/PngDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "PngTestImages.h"

namespace platform {
namespace {

TEST(PngDecoder, DecodesRgbaPixelsExactly) {
    const auto pixels = test_png::rgba_pattern(3, 2);
    const auto png = test_png::encode(3, 2, pixels);
    // The helper returns an empty vector when encoding fails; stopping here keeps that from
    // looking like a decoder fault.
    ASSERT_FALSE(png.empty());
    std::string error;
    const auto image = decode_png(png, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(image->rgba, pixels);
}

TEST(PngDecoder, ConvertsGreyscaleToOpaqueRgba) {
    // One byte per pixel goes in and four come out: 100 becomes 100, 100, 100, 255.
    const std::vector<uint8_t> grey = {0, 100, 200, 255};
    const auto png = test_png::encode(2, 2, grey, SPNG_COLOR_TYPE_GRAYSCALE);
    std::string error;
    const auto image = decode_png(png, error);
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->rgba.size(), 16u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(image->rgba[i * 4 + 0], grey[i]);
        EXPECT_EQ(image->rgba[i * 4 + 1], grey[i]);
        EXPECT_EQ(image->rgba[i * 4 + 2], grey[i]);
        EXPECT_EQ(image->rgba[i * 4 + 3], 255);
    }
}

TEST(PngDecoder, RejectsDamagedAndOversizedImages) {
    const auto good = test_png::encode(4, 4, test_png::rgba_pattern(4, 4));
    auto truncated = good;
    truncated.resize(good.size() / 2);
    auto bad_crc = good;
    const std::string_view idat("IDAT");
    const auto at = std::search(bad_crc.begin(), bad_crc.end(), idat.begin(), idat.end());
    ASSERT_NE(at, bad_crc.end());
    // The iterator stands on the four letters of the chunk type, so offset 4 is the byte right
    // after them.
    at[4] ^= 0x55;  // first byte of the pixel data; its checksum no longer matches
    auto bad_signature = good;
    bad_signature[1] = 'X';

    PngLimits small_files;
    // One byte below the file's real size, so the size limit alone is enough to refuse it.
    small_files.max_file_bytes = good.size() - 1;
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        PngLimits limits;
        const char* error_has;
    } cases[] = {
        {"empty", {}, {}, "empty"},
        {"not a png", {'h', 'e', 'l', 'l', 'o'}, {}, "PNG"},
        {"bad signature", bad_signature, {}, "PNG"},
        {"truncated", truncated, {}, "PNG"},
        {"bad checksum", bad_crc, {}, "PNG"},
        {"too wide", test_png::encode(4097, 1, test_png::rgba_pattern(4097, 1)), {}, "too large"},
        {"too tall", test_png::encode(1, 4097, test_png::rgba_pattern(1, 4097)), {}, "too large"},
        {"file over the limit", good, small_files, "too large"},
    };
    // An empty braces entry for the limits means the default PngLimits; only the last case passes
    // its own.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(decode_png(c.bytes, error, c.limits)) << c.what;
        EXPECT_NE(error.find(c.error_has), std::string::npos) << c.what << ": " << error;
    }
}

}  // namespace
}  // namespace platform
