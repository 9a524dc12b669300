/*
 * Turns names relative to one data folder into paths, and tests, reads, replaces and deletes the
 * files behind them. Each file operation asks path_of first, which logs and refuses whatever
 * is_valid_name rejects, so a bad name never reaches the disk. Both readers share read_file, both
 * writers share write_atomically, and load_png feeds read_bytes into decode_png. data_dir_ is
 * joined anew on each call, so a changed folder applies from the next call on.
 */
#include "platform/files/Files.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Makes a name readable in a log line whatever bytes it holds.
std::string printable(std::string_view s) {
    std::string out;
    for (char c : s) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and count as a control
        // character; the cast keeps it as text.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            // High digit first: a newline (0x0A) becomes \x0a, so it can't split the log line.
            out += cat("\\x", "0123456789abcdef"[u >> 4], "0123456789abcdef"[u & 15]);
        } else {
            out += c;
        }
    }
    return out;
}

std::string errno_text(int err) {
    return std::strerror(err);
}

template <typename Container>
std::optional<Container> read_file(const fs::path& file, std::string_view relative) {
    std::error_code ec;
    // A missing file, a folder or a failed status query all end here without a log line; ec keeps
    // the query from throwing.
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log_error("files: cannot open '", printable(relative), "' in ", file.parent_path().string(),
                  " for reading (", errno_text(errno), ")");
        return std::nullopt;
    }
    Container out{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        log_error("files: reading '", printable(relative), "' failed");
        return std::nullopt;
    }
    return out;
}

}  // namespace

Files::Files(World& world) : Service(world), data_dir_(SettingsStore::default_data_dir()) {}

bool Files::is_valid_name(std::string_view relative, std::string* why) {
    auto fail = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (relative.empty()) return fail("the name is empty");
    // unlink takes a C string, so in remove a name would be cut at the NUL and mean another file.
    if (relative.find('\0') != std::string_view::npos) return fail("the name holds a NUL byte");
    // path_of joins with the / operator, which drops data_dir_ when the right side is absolute.
    if (relative.front() == '/') return fail("the name is an absolute path");
    size_t start = 0;
    // The <= gives a trailing slash its own turn: for "a/" start becomes 2, equal to the size, and
    // the part is empty. After the last part of "a/b" start is 4, past the size 3, and the loop
    // ends.
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        const std::string_view part = relative.substr(start, end - start);
        if (part.empty()) return fail("the name has an empty part (\"//\" or a trailing \"/\")");
        // Only whole parts count, so "a..b" and ".hidden" pass.
        if (part == "." || part == "..") return fail("the name has a \".\" or \"..\" part");
        start = end + 1;
    }
    return true;
}

std::optional<fs::path> Files::path_of(std::string_view relative) const {
    std::string why;
    if (!is_valid_name(relative, &why)) {
        log_error("files: refused the file name '", printable(relative), "': ", why,
                  "; names are relative to the data folder and stay inside it");
        return std::nullopt;
    }
    return data_dir_ / fs::path(std::string(relative));
}

bool Files::exists(std::string_view relative) const {
    const auto file = path_of(relative);
    std::error_code ec;
    return file && fs::is_regular_file(*file, ec);
}

std::optional<std::string> Files::read_text(std::string_view relative) const {
    const auto file = path_of(relative);
    if (!file) return std::nullopt;
    return read_file<std::string>(*file, relative);
}

std::optional<std::vector<uint8_t>> Files::read_bytes(std::string_view relative) const {
    const auto file = path_of(relative);
    if (!file) return std::nullopt;
    return read_file<std::vector<uint8_t>>(*file, relative);
}

bool Files::write_text(std::string_view relative, std::string_view text) {
    return write_atomically(relative, text.data(), text.size());
}

bool Files::write_bytes(std::string_view relative, std::span<const uint8_t> bytes) {
    return write_atomically(relative, bytes.data(), bytes.size());
}

bool Files::write_atomically(std::string_view relative, const void* data, size_t size) {
    const auto file = path_of(relative);
    if (!file) return false;
    const fs::path dir = file->parent_path();
    std::error_code ec;
    // The return value is also false when the folders already exist, so ec alone tells a failure.
    fs::create_directories(dir, ec);
    if (ec) {
        log_error("files: cannot create the folder ", dir.string(), " for '", printable(relative),
                  "' (", ec.message(), ")");
        return false;
    }
    std::string why;
    if (!write_file_atomically(*file, {static_cast<const uint8_t*>(data), size}, why)) {
        log_error("files: writing '", printable(relative), "' in ", dir.string(), " failed (",
                  why, "); the old file, if any, is unchanged");
        return false;
    }
    return true;
}

bool Files::remove(std::string_view relative) {
    const auto file = path_of(relative);
    if (!file) return false;
    if (::unlink(file->c_str()) != 0) {
        // ENOENT also covers a missing parent folder; either way there was nothing to delete, and
        // that isn't logged.
        if (errno == ENOENT) return false;
        log_error("files: cannot delete '", printable(relative), "' in ",
                  file->parent_path().string(), " (", errno_text(errno), ")");
        return false;
    }
    return true;
}

std::optional<DecodedImage> Files::load_png(std::string_view relative,
                                            const PngLimits& limits) const {
    const auto bytes = read_bytes(relative);
    if (!bytes) return std::nullopt;
    std::string error;
    auto image = decode_png(*bytes, error, limits);
    // read_bytes has logged its own failures, so only decoding errors are reported here; an empty
    // file is one of them.
    if (!image)
        log_error("files: '", printable(relative), "' is no usable image: ", error,
                  "; it shows nothing");
    return image;
}

}  // namespace platform
