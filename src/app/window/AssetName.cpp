/*
 * Matches bytes against explicit ASCII ranges rather than the locale's letters, so a name with an
 * accented letter in UTF-8 is refused.
 */
#include "app/window/AssetName.h"

namespace frontend {

bool is_plain_asset_name(std::string_view name) {
    if (name.empty() || name.size() > 100 || name.front() == '.') return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '.' || c == ' ';
        if (!ok) return false;
    }
    return true;
}

}  // namespace frontend
