/*
 * Reads and grows comma-separated lists of positions, and maps a game mode to its list in the
 * progress record. To unlock an item, a caller reads with of_mode, tests with contains, and passes
 * the result of append to set_of_mode.
 */
#include "menus/UnlockedItemsList.h"

#include "progress/Preferences.h"

namespace unlocked_items {

// "0,3" gives "0", then from is 2 and the rest is "3". An empty list still gives one empty piece,
// as does the end of a list after a final comma.
std::vector<std::string> split(std::string_view list) {
    std::vector<std::string> pieces;
    size_t from = 0;
    while (true) {
        const size_t comma = list.find(',', from);
        pieces.emplace_back(
            list.substr(from, comma == std::string_view::npos ? list.npos : comma - from));
        if (comma == std::string_view::npos) return pieces;
        from = comma + 1;
    }
}

bool contains(std::string_view list, int position) {
    const std::string wanted = std::to_string(position);
    for (const std::string& piece : split(list))
        if (piece == wanted) return true;
    return false;
}

// Does not look for duplicates; callers test with contains first if they need that.
std::string append(std::string_view list, int position) {
    std::string out(list);
    out += ',';
    out += std::to_string(position);
    return out;
}

// The member's number is one less than the mode: mode 6 reads UnlockedItems5.
std::optional<std::string> of_mode(const Preferences& p, int mode) {
    switch (mode) {
        case 2:
            return p.UnlockedItems();
        case 3:
            return p.UnlockedItems2();
        case 4:
            return p.UnlockedItems3();
        case 5:
            return p.UnlockedItems4();
        case 6:
            return p.UnlockedItems5();
        default:
            return std::nullopt;
    }
}

bool set_of_mode(Preferences& p, int mode, std::string list) {
    switch (mode) {
        case 2:
            p.UnlockedItems(std::move(list));
            return true;
        case 3:
            p.UnlockedItems2(std::move(list));
            return true;
        case 4:
            p.UnlockedItems3(std::move(list));
            return true;
        case 5:
            p.UnlockedItems4(std::move(list));
            return true;
        case 6:
            p.UnlockedItems5(std::move(list));
            return true;
        default:
            return false;
    }
}

}  // namespace unlocked_items
