#pragma once
// PNG encoding of screenshots (libspng), and writing one to a file through a temporary name,
// so a crash never leaves half a picture.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace frontend {

/// RGBA8 pixels, rows top to bottom.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

/// The PNG file's bytes; nullopt with the reason in `error`.
std::optional<std::vector<uint8_t>> encode_png(const Pixels& image, std::string& error);
/// Encodes and writes the file (temporary name, then renamed); false with the reason.
bool write_png(const std::filesystem::path& file, const Pixels& image, std::string& error);

}  // namespace frontend
