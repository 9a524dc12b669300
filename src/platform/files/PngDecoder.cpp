/*
 * Decodes a PNG held in memory to 8-bit RGBA pixels with libspng, within the caller's limits. The
 * limits are set before the data is handed over, and the pixel buffer is allocated only once
 * header and size have passed. rc carries the first failure down the chain, since each later step
 * runs only while it is 0.
 */
#include "platform/files/PngDecoder.h"

#include <spng.h>

#include <memory>

#include "platform/core/Log.h"

namespace platform {

namespace {

// Lets unique_ptr free the context on every return path of decode_png.
struct ContextDeleter {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

}  // namespace

std::optional<DecodedImage> decode_png(std::span<const uint8_t> bytes, std::string& error,
                                       const PngLimits& limits) {
    if (bytes.empty()) {
        error = "empty file";
        return std::nullopt;
    }
    if (bytes.size() > limits.max_file_bytes) {
        error =
            cat("PNG file too large (", bytes.size(), " bytes, limit ", limits.max_file_bytes, ")");
        return std::nullopt;
    }
    std::unique_ptr<spng_ctx, ContextDeleter> ctx(spng_ctx_new(0));
    if (!ctx) {
        error = "out of memory";
        return std::nullopt;
    }
    int rc = spng_set_image_limits(ctx.get(), limits.max_width, limits.max_height);
    if (rc == 0)
        rc = spng_set_chunk_limits(ctx.get(), limits.max_chunk_bytes, limits.max_chunk_cache_bytes);
    if (rc == 0) rc = spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size());
    spng_ihdr ihdr{};
    if (rc == 0) rc = spng_get_ihdr(ctx.get(), &ihdr);
    // Tested ahead of the general rc check, so the message can name the limits.
    if (rc == SPNG_EUSER_WIDTH || rc == SPNG_EUSER_HEIGHT) {
        error = cat("PNG image too large (limit ", limits.max_width, " x ", limits.max_height, ")");
        return std::nullopt;
    }
    // Four bytes a pixel: a 100 x 50 image needs 20000.
    size_t size = 0;
    if (rc == 0) rc = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size);
    // Belt and braces: the header limits already bound this, but the buffer is what we allocate.
    if (rc == 0 && size != size_t{ihdr.width} * ihdr.height * 4) rc = SPNG_EOVERFLOW;
    if (rc != 0) {
        error = cat("not a valid PNG (", spng_strerror(rc), ")");
        return std::nullopt;
    }
    DecodedImage image;
    image.width = static_cast<int>(ihdr.width);
    image.height = static_cast<int>(ihdr.height);
    image.rgba.resize(size);
    // SPNG_DECODE_TRNS applies a tRNS chunk to the alpha channel; without it such pixels come out
    // opaque.
    rc = spng_decode_image(ctx.get(), image.rgba.data(), image.rgba.size(), SPNG_FMT_RGBA8,
                           SPNG_DECODE_TRNS);
    // Pixels decoded before the failure are dropped with image, so no partial picture is returned.
    if (rc != 0) {
        error = cat("damaged PNG (", spng_strerror(rc), ")");
        return std::nullopt;
    }
    return image;
}

}  // namespace platform
