/*
 * Maps an SDL scancode to a fixed name: letters, digits and function keys by offset into a table,
 * the rest through a switch. The views point at string literals, so they stay valid for the whole
 * run.
 */
#include "app/window/KeyMap.h"

#include <SDL_scancode.h>

namespace frontend {

std::string_view key_name(int sc) {
    static constexpr const char* kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                               "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                               "S", "T", "U", "V", "W", "X", "Y", "Z"};
    // Zero comes last because SDL numbers the digit keys 1 to 9 and then 0, as they lie on the
    // keyboard.
    static constexpr const char* kDigits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
    static constexpr const char* kF[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                         "F7", "F8", "F9", "F10", "F11", "F12"};
    // The tables rely on SDL's scancodes being consecutive within each range: W is 22 after A, and
    // kLetters[22] is "W".
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return kLetters[sc - SDL_SCANCODE_A];
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) return kDigits[sc - SDL_SCANCODE_1];
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return kF[sc - SDL_SCANCODE_F1];
    switch (sc) {
        case SDL_SCANCODE_SPACE: return "Space";
        case SDL_SCANCODE_ESCAPE: return "Escape";
        case SDL_SCANCODE_RETURN: return "Return";
        case SDL_SCANCODE_TAB: return "Tab";
        case SDL_SCANCODE_BACKSPACE: return "Backspace";
        case SDL_SCANCODE_DELETE: return "Delete";
        case SDL_SCANCODE_LSHIFT: return "LeftShift";
        case SDL_SCANCODE_RSHIFT: return "RightShift";
        case SDL_SCANCODE_LCTRL: return "LeftControl";
        case SDL_SCANCODE_RCTRL: return "RightControl";
        case SDL_SCANCODE_LALT: return "LeftAlt";
        case SDL_SCANCODE_RALT: return "RightAlt";
        case SDL_SCANCODE_UP: return "UpArrow";
        case SDL_SCANCODE_DOWN: return "DownArrow";
        case SDL_SCANCODE_LEFT: return "LeftArrow";
        case SDL_SCANCODE_RIGHT: return "RightArrow";
        // Unlisted codes, negative ones included, give an empty view.
        default: return {};
    }
}

}  // namespace frontend
