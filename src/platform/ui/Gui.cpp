/*
 * Records draw calls into a per-frame list and matches clicks to buttons by their text. click()
 * and click_at() look for a drawn button and queue its text for the next frame, where button()
 * takes it and returns true. At frame start drawn_ moves to previous_, which stays readable while
 * the new list fills; at frame end, clicks whose frame has come are removed, taken or not.
 */
#include "platform/ui/Gui.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace platform {

void Gui::add(GuiKind kind, const Rect& rect, std::string_view text, const GuiStyle& style) {
    drawn_.push_back({kind, rect, std::string(text), style.font_size, style.alignment});
}

void Gui::label(const Rect& rect, std::string_view text) {
    label(rect, text, label_style);
}

void Gui::label(const Rect& rect, std::string_view text, const GuiStyle& style) {
    add(GuiKind::Label, rect, text, style);
}

bool Gui::button(const Rect& rect, std::string_view text) {
    return button(rect, text, button_style);
}

bool Gui::button(const Rect& rect, std::string_view text, const GuiStyle& style) {
    add(GuiKind::Button, rect, text, style);
    const int64_t frame = world().clock().frame_count();
    // Stops at the first match, so one click answers one call: if two buttons share a text, the
    // first one called gets it.
    for (PendingClick& c : clicks_)
        if (!c.taken && c.frame == frame && c.text == text) {
            c.taken = true;
            return true;
        }
    return false;
}

void Gui::texture(const Rect& rect, std::string_view texture_name) {
    add(GuiKind::Texture, rect, texture_name, GuiStyle{0, TextAnchor::UpperLeft});
}

void Gui::queue_click(std::string text) {
    // Whether called between frames or inside one, the click lands in the next frame.
    clicks_.push_back({std::move(text), world().clock().frame_count() + 1});
}

const std::vector<GuiItem>& Gui::last_complete_frame() const {
    return world().in_frame() ? previous_ : drawn_;
}

bool Gui::click(std::string_view text) {
    auto has_button = [&](const std::vector<GuiItem>& items) {
        for (const GuiItem& item : items)
            if (item.kind == GuiKind::Button && item.text == text) return true;
        return false;
    };
    // Mid-frame the button may not have been drawn yet, so the last frame's list counts as well.
    if (has_button(drawn_) || (world().in_frame() && has_button(previous_))) {
        queue_click(std::string(text));
        return true;
    }
    log_warning("Gui: click on '", text, "', but no button with that text was drawn");
    return false;
}

bool Gui::click_at(float x, float y) {
    const std::vector<GuiItem>& items = last_complete_frame();
    // Backwards, because what was drawn later lies on top.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->kind == GuiKind::Button && it->rect.contains(x, y)) {
            queue_click(it->text);
            return true;
        }
    return false;
}

void Gui::on_frame_begin() {
    previous_.swap(drawn_);
    drawn_.clear();
}

void Gui::on_end_of_frame() {
    const int64_t frame = world().clock().frame_count();
    // A click queued in frame 10 is stamped 11: it survives the end of 10 and goes at the end of
    // 11.
    std::erase_if(clicks_, [&](const PendingClick& c) {
        if (c.frame > frame) return false;  // lands in a later frame
        if (!c.taken) log_warning("Gui: the click on '", c.text, "' found no such button; dropped");
        return true;
    });
}

}  // namespace platform
