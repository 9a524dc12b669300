#pragma once
// Small PNG files made with libspng's encoder, for the tests of this folder.
#include <spng.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace platform::test_png {

/// Encodes pixels (in the layout of color_type at 8 bits) as a PNG file; empty on failure.
inline std::vector<uint8_t> encode(uint32_t width, uint32_t height,
                                   const std::vector<uint8_t>& pixels,
                                   uint8_t color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA) {
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = width;
    ihdr.height = height;
    ihdr.bit_depth = 8;
    ihdr.color_type = color_type;
    spng_set_ihdr(ctx, &ihdr);
    std::vector<uint8_t> out;
    if (spng_encode_image(ctx, pixels.data(), pixels.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) ==
        0) {
        size_t len = 0;
        int error = 0;
        auto* buf = static_cast<uint8_t*>(spng_get_png_buffer(ctx, &len, &error));
        if (buf) out.assign(buf, buf + len);
        std::free(buf);
    }
    spng_ctx_free(ctx);
    return out;
}

/// A width x height RGBA image whose bytes count up from seed.
inline std::vector<uint8_t> rgba_pattern(uint32_t width, uint32_t height, uint8_t seed = 0) {
    std::vector<uint8_t> px(size_t{width} * height * 4);
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(seed + i * 37);
    return px;
}

}  // namespace platform::test_png
