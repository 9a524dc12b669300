/*
 * Looks up remote values in the App's config, with a fallback. Each typed read asks in order
 * whether the service is reachable, whether the key exists and whether it holds the wanted kind;
 * the first "no" gives the caller's default, and a wrong kind is also logged. No value is kept
 * here, so a changed config shows at the next read.
 */
#include "platform/app/RemoteSettings.h"

#include <cassert>

#include "platform/app/App.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace platform {

bool RemoteSettings::is_reachable() const {
    const DeploymentConfig& c = world().service<App>().config();
    return c.has_remote_section() && c.remote_reachable();
}

void RemoteSettings::wrong_kind(std::string_view key, const char* wanted) const {
    // Once per key and config: the game may read the same key at every level start.
    const int revision = world().service<App>().config_revision();
    // A new config revision empties the list, so a key that is still wrong after a config change
    // is reported again.
    if (revision != reported_revision_) {
        reported_.clear();
        reported_revision_ = revision;
    }
    // The wanted kind is part of the id: one key misread both as a number and as a switch logs two
    // errors.
    std::string id = std::string(key) + '\n' + wanted;
    if (reported_.count(id)) return;
    reported_.insert(std::move(id));
    log_error("remote settings: '", key, "' is not ", wanted, " in ",
              world().service<App>().config().source(), "; the default is used");
}

int RemoteSettings::get_int(std::string_view key, int default_value) const {
    if (!is_reachable()) return default_value;
    const auto v = world().service<App>().config().remote_value(key);
    if (!v) return default_value;
    // Kinds are never converted: a stored true read as a number gives the default, not 1.
    if (const int* i = std::get_if<int>(&*v)) return *i;
    wrong_kind(key, "a whole number");
    return default_value;
}

bool RemoteSettings::get_bool(std::string_view key, bool default_value) const {
    if (!is_reachable()) return default_value;
    const auto v = world().service<App>().config().remote_value(key);
    if (!v) return default_value;
    if (const bool* b = std::get_if<bool>(&*v)) return *b;
    wrong_kind(key, "true/false");
    return default_value;
}

bool RemoteSettings::has_key(std::string_view key) const {
    return is_reachable() && world().service<App>().config().remote_value(key).has_value();
}

RemoteSettings& remote_settings() {
    World* w = World::current();
    assert(w && "remote_settings() needs a live world");
    return w->service<RemoteSettings>();
}

}  // namespace platform
