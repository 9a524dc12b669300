#pragma once
// Replacing a file so that a crash or a power cut leaves either the old content or the new one,
// never a torn file: the bytes go to a hidden temporary in the same folder, are flushed to disk,
// and take the file's name in one rename.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace platform {

/// Replaces `file` with `bytes` through a hidden temporary of a name unique to this process and
/// call, created afresh (never followed through a link), flushed before the rename and the folder
/// after it. The folder must exist. False with `error` set (the system's reason) on failure; the
/// old file, if any, is then unchanged and no temporary is left.
bool write_file_atomically(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                           std::string& error);

}  // namespace platform
