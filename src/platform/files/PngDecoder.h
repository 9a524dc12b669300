#pragma once
// PNG decoding of untrusted images (downloaded icons) into 8-bit RGBA pixels.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

/// Pixels of a decoded image: RGBA8, rows top to bottom, width * height * 4 bytes.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

struct PngLimits {
    uint32_t max_width = 4096;
    uint32_t max_height = 4096;
    size_t max_file_bytes = 16u * 1024u * 1024u;
    /// Largest single ancillary chunk, and all of them together (text, ICC profiles...).
    size_t max_chunk_bytes = 1u * 1024u * 1024u;
    size_t max_chunk_cache_bytes = 4u * 1024u * 1024u;
};

/// Decodes a PNG file's bytes; nullopt with the reason in error when they are not a PNG, are
/// damaged, or exceed the limits. Any thread.
std::optional<DecodedImage> decode_png(std::span<const uint8_t> bytes, std::string& error,
                                       const PngLimits& limits = {});

}  // namespace platform
