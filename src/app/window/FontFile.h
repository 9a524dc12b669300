#pragma once
// Finding the UI font (DejaVu Sans) on this system.
#include <filesystem>
#include <optional>

namespace frontend {

/// The DejaVu Sans file: the usual Debian place, else what `fc-match` answers (run without a
/// shell). None when neither has it.
std::optional<std::filesystem::path> find_ui_font();

}  // namespace frontend
