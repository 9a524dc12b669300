#pragma once
// Remote settings: whole numbers and switches by key, each read with a default, as a remote
// configuration service would hand them out. The values come from the "remote" section of the
// deployment config; without that section (or with "remote_reachable": false) the service is
// unreachable and every read gives its default.
#include <set>
#include <string>
#include <string_view>

#include "platform/core/Service.h"

namespace platform {

class RemoteSettings : public Service {
public:
    /// The world's remote settings (world.service<RemoteSettings>()), read from the App's config.
    explicit RemoteSettings(World& world) : Service(world) {}

    /// True when the remote values can be had (the config has a "remote" section and does not
    /// say "remote_reachable": false).
    bool is_reachable() const;
    /// The remote whole number, or default_value when unreachable or the key is absent; a value
    /// of another kind gives default_value and logs one error naming the key.
    int get_int(std::string_view key, int default_value) const;
    /// The remote switch, or default_value as for get_int.
    bool get_bool(std::string_view key, bool default_value) const;
    /// True when reachable and the key has a value of either kind.
    bool has_key(std::string_view key) const;

private:
    void wrong_kind(std::string_view key, const char* wanted) const;

    mutable std::set<std::string, std::less<>> reported_;
    mutable int reported_revision_ = -1;
};

/// The current world's remote settings.
RemoteSettings& remote_settings();

}  // namespace platform
