/*
 * Reveals a stored string as a growing prefix: type_text stores the text and rewinds, on_update
 * turns elapsed time into a byte count, and show copies that prefix into the Text on the same
 * object. Once the shown count reaches the full length, updates return early.
 */
#include "platform/kits/Typewriter.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace platform {

void Typewriter::describe(Type<Typewriter>& t) {
    t.field("characters_per_second", &Typewriter::characters_per_second)
        .op("type_text", &Typewriter::type_text)
        .op("finish", &Typewriter::finish);
}

void Typewriter::type_text(std::string text) {
    full_ = std::move(text);
    progress_ = 0.0;
    show(0);
}

void Typewriter::finish() { show(full_.size()); }

void Typewriter::on_update() {
    if (!typing()) return;
    const float rate = characters_per_second > 0.0f ? characters_per_second : 30.0f;
    progress_ += static_cast<double>(rate) * world().clock().delta_time();
    // The fraction stays in progress_, so slow rates still add up: at 30 per second, 0.05 s frames
    // give 1.5, then 3.0, showing 1, then 3 bytes.
    size_t count = static_cast<size_t>(progress_);
    // Never stop inside a UTF-8 sequence: the text widget must always hold whole characters.
    while (count < full_.size() && (static_cast<unsigned char>(full_[count]) & 0xC0) == 0x80)
        ++count;
    show(std::min(count, full_.size()));
}

void Typewriter::show(size_t count) {
    shown_ = count;
    if (auto* t = object().get_component<Text>())
        t->text = full_.substr(0, count);
    else
        log_warning("Typewriter on '", object().path(), "': no Text on the object to type into");
}

MS_REGISTER_TYPE(Typewriter);

}  // namespace platform
