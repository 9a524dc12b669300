#pragma once
// Asset names from scene data (clips, textures) become file names under the assets folder.
#include <string_view>

namespace frontend {

/// True for a name that may be used as a file name: 1..100 of letters, digits, '_', '-', '.',
/// ' ', not starting with a dot. Anything else (slashes, "..") never reaches the file system.
bool is_plain_asset_name(std::string_view name);

}  // namespace frontend
