#pragma once
// The immediate-mode GUI: behaviours that draw every frame call label(), button() and
// texture() from their on_update at pixel rectangles (x, y from the top-left corner of the
// screen). The service keeps what was drawn in the frame; the front end paints that list, and
// tests read it. A click (from the front end's pointer, or click("Text") in a test or script)
// makes the matching button() call of the next frame return true, once.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Service.h"
#include "platform/ui/TextAnchor.h"

namespace platform {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    /// True for a point inside, the left and top edges included, the right and bottom not.
    bool contains(float px, float py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct GuiStyle {
    int font_size = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
};

enum class GuiKind { Label, Button, Texture };

/// One thing drawn in a frame. `text` is the texture name for GuiKind::Texture.
struct GuiItem {
    GuiKind kind;
    Rect rect;
    std::string text;
    int font_size;
    TextAnchor alignment;
};

class Gui : public Service {
public:
    /// The world's immediate-mode UI (world.service<Gui>()): nothing drawn, default styles.
    explicit Gui(World& world) : Service(world) {}

    /// Styles used by calls that pass none (like a skin: changes last until changed again).
    GuiStyle label_style{14, TextAnchor::UpperLeft};
    GuiStyle button_style{14, TextAnchor::MiddleCenter};

    /// Draws text in the rect this frame, in the label style or the one given.
    void label(const Rect& rect, std::string_view text);
    void label(const Rect& rect, std::string_view text, const GuiStyle& style);
    /// Draws a button; true in the frame it was clicked.
    bool button(const Rect& rect, std::string_view text);
    bool button(const Rect& rect, std::string_view text, const GuiStyle& style);
    /// Draws a texture (by asset name) stretched over rect.
    void texture(const Rect& rect, std::string_view texture_name);

    /// What has been drawn since this frame began; between frames, all of the last frame.
    const std::vector<GuiItem>& drawn() const { return drawn_; }
    /// Clicks the button drawn with that text in the last complete frame (or so far in this
    /// one): its button() call in the next frame returns true. False, with a warning, when no
    /// such button was drawn.
    bool click(std::string_view text);
    /// A pointer released at pixel (x, y): clicks the topmost button drawn there in the last
    /// complete frame. False when there is none.
    bool click_at(float x, float y);

    void on_frame_begin() override;
    void on_end_of_frame() override;

private:
    struct PendingClick {
        std::string text;
        int64_t frame;
        bool taken = false;
    };
    void add(GuiKind kind, const Rect& rect, std::string_view text, const GuiStyle& style);
    void queue_click(std::string text);

    const std::vector<GuiItem>& last_complete_frame() const;

    std::vector<GuiItem> drawn_;
    std::vector<GuiItem> previous_;  // the frame before, while a frame is running
    std::vector<PendingClick> clicks_;
};

}  // namespace platform
