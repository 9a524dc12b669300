#pragma once
// The text form of a mode's unlocked characters, as the progress record keeps it: the roster
// positions (0 to 4) in decimal, joined by "," in the order they were unlocked ("0,3,1").
// Membership is exact text equality of a piece with the position's decimal text, so a damaged
// list never unlocks more than it names: "03", " 3" and an empty piece match nothing. Every
// screen that reads or grows such a list goes through here.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Preferences;

namespace unlocked_items {

/// The pieces between the commas, empty ones included ("0,,3" gives "0", "", "3").
std::vector<std::string> split(std::string_view list);
/// Whether some piece of `list` is exactly the decimal text of `position`.
bool contains(std::string_view list, int position);
/// The list with `position` appended ("0" becomes "0,3").
std::string append(std::string_view list, int position);

/// The list of game mode 2 to 6 in the progress record; none for any other mode.
std::optional<std::string> of_mode(const Preferences& p, int mode);
/// Replaces the list of game mode 2 to 6 (saved at once); false, and nothing written, for any
/// other mode.
bool set_of_mode(Preferences& p, int mode, std::string list);

}  // namespace unlocked_items
