/*
 * Turns JSON text into calls on the setters of the simulated ad SDKs. The public functions parse
 * the text, pick the SDK and hand its object to a NetworkReader, which starts from the SDK's
 * current values, replaces those that have a good entry and writes the result back. A bad entry
 * costs only itself: it is logged and counted, and the reading goes on. The count comes back as
 * the return value, so 0 means that every entry was applied.
 */
#include "platform/adsdk/AdSdkConfig.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/adsdk/AdSdkA.h"
#include "platform/adsdk/AdSdkB.h"
#include "platform/adsdk/AdSdkC.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace platform {

namespace {

using Json = nlohmann::json;

// Reads the settings of one network, logging each bad entry once with its full key.
class NetworkReader {
public:
    // The SDK is held by reference and the source as a view, so both must outlive the reader; the
    // functions below keep it as a local for one network.
    NetworkReader(AdSdk& sdk, std::string_view source, std::string path)
        : sdk_(sdk), source_(source), path_(std::move(path)) {}

    int errors() const { return errors_; }

    // Counting and logging happen together here, so errors() agrees with the lines this reader
    // logged.
    void error(const std::string& key, const std::string& what) {
        ++errors_;
        log_error(source_, ": '", key, "' ", what, "; the current value is kept");
    }

    void read(const Json& j) {
        if (!j.is_object())
            return error(path_, std::string("expected an object, got ") + json_kind(j));
        // Timing and reward start as the SDK's present values, so a key that is absent or bad puts
        // back what was there.
        float open = sdk_.open_latency_s(), watch = sdk_.watch_s();
        AdReward reward = sdk_.reward();
        for (const auto& [key, v] : j.items()) {
            const std::string at = path_ + "." + key;
            if (key == "reachable") {
                if (v.is_boolean())
                    sdk_.set_reachable(v.get<bool>());
                else
                    error(at, std::string("expected true/false, got ") + json_kind(v));
            } else if (key == "open_latency_s") {
                seconds(v, at, open);
            } else if (key == "watch_s") {
                seconds(v, at, watch);
            } else if (key == "reward_amount" && sdk_.pays_rewards()) {
                // The JSON library stores a parsed whole number without a minus as unsigned and a
                // negative one as signed, and is_number_integer() is true for both. Each form is
                // checked against the range of int before its cast: -5 takes the first branch, 5
                // the second, 3000000000 fails both and is reported as out of range, and 2.5 is
                // not whole at all.
                if (v.is_number_integer() && !v.is_number_unsigned() &&
                    v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                    v.get<int64_t>() <= std::numeric_limits<int>::max())
                    reward.amount = static_cast<int>(v.get<int64_t>());
                else if (v.is_number_unsigned() &&
                         v.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max()))
                    reward.amount = static_cast<int>(v.get<uint64_t>());
                else if (v.is_number_integer())
                    error(at, "whole number out of range, got " + v.dump());
                else
                    error(at, std::string("expected a whole number, got ") + json_kind(v));
            } else if (key == "reward_type" && sdk_.pays_rewards()) {
                if (v.is_string())
                    reward.type = v.get<std::string>();
                else
                    error(at, std::string("expected text, got ") + json_kind(v));
            } else if (const std::optional<AdKind> kind = kind_named(key)) {
                read_kind(*kind, v, at);
            } else {
                // The reward keys also end here when the network pays no rewards, which is why
                // known_keys() leaves them out in that case.
                error(at, "is not a setting of " + sdk_.label() + " (known: " + known_keys() + ")");
            }
        }
        // Set after the loop because the setter takes both times at once, while the object may
        // give one, both or neither.
        sdk_.set_show_timing(open, watch);
        sdk_.set_reward(std::move(reward));
    }

private:
    // Compares with the network's own key for each kind, so the same kind can be spelt
    // differently: network C reads Interstitial from "video".
    std::optional<AdKind> kind_named(const std::string& key) const {
        for (AdKind k : sdk_.kinds())
            if (key == sdk_.kind_key(k)) return k;
        return std::nullopt;
    }

    std::string known_keys() const {
        std::string out = "reachable, open_latency_s, watch_s";
        if (sdk_.pays_rewards()) out += ", reward_amount, reward_type";
        for (AdKind k : sdk_.kinds()) out += std::string(", ") + sdk_.kind_key(k);
        return out;
    }

    // Writes out only when the value passes, so a bad entry leaves the caller's number alone. Both
    // ends of the range, 0 and 3600, are accepted.
    void seconds(const Json& v, const std::string& at, float& out) {
        if (!v.is_number()) return error(at, std::string("expected seconds, got ") + json_kind(v));
        const double s = v.get<double>();
        if (!std::isfinite(s) || s < 0.0 || s > 3600.0)
            return error(at, "expected 0 to 3600 seconds, got " + v.dump());
        out = static_cast<float>(s);
    }

    // Reads load results given as one boolean or as a list; a plain true becomes a sequence of
    // one, which then repeats for later loads. Answers false, with out untouched, when the value
    // is refused.
    bool fill(const Json& v, const std::string& at, std::vector<bool>& out) {
        if (v.is_boolean()) {
            out = {v.get<bool>()};
            return true;
        }
        if (v.is_array() && !v.empty()) {
            // Collected apart from out, so [true, 1] is refused as a whole instead of leaving a
            // half-read sequence.
            std::vector<bool> seq;
            for (const Json& e : v) {
                if (!e.is_boolean()) {
                    error(at, std::string("expected a list of true/false, found ") + json_kind(e));
                    return false;
                }
                seq.push_back(e.get<bool>());
            }
            out = std::move(seq);
            return true;
        }
        error(at,
              std::string("expected true/false or a non-empty list of them, got ") + json_kind(v));
        return false;
    }

    // Edits a copy of the kind's settings and stores it in one call. A value that is not an object
    // is short for its fill: "rewarded": false means {"fill": false} and keeps the latency and the
    // show outcome.
    void read_kind(AdKind kind, const Json& v, const std::string& at) {
        AdKindSettings s = sdk_.settings(kind);
        if (!v.is_object()) {
            if (fill(v, at, s.fill)) sdk_.set_settings(kind, std::move(s));
            return;
        }
        for (const auto& [key, e] : v.items()) {
            const std::string sub = at + "." + key;
            if (key == "fill") {
                // The answer can be ignored: after a failure s.fill still holds the current
                // sequence and the error is already counted.
                fill(e, sub, s.fill);
            } else if (key == "load_latency_s") {
                seconds(e, sub, s.load_latency_s);
            } else if (key == "show") {
                const auto outcome =
                    e.is_string() ? parse_ad_show_outcome(e.get<std::string>()) : std::nullopt;
                if (outcome)
                    s.show = *outcome;
                else
                    error(sub, "expected \"watched\", \"skipped\" or \"failed\", got " + e.dump());
            } else {
                error(sub,
                      "is not a setting of an advert kind (known: fill, load_latency_s, show)");
            }
        }
        sdk_.set_settings(kind, std::move(s));
    }

    AdSdk& sdk_;
    std::string_view source_;
    std::string path_;
    int errors_ = 0;
};

// The final false turns off exceptions, so bad text yields a discarded value, which becomes an
// empty optional here. A JSON null is valid text and passes; the object checks further on refuse
// it.
std::optional<Json> parse(std::string_view text, std::string_view source) {
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        log_error(source, ": the ads settings are not valid JSON; no ad setting is changed");
        return std::nullopt;
    }
    return j;
}

}  // namespace

int configure_ad_sdk(AdSdk& sdk, std::string_view json_text, std::string_view source) {
    const std::optional<Json> j = parse(json_text, source);
    if (!j) return 1;
    NetworkReader reader(sdk, source, "ads." + sdk.short_name());
    reader.read(*j);
    return reader.errors();
}

int configure_ad_sdks(World& world, std::string_view json_text, std::string_view source) {
    const std::optional<Json> j = parse(json_text, source);
    if (!j) return 1;
    if (!j->is_object()) {
        log_error(source, ": 'ads' expected an object, got ", json_kind(*j),
                  "; no ad setting is changed");
        return 1;
    }
    int errors = 0;
    for (const auto& [key, v] : j->items()) {
        // The casts give the three branches one pointer type, which the conditional expression
        // needs.
        AdSdk* sdk = key == "A"   ? static_cast<AdSdk*>(&world.service<AdSdkA>())
                     : key == "B" ? static_cast<AdSdk*>(&world.service<AdSdkB>())
                     : key == "C" ? static_cast<AdSdk*>(&world.service<AdSdkC>())
                                  : nullptr;
        if (!sdk) {
            ++errors;
            log_error(source, ": 'ads.", key,
                      "' is not an ad network (known: A, B, C); it is ignored");
            continue;
        }
        // A new reader for each network gives its messages the right "ads.A" prefix and starts its
        // count at zero.
        NetworkReader reader(*sdk, source, "ads." + key);
        reader.read(v);
        errors += reader.errors();
    }
    return errors;
}

}  // namespace platform
