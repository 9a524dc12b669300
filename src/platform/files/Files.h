#pragma once
// The application's persistent data folder. Every name is relative to it and must stay inside it
// (a name built from downloaded data can never reach another file); every write goes to a
// temporary file that is then renamed over the old one, so a crash leaves the old content or the
// new, never half of it. Bad names and failed I/O are logged; nothing here throws.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Service.h"
#include "platform/files/PngDecoder.h"

namespace platform {

class Files : public Service {
public:
    /// Uses SettingsStore::default_data_dir() (the settings file lives there too).
    explicit Files(World& world);

    /// The folder every name of this service is relative to; it need not exist yet.
    const std::filesystem::path& data_dir() const { return data_dir_; }
    /// Moves the service to another folder (created on the first write).
    void set_data_dir(std::filesystem::path dir) { data_dir_ = std::move(dir); }

    /// True when relative is a name inside the data folder: not empty, not absolute, no empty,
    /// "." or ".." part, no NUL byte. Otherwise false and why.
    static bool is_valid_name(std::string_view relative, std::string* why = nullptr);
    /// The full path of a valid name; nullopt (logged) for an invalid one.
    std::optional<std::filesystem::path> path_of(std::string_view relative) const;

    /// True when a regular file of that name exists.
    bool exists(std::string_view relative) const;
    /// The file's content; nullopt when it is missing (silently) or unreadable (logged).
    std::optional<std::string> read_text(std::string_view relative) const;
    /// The file's content; nullopt when it is missing (silently) or unreadable (logged).
    std::optional<std::vector<uint8_t>> read_bytes(std::string_view relative) const;
    /// Replaces the file (and creates its folders) atomically; false (logged) on failure, with
    /// any previous content untouched.
    bool write_text(std::string_view relative, std::string_view text);
    /// Same as write_text, for bytes.
    bool write_bytes(std::string_view relative, std::span<const uint8_t> bytes);
    /// Deletes the file; true when one was deleted, false when there was none or on failure
    /// (logged).
    bool remove(std::string_view relative);

    /// Reads and decodes a PNG file; nullopt when it is missing (silently), damaged or over the
    /// limits (logged).
    std::optional<DecodedImage> load_png(std::string_view relative,
                                         const PngLimits& limits = {}) const;

private:
    bool write_atomically(std::string_view relative, const void* data, size_t size);

    std::filesystem::path data_dir_;
};

}  // namespace platform
