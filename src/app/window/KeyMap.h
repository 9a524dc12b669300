#pragma once
// Desktop keys to the input layer's key names ("A".."Z", "0".."9", "Space", "LeftShift",
// "UpArrow", "F1"...), by key position, so W/A/S/D sit where they should on any layout.
#include <string_view>

namespace frontend {

/// The input layer's name of an SDL scancode, or "" for a key the game has no name for.
std::string_view key_name(int sdl_scancode);

}  // namespace frontend
