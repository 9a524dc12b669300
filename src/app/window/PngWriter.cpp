/*
 * Turns an RGBA8 picture into PNG bytes in memory with libspng, then hands the finished bytes to
 * an atomic file write. Encoding ends before the disk is touched, so a failed encode leaves the
 * target file alone.
 */
#include "app/window/PngWriter.h"

#include <spng.h>

#include <cstdio>
#include <cstdlib>

#include "platform/core/AtomicFile.h"

namespace frontend {

std::optional<std::vector<uint8_t>> encode_png(const Pixels& image, std::string& error) {
    // The buffer must hold exactly four bytes per pixel: 2 x 3 pixels need 24. The casts widen
    // before multiplying, so a large picture does not overflow int.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        error = "no picture to encode";
        return std::nullopt;
    }
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    if (!ctx) {
        error = "out of memory";
        return std::nullopt;
    }
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<uint32_t>(image.width);
    ihdr.height = static_cast<uint32_t>(image.height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    int rc = spng_set_ihdr(ctx, &ihdr);
    if (rc == 0)
        rc = spng_encode_image(ctx, image.rgba.data(), image.rgba.size(), SPNG_FMT_PNG,
                               SPNG_ENCODE_FINALIZE);
    std::optional<std::vector<uint8_t>> out;
    if (rc == 0) {
        size_t len = 0;
        int err = 0;
        // libspng gives up ownership of this buffer, so it is copied and then released with
        // free(), apart from the context.
        void* buf = spng_get_png_buffer(ctx, &len, &err);
        if (buf) {
            const auto* p = static_cast<const uint8_t*>(buf);
            out.emplace(p, p + len);
            std::free(buf);
        } else {
            // Keeps the buffer's own error code for the message below.
            rc = err;
        }
    }
    if (!out) error = std::string("PNG encoding failed: ") + spng_strerror(rc);
    spng_ctx_free(ctx);
    return out;
}

bool write_png(const std::filesystem::path& file, const Pixels& image, std::string& error) {
    auto bytes = encode_png(image, error);
    if (!bytes) return false;
    std::string why;
    if (!platform::write_file_atomically(file, *bytes, why)) {
        error = "cannot write " + file.string() + ": " + why;
        return false;
    }
    return true;
}

}  // namespace frontend
