#pragma once
// Named layers 0..31 from one project file (scenes/layers.json). Layer masks are bit masks.
#include <array>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr uint32_t kAll = 0xFFFFFFFFu;

    /// Layer number by name, or -1.
    static int by_name(std::string_view name);
    /// Name of a layer ("" for an unnamed one).
    static const std::string& name_of(int layer);
    /// Mask of the named layers; unknown names are logged and left out.
    static uint32_t mask(std::initializer_list<std::string_view> names);
    /// Reads {"layers": {"Default": 0, "Player": 8, ...}}; returns "" or what is wrong.
    /// The built-in names stay unless the file renames their numbers.
    static std::string load(const std::filesystem::path& file);
    /// Back to the built-in table (tests).
    static void reset();

private:
    static std::array<std::string, kCount>& names();
};

}  // namespace platform
