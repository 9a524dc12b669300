#pragma once
// The screen's 2D layer, worked out without graphics: the canvas panels and their widgets
// (laid out automatically, see docs/window.md), the touch controls, the immediate-mode GUI
// items, in drawing order, with what a pointer on each of them does. The GL painter draws the
// list; the window's pointer handling and the tests hit-test it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/TextAnchor.h"

namespace platform {
class World;
}

namespace frontend {

using platform::Rect;
using platform::TextAnchor;
using platform::Vec2;
using platform::Vec4;

enum class UiKind {
    Backdrop,     // dims the view behind a modal panel; swallows pointers
    PanelBack,    // a panel's own image, behind its widgets
    Text,
    Button,
    Slider,
    Image,        // a bar filled by fill_amount
    RawImage,
    Joystick,
    TouchButton,
    GuiLabel,
    GuiButton,
    GuiTexture,
};

struct UiElement {
    UiKind kind = UiKind::Text;
    Rect rect;          // pixels, from the top-left corner
    Vec4 color{1.0f};   // alpha already includes the widget's alpha and cross-fade
    Vec4 text_color{1.0f};  // a button's label
    std::string text;   // label, text, or texture name
    int font_px = 14;
    TextAnchor align = TextAnchor::UpperLeft;
    float value = 1.0f;  // slider position / image fill, 0..1
    Vec2 stick{0.0f};    // joystick
    bool interactive = false;  // a pointer here does something (pressable, interactable)
    platform::SceneObject object;  // the widget's object; none for GUI items
    const platform::Sprite* sprite = nullptr;  // an image's runtime sprite; valid for this frame
};

struct UiFrame {
    int width = 0;
    int height = 0;
    float scale = 1.0f;  // design pixels (a 720-pixel-high screen) to screen pixels
    Rect minimap;        // where the minimap inset goes; empty when the scene shows none
    std::vector<UiElement> elements;
};

/// Width and height in pixels of a line of text at a font size in pixels.
using TextMeasure = std::function<Vec2(std::string_view text, int font_px)>;
/// A rough measure for layouts without a font: 0.55 em per character, 1.25 em high.
Vec2 estimate_text(std::string_view text, int font_px);

/// Where a panel's widgets go: one column for its buttons, one for the rest, and whether the
/// panel is modal (the view behind is dimmed and takes no pointer).
struct PanelPlacement {
    TextAnchor widgets = TextAnchor::MiddleCenter;
    TextAnchor buttons = TextAnchor::MiddleCenter;
    bool modal = true;
};
/// The placement of a panel by name (the table in docs/window.md; other names are modal and
/// centred when they hold a button, centred at the top otherwise).
PanelPlacement placement_of(std::string_view panel_name, bool has_button);

/// Lays out the world's canvases, touch controls and GUI items for a screen of w x h pixels.
UiFrame build_ui(platform::World& world, int width, int height, const TextMeasure& measure);

/// True for elements that take a pointer (controls and backdrops), whether or not they act on it
/// now: a tap on a greyed-out button is not a shot into the scene.
bool blocks_pointer(UiKind kind);
/// The topmost element under (x, y) that takes pointers, or null.
const UiElement* hit_test(const UiFrame& frame, float x, float y);
/// The element drawn for an object (the first one), or null.
const UiElement* element_of(const UiFrame& frame, platform::SceneObject object);

}  // namespace frontend
