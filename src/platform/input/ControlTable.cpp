/*
 * Maps control names to small indexes and runs the per-frame state machine behind each index. A
 * name's position in its list is its index, so a table sized from that list can be addressed with
 * any non-negative lookup result. Sources write raw state between latches; latch() turns it into
 * held, down and up, which then stay put until the next latch.
 */
#include "platform/input/ControlTable.h"

#include <unordered_map>

#include "platform/core/Log.h"

namespace platform {

namespace {

// Together with std::equal_to<> below, is_transparent lets find() take a string_view without
// building a std::string on each lookup.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using NameIndex = std::unordered_map<std::string, int, NameHash, std::equal_to<>>;

// The order fixes the indexes: "A".."Z" are 0..25, "0".."9" 26..35, "Space" 36, "RightArrow" 51,
// "F1" 52 and "F12" 63.
std::vector<std::string> make_key_names() {
    std::vector<std::string> names;
    for (char c = 'A'; c <= 'Z'; ++c) names.emplace_back(1, c);
    for (char c = '0'; c <= '9'; ++c) names.emplace_back(1, c);
    for (const char* n : {"Space", "Escape", "Return", "Tab", "Backspace", "Delete", "LeftShift",
                          "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
                          "UpArrow", "DownArrow", "LeftArrow", "RightArrow"})
        names.emplace_back(n);
    for (int f = 1; f <= 12; ++f) names.push_back(std::string("F").append(std::to_string(f)));
    return names;
}

NameIndex make_index(const std::vector<std::string>& names) {
    NameIndex index;
    for (size_t i = 0; i < names.size(); ++i) index.emplace(names[i], static_cast<int>(i));
    return index;
}

int find(const NameIndex& index, std::string_view name) {
    auto it = index.find(name);
    return it == index.end() ? -1 : it->second;
}

}  // namespace

const std::vector<std::string>& InputNames::keys() {
    static const std::vector<std::string> names = make_key_names();
    return names;
}

const std::vector<std::string>& InputNames::buttons() {
    static const std::vector<std::string> names = {"Fire1", "Fire2",  "Fire3",
                                                   "Jump",  "Submit", "Cancel"};
    return names;
}

int InputNames::key_index(std::string_view name) {
    static const NameIndex index = make_index(keys());
    return find(index, name);
}

int InputNames::button_index(std::string_view name) {
    static const NameIndex index = make_index(buttons());
    return find(index, name);
}

void UnknownNameWarnings::warn(std::string_view what, std::string_view name,
                               std::string_view hint) {
    // The newline keeps pairs apart that would otherwise join to the same text, such as ("a",
    // "bc") and ("ab", "c").
    std::string id = std::string(what) + '\n' + std::string(name);
    if (seen_.count(id)) return;
    seen_.insert(std::move(id));
    log_warning("input: unknown ", what, " '", name, "' reads as nothing; ", hint);
}

void ControlTable::set_source(int i, bool held) {
    State& s = states_[i];
    // Only a change from up to down counts as a tap; repeating held = true does not. With true
    // then false before one latch, tapped survives, so that latch gives down and the next one up.
    if (held && !s.source) s.tapped = true;
    s.source = held;
}

void ControlTable::tap(int i) {
    states_[i].tapped = true;
}

// Clears only the source flags: a held control reports up at the next latch, and a tap not yet
// latched still shows for its frame.
void ControlTable::release_all() {
    for (State& s : states_) s.source = false;
}

void ControlTable::latch(const std::vector<char>* extra) {
    for (size_t i = 0; i < states_.size(); ++i) {
        State& s = states_[i];
        // extra needs at least as many entries as the table. The edges compare now with last
        // frame's s.held, so held must be overwritten after down and up are worked out.
        const bool now = s.source || s.tapped || (extra && (*extra)[i]);
        s.down = now && !s.held;
        s.up = !now && s.held;
        s.held = now;
        s.tapped = false;
    }
}

}  // namespace platform
