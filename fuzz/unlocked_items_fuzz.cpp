// The unlocked-item lists as the progress record keeps them: any text splits back into itself,
// membership is exact equality with a piece, and an append unlocks exactly one more position.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "menus/UnlockedItemsList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view list(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> pieces = unlocked_items::split(list);
    // Joined again with "," the pieces are the list: nothing dropped, nothing made up.
    std::string joined;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i) joined += ',';
        joined += pieces[i];
    }
    if (joined != list) std::abort();
    // Positions -1..5: the roster's and one on each side of it.
    bool had[7] = {};
    for (int position = -1; position <= 5; ++position) {
        const std::string text = std::to_string(position);
        bool named = false;
        for (const std::string& p : pieces) named = named || p == text;
        had[position + 1] = unlocked_items::contains(list, position);
        if (had[position + 1] != named) std::abort();
    }
    const int added = size ? data[0] % 7 - 1 : 0;
    const std::string grown = unlocked_items::append(list, added);
    for (int position = -1; position <= 5; ++position)
        if (unlocked_items::contains(grown, position) != (had[position + 1] || position == added))
            std::abort();
    return 0;
}
