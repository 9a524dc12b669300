#pragma once
// A text that types itself out, a few characters at a time, into the Text on its object.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

class Typewriter : public Behaviour {
public:
    /// Characters revealed per second of game time.
    float characters_per_second = 30.0f;

    /// Starts typing `text` from its first character.
    void type_text(std::string text);
    /// Shows the whole text at once.
    void finish();
    /// True while characters are still to come; the whole text being typed.
    bool typing() const { return shown_ < full_.size(); }
    const std::string& full_text() const { return full_; }

    void on_update() override;

    static void describe(Type<Typewriter>& t);

private:
    void show(size_t count);
    std::string full_;
    size_t shown_ = 0;
    double progress_ = 0.0;
};

}  // namespace platform
