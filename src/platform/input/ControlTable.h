#pragma once
// The state behind named digital controls (keys, buttons): what the sources hold now, and the
// edges latched once per frame, so every behaviour of a frame sees the same down / held / up.
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// The names the input layer knows. A name outside these is a typo in game or scene data.
struct InputNames {
    /// Keys: "A".."Z", "0".."9", "Space", "Escape", "Return", "Tab", "Backspace", "Delete",
    /// "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    /// "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "F1".."F12".
    static const std::vector<std::string>& keys();
    /// Buttons: "Fire1", "Fire2", "Fire3", "Jump", "Submit", "Cancel".
    static const std::vector<std::string>& buttons();
    /// Index of a key name, or -1.
    static int key_index(std::string_view name);
    /// Index of a button name, or -1.
    static int button_index(std::string_view name);
};

/// Logs one warning per unknown name, so a typo read every frame does not flood the log.
class UnknownNameWarnings {
public:
    /// Warns once per (what, name): "input: unknown key 'Esc' ...".
    void warn(std::string_view what, std::string_view name, std::string_view hint);

private:
    std::set<std::string, std::less<>> seen_;
};

/// Down / held / up of a fixed set of controls, latched at frame begin.
class ControlTable {
public:
    /// count controls, all up. Every i below must be 0..count-1 (callers look the name up first).
    explicit ControlTable(size_t count) : states_(count) {}

    /// A source holds (or lets go of) control i; a press shorter than a frame is kept as a tap.
    void set_source(int i, bool held);
    /// Control i goes down for one frame at the next latch (and up the frame after), whatever
    /// the sources hold.
    void tap(int i);
    /// Lets go of every control at the sources.
    void release_all();
    /// Latches the edges: extra[i] is what the touch layer holds (may be null).
    void latch(const std::vector<char>* extra);

    /// As of the last latch: held this frame; went down this frame; went up this frame.
    bool held(int i) const { return states_[i].held; }
    bool down(int i) const { return states_[i].down; }
    bool up(int i) const { return states_[i].up; }
    /// The number of controls.
    size_t size() const { return states_.size(); }

private:
    struct State {
        bool source = false;  // held by a source right now
        bool tapped = false;  // went down at a source since the last latch
        bool held = false;    // latched for this frame
        bool down = false;
        bool up = false;
    };
    std::vector<State> states_;
};

}  // namespace platform
