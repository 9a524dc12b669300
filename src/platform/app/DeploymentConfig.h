#pragma once
// The deployment settings of one build of the game, read from a JSON file (config/deployment.json):
// application id and device model, the remote settings, the ad networks' ids and SDK keys, the
// test-device id, the connectivity probe's address and check URL, the store's web host and the
// more-games and privacy-policy pages. Code never carries these values; it reads them here.
// Every key is documented in docs/deployment-config.md.
//
// Bad data never stops the game: an unknown key is a warning, a value of the wrong kind or a bad
// address is an error naming the key, and the default is kept.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

enum class AdNetwork { A, B, C };

/// What one ad network needs; a network uses the ids it has ("" = not configured).
struct AdNetworkIds {
    std::string app_id;        // the network's application id
    std::string sdk_key;       // SDK key
    std::string game_id;       // game id (video network)
    std::string interstitial;  // interstitial unit / placement id
    std::string rewarded;      // rewarded video unit / placement id
    std::string banner;        // banner unit id
    std::string native;        // native-ad unit id
};

/// A remote setting: whole number or true/false.
using RemoteValue = std::variant<int, bool>;

class DeploymentConfig {
public:
    /// Where the file sits inside the install or source tree.
    static constexpr const char* kRelativePath = "config/deployment.json";
    static constexpr const char* kDefaultApplicationId = "com.mechashift.game";
    static constexpr const char* kDefaultDeviceModel = "Desktop";
    static constexpr int kDefaultProbePort = 53;

    /// Built-in defaults only: no remote section, no ad ids, no URLs.
    DeploymentConfig() = default;

    /// Reads a config from JSON text; `source` names it in log lines. Problems are logged.
    static DeploymentConfig from_json_text(std::string_view text, std::string source = "(text)");
    /// Reads a config file; a missing or unreadable file logs one warning naming the path and
    /// gives the defaults.
    static DeploymentConfig load_file(const std::filesystem::path& file);
    /// The file set with set_default_file, else the one found beside the program, else the
    /// defaults (with one warning).
    static DeploymentConfig load_default();
    /// config/deployment.json in the program's folder or one of its parents (also
    /// share/mechashift/config/), as the scenes folder is found; none when absent.
    static std::optional<std::filesystem::path> find_default_file(const std::filesystem::path& exe);
    /// The process-wide config path (the program's --config); none = look beside the program.
    static void set_default_file(std::optional<std::filesystem::path> file);
    static const std::optional<std::filesystem::path>& default_file();

    /// The file or text this config came from; "" for the built-in defaults.
    const std::string& source() const { return source_; }
    /// True when a document was read (single bad keys may still have been rejected).
    bool loaded() const { return loaded_; }
    /// Problems found while reading: errors (wrong kinds, bad addresses) and warnings.
    int error_count() const { return errors_; }
    int warning_count() const { return warnings_; }

    /// The application's id (package name): letters, digits, '.' and '_'.
    const std::string& application_id() const { return application_id_; }
    /// The device model name reported to the game.
    const std::string& device_model() const { return device_model_; }

    /// True when the file has a "remote" section.
    bool has_remote_section() const { return has_remote_; }
    /// "remote_reachable" (default true): false simulates a remote-settings service that
    /// cannot be reached.
    bool remote_reachable() const { return remote_reachable_; }
    /// The remote value of a key, or none when the key is absent (or was rejected at load).
    std::optional<RemoteValue> remote_value(std::string_view key) const;

    /// The ids the config gives that network; empty strings for ids it does not give.
    const AdNetworkIds& ad_network(AdNetwork network) const {
        return ads_[static_cast<int>(network)];
    }
    /// Id of the test device registered with the ad networks ("" = none).
    const std::string& test_device_id() const { return test_device_id_; }
    /// IPv4 address that the connectivity probe pings ("" = none configured).
    const std::string& probe_address() const { return probe_address_; }
    /// TCP port the probe connects to where the system allows no ICMP echo (a DNS resolver
    /// answers on 53).
    int probe_port() const { return probe_port_; }
    /// "address:port" for the network's ping ("" without an address).
    std::string probe_target() const;
    /// http(s) address fetched by the blocking internet check ("" = none configured).
    const std::string& internet_check_url() const { return internet_check_url_; }
    /// Host name of the store's web site ("" = none configured).
    const std::string& store_web_host() const { return store_web_host_; }
    /// The more-games page ("" = none configured).
    const std::string& more_games_url() const { return more_games_url_; }
    /// The privacy-policy page ("" = none configured).
    const std::string& privacy_policy_url() const { return privacy_policy_url_; }

    /// The descriptor address of a cross-promotion feed, by handler class ("" = feed off).
    const std::string& promotion_feed_url(std::string_view handler) const;

    /// Letters, digits, '.' and '_', 1 to 255 of them: what a store id (package name) may hold.
    static bool is_package_name(std::string_view id);

    /// https://<store web host>/store/apps/details?id=<app id, encoded>; "" without a host.
    std::string store_page_url(std::string_view app_id) const;

private:
    class Reader;

    std::string source_;
    bool loaded_ = false;
    int errors_ = 0;
    int warnings_ = 0;

    std::string application_id_ = kDefaultApplicationId;
    std::string device_model_ = kDefaultDeviceModel;
    bool has_remote_ = false;
    bool remote_reachable_ = true;
    std::map<std::string, RemoteValue, std::less<>> remote_;
    AdNetworkIds ads_[3];
    std::string test_device_id_;
    std::string probe_address_;
    int probe_port_ = kDefaultProbePort;
    std::string internet_check_url_;
    std::string store_web_host_;
    std::string more_games_url_;
    std::string privacy_policy_url_;
    std::map<std::string, std::string, std::less<>> promotion_feeds_;
};

}  // namespace platform
