/*
 * Finds, reads and checks the JSON deployment config and answers lookups on the result.
 * load_default picks a file, load_file reads its text, from_json_text parses it, and Reader copies
 * each known key into a config that starts out with the built-in defaults. Problems do not throw:
 * they are logged and counted in the config, and a bad field does not stop the remaining ones from
 * being read. The chosen default file is process-wide state, so it has to be set before
 * load_default runs.
 */
#include "platform/app/DeploymentConfig.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/app/UrlCheck.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Log.h"

namespace platform {

using Json = nlohmann::json;

// Accepts 1 to 255 characters. The explicit ASCII ranges keep the result independent of the
// locale, which isalnum would not: com.example.game passes, while my-game fails at the hyphen.
bool DeploymentConfig::is_package_name(std::string_view id) {
    if (id.empty() || id.size() > 255) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '.' || c == '_'))
            return false;
    return true;
}

// Returns a reference, so the miss case needs a string that outlives the call: the static empty
// one. A found reference points into this config's own map and lasts no longer than that entry.
const std::string& DeploymentConfig::promotion_feed_url(std::string_view handler) const {
    static const std::string none;
    auto it = promotion_feeds_.find(handler);
    return it == promotion_feeds_.end() ? none : it->second;
}

namespace {

// A function-local static is built on first use, so set_default_file works even when called during
// static initialisation. Both the setter and the getter go through this one object.
std::optional<std::filesystem::path>& default_file_setting() {
    static std::optional<std::filesystem::path> file;
    return file;
}

}  // namespace

// Reads one document into a config, logging each problem once with the key it concerns.
// Values are never echoed for id and key fields: they may be secrets of the deployment.
class DeploymentConfig::Reader {
public:
    // Writes straight into the caller's config, which must outlive the reader.
    explicit Reader(DeploymentConfig& c) : c_(c) {}

    // Only logs and counts. The default survives because callers report the error instead of
    // assigning, so a new field must be checked before it is written.
    void error(const std::string& key, const std::string& what) {
        ++c_.errors_;
        log_error("deployment config ", c_.source_, ": '", key, "' ", what,
                  "; the default is kept");
    }
    void warning(const std::string& key, const std::string& what) {
        ++c_.warnings_;
        log_warning("deployment config ", c_.source_, ": '", key, "' ", what);
    }

    // A text value; `check` returns "" or what is wrong with the text.
    template <typename Check>
    void text(const Json& j, const std::string& key, std::string& out, Check check) {
        // The check runs on a copy, and out is assigned only after it passes, so refused text
        // leaves the field as it was. The message names the JSON kind found, not the value.
        if (!j.is_string()) return error(key, std::string("expected text, got ") + json_kind(j));
        const std::string v = j.get<std::string>();
        if (std::string err = check(v); !err.empty()) return error(key, err);
        out = v;
    }
    void text(const Json& j, const std::string& key, std::string& out) {
        text(j, key, out, [](const std::string&) { return std::string(); });
    }
    void url(const Json& j, const std::string& key, std::string& out) {
        text(j, key, out, [](const std::string& v) -> std::string {
            if (v.empty()) return {};  // explicitly not configured
            // check_http_url gives only the reason, so the rule and the shortened address are put
            // around it; an empty result is passed on as success.
            std::string err = check_http_url(v);
            return err.empty() ? err
                               : "must be an http(s) address with a host: \"" +
                                     printable_for_log(v, 80) + "\" " + err;
        });
    }

    void remote(const Json& j) {
        if (!j.is_object())
            return error("remote", std::string("expected an object, got ") + json_kind(j));
        // Set even for an empty object, so a remote section with no entries differs from a config
        // that has no such section.
        c_.has_remote_ = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string key = "remote." + it.key();
            const Json& v = it.value();
            if (v.is_boolean()) {
                c_.remote_[it.key()] = v.get<bool>();
            } else if (v.is_number_integer() || v.is_number_unsigned()) {
                // Checked as a signed 64-bit value first, so an unsigned huge number is refused.
                if (v.is_number_unsigned() &&
                    v.get<uint64_t>() > uint64_t(std::numeric_limits<int>::max()))
                    error(key, "is out of the 32-bit range");
                else if (v.get<int64_t>() < std::numeric_limits<int>::min() ||
                         v.get<int64_t>() > std::numeric_limits<int>::max())
                    error(key, "is out of the 32-bit range");
                else
                    c_.remote_[it.key()] = static_cast<int>(v.get<int64_t>());
            } else if (v.is_number_float() && std::floor(v.get<double>()) == v.get<double>() &&
                       std::fabs(v.get<double>()) < 2147483647.0) {
                // Whole numbers written as decimals count as integers: 3.0 and 1e3 become 3 and
                // 1000, while 2.5 fails the floor test and is reported below. The magnitude test
                // comes before the cast because converting a double outside int's range is
                // undefined.
                c_.remote_[it.key()] = static_cast<int>(v.get<double>());
            } else {
                error(key, std::string("expected a whole number or true/false, got ") + json_kind(v));
            }
        }
    }

    void promotion_feeds(const Json& j) {
        if (!j.is_object())
            return error("promotion_feeds", std::string("expected an object, got ") + json_kind(j));
        for (auto it = j.begin(); it != j.end(); ++it) {
            // A leading underscore marks a key as a note to skip silently, as it also does at the
            // top level and under ads.
            if (it.key().starts_with("_")) continue;
            // Starts empty for each feed. A refused address is still stored, as empty text, so
            // promotion_feed_url answers the same for it as for an unlisted handler.
            std::string address;
            url(it.value(), "promotion_feeds." + it.key(), address);
            c_.promotion_feeds_[it.key()] = address;
        }
    }

    void ads(const Json& j) {
        if (!j.is_object())
            return error("ads", std::string("expected an object, got ") + json_kind(j));
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& name = it.key();
            const std::string key = "ads." + name;
            // The position in ads_ is fixed by the letter: A is 0, B is 1, C is 2. Any other name
            // gives -1 and must not reach the array access below.
            int index = name == "A" ? 0 : name == "B" ? 1 : name == "C" ? 2 : -1;
            if (index < 0) {
                if (!name.starts_with("_"))
                    warning(key, "is not an ad network (use \"A\", \"B\" or \"C\"); ignored");
                continue;
            }
            const Json& n = it.value();
            if (!n.is_object()) {
                error(key, std::string("expected an object, got ") + json_kind(n));
                continue;
            }
            AdNetworkIds& ids = c_.ads_[index];
            for (auto f = n.begin(); f != n.end(); ++f) {
                const std::string fkey = key + "." + f.key();
                // Maps the key to the member to fill, so one text call serves all the ids. Null
                // means an unknown key, which gets a warning unless it is a note. A new id needs a
                // row here and a mention in the warning.
                std::string* out = f.key() == "app_id"         ? &ids.app_id
                                   : f.key() == "sdk_key"      ? &ids.sdk_key
                                   : f.key() == "game_id"      ? &ids.game_id
                                   : f.key() == "interstitial" ? &ids.interstitial
                                   : f.key() == "rewarded"     ? &ids.rewarded
                                   : f.key() == "banner"       ? &ids.banner
                                   : f.key() == "native"       ? &ids.native
                                                               : nullptr;
                if (out)
                    text(f.value(), fkey, *out);
                else if (!f.key().starts_with("_"))
                    warning(fkey,
                            "is not a known ad id (app_id, sdk_key, game_id, interstitial, "
                            "rewarded, banner, native); ignored");
            }
        }
    }

    void document(const Json& doc) {
        if (!doc.is_object()) {
            // Counted directly instead of through error(), since no key is concerned here.
            ++c_.errors_;
            log_error("deployment config ", c_.source_, ": expected a JSON object at the top, got ",
                      json_kind(doc), "; built-in defaults apply");
            return;
        }
        // Set once the top is known to be an object, so a config with some refused fields still
        // counts as loaded.
        c_.loaded_ = true;
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            const std::string& k = it.key();
            const Json& v = it.value();
            if (k == "application_id")
                text(v, k, c_.application_id_, [](const std::string& s) {
                    // Empty text is refused here, unlike in the address and host settings below,
                    // where it means not configured.
                    return is_package_name(s)
                               ? std::string()
                               : std::string("must be a package name (letters, digits, '.', '_')");
                });
            else if (k == "device_model")
                text(v, k, c_.device_model_);
            else if (k == "remote_reachable") {
                if (v.is_boolean())
                    c_.remote_reachable_ = v.get<bool>();
                else
                    error(k, std::string("expected true/false, got ") + json_kind(v));
            } else if (k == "remote")
                remote(v);
            else if (k == "ads")
                ads(v);
            else if (k == "test_device_id")
                text(v, k, c_.test_device_id_);
            else if (k == "probe_address")
                text(v, k, c_.probe_address_, [](const std::string& s) {
                    return s.empty() || is_ipv4_address(s)
                               ? std::string()
                               : std::string("must be an IPv4 address such as 192.0.2.1");
                });
            else if (k == "probe_port") {
                // The range is tested on the 64-bit value before narrowing to int: 4294967376 is
                // 2^32 + 80 and could otherwise turn into port 80. A decimal such as 80.0 is not
                // an integer to the JSON library and is refused.
                if (v.is_number_integer() && v.get<int64_t>() >= 1 && v.get<int64_t>() <= 65535)
                    c_.probe_port_ = v.get<int>();
                else
                    error(k, "expected a TCP port from 1 to 65535, got " + v.dump());
            } else if (k == "internet_check_url")
                url(v, k, c_.internet_check_url_);
            else if (k == "store_web_host")
                text(v, k, c_.store_web_host_, [](const std::string& s) {
                    return s.empty() || is_host_name(s)
                               ? std::string()
                               : std::string(
                                     "must be a bare host name such as store.example.com "
                                     "(no scheme, path or port)");
                });
            else if (k == "more_games_url")
                url(v, k, c_.more_games_url_);
            else if (k == "privacy_policy_url")
                url(v, k, c_.privacy_policy_url_);
            else if (k == "promotion_feeds")
                promotion_feeds(v);
            else if (!k.starts_with("_"))
                warning(k, "is not a deployment setting (see docs/deployment-config.md); ignored");
        }
    }

private:
    DeploymentConfig& c_;
};

DeploymentConfig DeploymentConfig::from_json_text(std::string_view text, std::string source) {
    DeploymentConfig c;
    // Set before parsing because the messages, including those from Reader, name the source.
    c.source_ = std::move(source);
    // With exceptions off, a syntax error yields a discarded value, which has to be tested before
    // anything else uses doc.
    const Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        ++c.errors_;
        log_error("deployment config ", c.source_,
                  ": not valid JSON; built-in defaults apply (fix the file's syntax)");
        return c;
    }
    Reader(c).document(doc);
    return c;
}

DeploymentConfig DeploymentConfig::load_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        DeploymentConfig c;
        c.source_ = file.string();
        // An unreadable file is a warning, while one that is read but is not valid JSON counts as
        // an error.
        ++c.warnings_;
        log_warning("deployment config: cannot read ", file.string(),
                    "; built-in defaults apply (no remote settings, no ad ids, no URLs)");
        return c;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return from_json_text(text, file.string());
}

std::optional<std::filesystem::path> DeploymentConfig::find_default_file(
    const std::filesystem::path& exe) {
    std::error_code ec;
    // Resolving links makes the search start from the program's real directory. On failure the
    // path is empty, the loop does not run and nothing is found.
    std::filesystem::path dir = std::filesystem::weakly_canonical(exe, ec).parent_path();
    // Looks in the program's directory and up to seven levels above it, so the nearest file wins.
    // In each directory the direct path is tried before the share one.
    for (int up = 0; up < 8 && !dir.empty(); ++up) {
        for (const auto& candidate :
             {dir / kRelativePath, dir / "share" / "mechashift" / kRelativePath})
            if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
        // The root is its own parent; without this stop the remaining rounds would search it
        // again.
        if (dir == dir.parent_path()) break;
        dir = dir.parent_path();
    }
    return std::nullopt;
}

void DeploymentConfig::set_default_file(std::optional<std::filesystem::path> file) {
    default_file_setting() = std::move(file);
}

const std::optional<std::filesystem::path>& DeploymentConfig::default_file() {
    return default_file_setting();
}

DeploymentConfig DeploymentConfig::load_default() {
    // A file set explicitly ends the search: if it cannot be read, load_file returns the defaults
    // and no other place is tried.
    if (default_file()) return load_file(*default_file());
    std::error_code ec;
    // On Linux this link names the running executable, so the result does not depend on the
    // working directory. If it cannot be read, the search is skipped and the defaults apply.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec)
        if (auto found = find_default_file(exe)) return load_file(*found);
    DeploymentConfig c;
    ++c.warnings_;
    log_warning("deployment config: no ", kRelativePath,
                " beside the program; built-in defaults apply (give one with --config)");
    return c;
}

std::optional<RemoteValue> DeploymentConfig::remote_value(std::string_view key) const {
    auto it = remote_.find(key);
    // A missing key gives nullopt, which callers can tell apart from a stored false or 0.
    if (it == remote_.end()) return std::nullopt;
    return it->second;
}

std::string DeploymentConfig::store_page_url(std::string_view app_id) const {
    // The host was checked at load to be a bare name, so the scheme and path are added here.
    // Without a host there is no page, and the result is empty.
    if (store_web_host_.empty()) return {};
    return "https://" + store_web_host_ + "/store/apps/details?id=" + url_encode_component(app_id);
}

std::string DeploymentConfig::probe_target() const {
    // The address alone decides whether there is a target; a port configured without one still
    // gives empty text.
    if (probe_address_.empty()) return {};
    return probe_address_ + ":" + std::to_string(probe_port_);
}

}  // namespace platform
