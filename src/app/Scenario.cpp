/*
 * Turns a scenario's JSON into a Scenario: settings, configuration, scene, frame time, seed and a
 * list of numbered steps. Each part is checked strictly as it is read, and the first thing that
 * does not fit ends the parse with one message that says where it was found. A step is recognised
 * by the one key that names its kind, and a table leads from that key to the function that fills
 * the step's body. Steps that depend on an ad adapter are checked against the type registry, so a
 * scenario cannot wait for events that no part of the game would receive. Nothing is run here.
 */
#include "app/Scenario.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <map>

#include "platform/adsdk/AdSdkA.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/ControlTable.h"
#include "platform/input/Input.h"
#include "progress/Preferences.h"

namespace app {

using platform::json_kind;

namespace {

// Keys starting with "_" are notes, as in the deployment config.
bool is_note(const std::string& key) {
    // {"_why": "..."} is skipped wherever keys are checked; the front of an empty key is not
    // looked at.
    return !key.empty() && key.front() == '_';
}

std::string join(std::initializer_list<const char*> names) {
    std::string out;
    for (const char* n : names) out += (out.empty() ? "" : ", ") + std::string(n);
    return out;
}

// One error, with the place it was found; parsing stops at the first.
struct Reader {
    // Refers to the caller's string, so a message written by a nested reader reaches the caller of
    // parse_scenario() without being passed up.
    std::string& error;
    std::string where;  // "step 4 (call)", "'config'"

    // Always false, so that a check can end with `return fail(...)`. With the place "step 4
    // (call)" a message reads "step 4 (call): 'op' is missing".
    bool fail(const std::string& message) {
        error = where + ": " + message;
        return false;
    }
    // A misspelt optional key would otherwise be ignored without a word; here it fails, and the
    // message lists the keys that are known.
    bool only_keys(const Json& obj, std::initializer_list<const char*> known) {
        for (const auto& item : obj.items()) {
            const std::string& key = item.key();  // a named variable: clang 14 cannot capture bindings
            if (is_note(key)) continue;
            if (std::none_of(known.begin(), known.end(), [&](const char* k) { return key == k; }))
                return fail("unknown key '" + key + "' (known: " + join(known) + ")");
        }
        return true;
    }
    // A missing key that is not required leaves `out` as it was and succeeds; a key that is
    // present must hold non-empty text either way.
    bool text(const Json& obj, const char* key, std::string& out, bool required = true) {
        if (!obj.contains(key))
            return required ? fail("'" + std::string(key) + "' is missing") : true;
        const Json& v = obj[key];
        if (!v.is_string() || v.get<std::string>().empty())
            return fail("'" + std::string(key) + "' must be non-empty text, not " + json_kind(v));
        out = v.get<std::string>();
        return true;
    }
    // Puts the key in front of the reason parse_object_ref() gives, so the message names both the
    // step and the part of it.
    bool object(const Json& obj, const char* key, ObjectRef& out) {
        if (!obj.contains(key)) return fail("'" + std::string(key) + "' is missing");
        std::string why;
        if (!parse_object_ref(obj[key], out, why))
            return fail("'" + std::string(key) + "': " + why);
        return true;
    }
};

// What this build has of the game's ad adapters, the connectivity checker and the scenes:
// the registry says, so a key starts to work when its service lands, without a format change.
bool has_type(const char* name) {
    return platform::TypeRegistry::find(name) != nullptr;
}
// False as well when the type itself is not registered.
bool has_static_op(const char* type, const char* op) {
    const platform::TypeInfo* t = platform::TypeRegistry::find(type);
    return t && t->find_static_op(op);
}

// Events of ad network A reach the game only through the adapter's handlers for that kind.
std::optional<std::string> missing_network_a_listener(const std::string& event) {
    // Nothing returned means the event has a receiver; otherwise the text names the missing piece
    // for the error message. The prefix picks the piece: "banner_" events need the banner request
    // operation, "native_" events a class of their own.
    if (event.starts_with("banner_"))
        return has_static_op("AdNetworkA", "RequestBanner")
                   ? std::nullopt
                   : std::optional<std::string>("ad network A's banner adapter");
    if (event.starts_with("interstitial_"))
        return has_static_op("AdNetworkA", "RequestInterstitial")
                   ? std::nullopt
                   : std::optional<std::string>("ad network A's interstitial adapter");
    if (event.starts_with("rewarded_"))
        return has_static_op("AdNetworkA", "CreateAndLoadRewardedAd")
                   ? std::nullopt
                   : std::optional<std::string>("ad network A's rewarded-video adapter");
    if (event.starts_with("native_"))
        return has_type("Native_AdsController")
                   ? std::nullopt
                   : std::optional<std::string>("ad network A's native-advert panel");
    // Events with none of the four prefixes need the adapter itself, and it must be a type that
    // can be created, not just one that is registered.
    const platform::TypeInfo* a = platform::TypeRegistry::find("AdNetworkA");
    return a && a->create ? std::nullopt
                          : std::optional<std::string>("ad network A's adapter behaviour");
}

// The settings the progress record and the level keep, with their kinds; any other key
// follows the kind of its JSON value.
enum class SettingKind { Int, Float, Text };
// Built at the first call and kept. The record's own keys are either text or whole numbers;
// "sound" is the one key held as a float.
const std::map<std::string, SettingKind, std::less<>>& known_settings() {
    static const std::map<std::string, SettingKind, std::less<>> keys = [] {
        std::map<std::string, SettingKind, std::less<>> m;
        for (const ProgressKey& k : Preferences::Keys())
            m[k.name] = k.text ? SettingKind::Text : SettingKind::Int;
        m["levelone"] = SettingKind::Int;
        m["sound"] = SettingKind::Float;
        return m;
    }();
    return keys;
}

// Settings are stored as they pass, so those before a faulty one are already in `out` when this
// returns false.
bool read_settings(const Json& j, Scenario& out, std::string& error) {
    Reader r{error, "'settings'"};
    if (!j.is_object()) return r.fail(std::string("expected an object, got ") + json_kind(j));
    for (const auto& [key, v] : j.items()) {
        if (is_note(key)) continue;
        // A reader for each key makes the message name the setting, as in "'settings.sound'".
        Reader k{error, "'settings." + key + "'"};
        // True for integers that fit 32 bits. The last test is for large unsigned values:
        // 18446744073709551615 read as a signed number becomes -1 and would pass the first two.
        const bool whole = v.is_number_integer() && v.get<int64_t>() >= INT32_MIN &&
                           v.get<int64_t>() <= INT32_MAX &&
                           !(v.is_number_unsigned() && v.get<uint64_t>() > INT32_MAX);
        // An integer beyond 32 bits, such as 2147483648, is neither whole nor a float here and is
        // refused together with lists, objects, true, false and null.
        if (!whole && !v.is_number_float() && !v.is_string())
            return k.fail(std::string("a setting is a whole number, a number or text, not ") +
                          json_kind(v));
        // The store keeps numbers as floats: one beyond a float's range would be an infinity.
        if (float f = 0.0f; !whole && v.is_number() && !platform::json_float(v, f))
            return k.fail("a number beyond the range of a float");
        auto known = known_settings().find(key);
        Json value = v;
        if (known != known_settings().end()) {
            switch (known->second) {
                case SettingKind::Int:
                    // 3.0 is refused for such a key, since JSON holds it as a float.
                    if (!whole)
                        return k.fail(std::string("a whole-number key, not ") + json_kind(v));
                    break;
                case SettingKind::Float:
                    // Takes 1 as well as 0.5; the conversion below gives both the same kind.
                    if (!v.is_number())
                        return k.fail(std::string("a number key, not ") + json_kind(v));
                    value = v.get<double>();  // 1 is stored as the float 1.0
                    break;
                case SettingKind::Text:
                    if (!v.is_string())
                        return k.fail(std::string("a text key, not ") + json_kind(v));
                    break;
            }
        }
        out.settings[key] = value;
    }
    return true;
}

// Each key is optional, and one that is absent leaves its field in `out` as parse_scenario() reset
// it.
bool read_config(const Json& j, Scenario& out, std::string& error) {
    Reader r{error, "'config'"};
    if (!j.is_object()) return r.fail(std::string("expected an object, got ") + json_kind(j));
    if (!r.only_keys(j, {"network", "ping_ms", "remote", "ads", "device_model"})) return false;
    if (j.contains("network")) {
        const Json& v = j["network"];
        // A value that is not text fails the same comparison as an unknown word, and the message
        // shows it as it was written.
        const std::string s = v.is_string() ? v.get<std::string>() : "";
        if (s != "reachable" && s != "carrier" && s != "none")
            return Reader{error, "'config.network'"}.fail(
                "expected \"reachable\", \"carrier\" or \"none\", got " + v.dump());
        out.network = s;
    }
    if (j.contains("ping_ms")) {
        const Json& v = j["ping_ms"];
        // 0 and 999999 pass; 1000000, -1 and 1.5 do not, the last because it is not an integer.
        const bool ms = v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() < 1000000;
        if (!ms && v != "silent" && v != "unreachable")
            return Reader{error, "'config.ping_ms'"}.fail(
                "expected milliseconds (0 to 999999), \"silent\" or \"unreachable\", got " +
                v.dump());
        // Kept as JSON because it may be a number or one of the two words.
        out.ping_ms = v;
    }
    if (j.contains("remote")) {
        if (!j["remote"].is_object())
            return Reader{error, "'config.remote'"}.fail(std::string("expected an object, got ") +
                                                         json_kind(j["remote"]));
        // Only the outer kind is checked here; the entries are handed on unread, and the same goes
        // for "ads".
        out.remote = j["remote"];
    }
    if (j.contains("ads")) {
        if (!j["ads"].is_object())
            return Reader{error, "'config.ads'"}.fail(std::string("expected an object, got ") +
                                                      json_kind(j["ads"]));
        out.ads = j["ads"];
    }
    if (j.contains("device_model")) {
        std::string model;
        if (!r.text(j, "device_model", model)) return false;
        out.device_model = model;
    }
    return true;
}

// Reads how the value is to be compared, which depends on what is looked at. It relies on
// read_expect() having set the subject and, for a scene, the name.
bool read_comparison(Reader& r, const Json& e, steps::Expect& x) {
    using Subject = steps::Expect::Subject;
    Comparison& c = x.cmp;
    // These three ask whether something has happened, so there is no value to compare with:
    // {"log": "saved"} is complete by itself, and the optional keys just adjust the check.
    const bool seen_kind =
        x.subject == Subject::Log || x.subject == Subject::Sound || x.subject == Subject::Url;
    if (seen_kind) {
        c.kind = Comparison::Kind::Seen;
        if (e.contains("is")) {
            if (!e["is"].is_boolean())
                return r.fail("'is' of a " +
                              std::string(x.subject == Subject::Log     ? "log"
                                          : x.subject == Subject::Sound ? "sound"
                                                                        : "url") +
                              " check is true (seen) or false (never seen)");
            // With false the check turns round: it holds as long as the text, sound or address has
            // not been seen.
            c.want = e["is"].get<bool>();
        }
        if (e.contains("contains")) {
            if (!e["contains"].is_boolean()) return r.fail("'contains' here is true or false");
            c.substring = e["contains"].get<bool>();
        }
        // Set after the key was read, so "contains": false has no effect on a log check.
        if (x.subject == Subject::Log) c.substring = true;  // a line contains the text
        if (e.contains("near") || e.contains("tol")) return r.fail("'near' compares numbers only");
        return true;
    }
    if (x.subject == Subject::File) {
        // A file of the data folder: "is": true/false (there or not), "is": "text" (its whole
        // content) or "contains": "text".
        const int given = int(e.contains("is")) + int(e.contains("contains"));
        // The sum counts the keys that are present: 0 leaves nothing to check, 2 would be two
        // checks in one.
        if (given != 1 || e.contains("near") || e.contains("tol"))
            return r.fail("a file check takes 'is' (true, false or the text) or 'contains'");
        if (e.contains("contains")) {
            if (!e["contains"].is_string()) return r.fail("'contains' takes the text to look for");
            c.kind = Comparison::Kind::Contains;
            c.expected = e["contains"];
            return true;
        }
        // The kind of the value carries the meaning: true or false asks about the file's
        // existence, text about its content.
        if (!e["is"].is_boolean() && !e["is"].is_string())
            return r.fail("'is' of a file check is true, false or the file's text");
        c.kind = Comparison::Kind::Is;
        c.expected = e["is"];
        return true;
    }
    if (x.subject == Subject::Scene) {
        if (e.contains("is") || e.contains("near") || e.contains("contains") || e.contains("tol"))
            return r.fail("a scene check names the scene only");
        // The scene's name was already read as the subject, so it becomes the expected value too.
        c.kind = Comparison::Kind::Is;
        c.expected = x.ref;
        return true;
    }
    const int given = int(e.contains("is")) + int(e.contains("near")) + int(e.contains("contains"));
    // {"is": 5, "near": 5} counts 2 and is refused, and so is a check that gives none of them. A
    // tolerance is not counted, as it cannot stand alone.
    if (given != 1) return r.fail("give exactly one of 'is', 'near' (with 'tol') or 'contains'");
    if (e.contains("tol") && !e.contains("near")) return r.fail("'tol' goes with 'near'");
    if (e.contains("is")) {
        c.kind = Comparison::Kind::Is;
        // Active and text checks fix the kind of the value; for a static, a field or a setting any
        // JSON value is taken.
        c.expected = e["is"];
        if (x.subject == Subject::Active && !c.expected.is_boolean())
            return r.fail("'is' of an active check is true or false");
        if (x.subject == Subject::Text && !c.expected.is_string())
            return r.fail("'is' of a text check is text");
        return true;
    }
    if (e.contains("near")) {
        if (x.subject == Subject::Active || x.subject == Subject::Text)
            return r.fail("'near' compares numbers only");
        c.kind = Comparison::Kind::Near;
        c.expected = e["near"];
        // [1, 2.5, 0] passes; a list of two numbers or one holding text does not.
        const bool vec = c.expected.is_array() && c.expected.size() == 3 &&
                         std::all_of(c.expected.begin(), c.expected.end(),
                                     [](const Json& n) { return n.is_number(); });
        if (!c.expected.is_number() && !vec)
            return r.fail(std::string("'near' takes a number or [x, y, z], not ") +
                          json_kind(c.expected));
        // Without a tolerance the comparison keeps its default; 0 is accepted.
        if (e.contains("tol")) {
            if (!e["tol"].is_number() || e["tol"].get<double>() < 0.0)
                return r.fail("'tol' is a number from 0");
            c.tol = e["tol"].get<double>();
        }
        return true;
    }
    // One key was given and the other two have returned above, so 'contains' is known to be
    // present.
    if (!e["contains"].is_string()) return r.fail("'contains' takes the text to look for here");
    if (x.subject == Subject::Active) return r.fail("'contains' looks into text only");
    c.kind = Comparison::Kind::Contains;
    c.expected = e["contains"];
    return true;
}

// Finds the subject first, then the keys that identify it, and leaves the comparison to
// read_comparison().
bool read_expect(Reader& r, const Json& e, steps::Expect& x) {
    using Subject = steps::Expect::Subject;
    if (!e.is_object()) return r.fail(std::string("'expect' takes an object, not ") + json_kind(e));
    static const std::array<std::pair<const char*, Subject>, 10> subjects = {
        {{"static", Subject::Static},
         {"field", Subject::Field},
         {"setting", Subject::Setting},
         {"active", Subject::Active},
         {"text", Subject::Text},
         {"log", Subject::Log},
         {"sound", Subject::Sound},
         {"url", Subject::Url},
         {"scene", Subject::Scene},
         {"file", Subject::File}}};
    const char* key = nullptr;
    // The loop goes on after the first match to catch a second one: a check with both "static" and
    // "log" is refused with both names in the message, instead of one of them being dropped.
    for (const auto& [k, s] : subjects)
        if (e.contains(k)) {
            if (key)
                return r.fail(std::string("an expectation checks one thing: '") + key + "' and '" +
                              k + "' both given");
            key = k;
            x.subject = s;
        }
    if (!key)
        return r.fail(
            "an expectation names what it checks: static, field, setting, active, text, "
            "log, sound, url, scene or file");
    // A field needs three names: the object, the component on it and the field itself.
    if (x.subject == Subject::Field) {
        if (!r.only_keys(e, {"field", "component", "name", "is", "near", "tol", "contains"}) ||
            !r.object(e, "field", x.object) || !r.text(e, "component", x.component) ||
            !r.text(e, "name", x.name))
            return false;
    } else if (x.subject == Subject::Active || x.subject == Subject::Text) {
        // An active or text check points to an object, while the subjects in the last branch are
        // named by plain text. The four comparison keys are let through here in both, and
        // read_comparison() refuses those that do not suit the subject.
        if (!r.only_keys(e, {key, "is", "near", "tol", "contains"}) || !r.object(e, key, x.object))
            return false;
    } else {
        if (!r.only_keys(e, {key, "is", "near", "tol", "contains"}) || !r.text(e, key, x.ref))
            return false;
    }
    return read_comparison(r, e, x);
}

// One reader per step kind: j is the whole step, k its kind, v the value under that key; the
// reader fills out.body or fails through r.
using StepReader = bool (*)(Reader& r, const Json& j, const std::string& k, const Json& v,
                            Step& out);

// 0 is allowed. 2.0 is not, since a frame count has to be a JSON integer.
bool read_frames(Reader& r, const Json& j, const std::string& k, const Json& v, Step& out) {
    if (!r.only_keys(j, {"frames"})) return false;
    if (!v.is_number_integer() || v.get<int64_t>() < 0)
        return r.fail("'frames' is a whole number from 0, not " + v.dump());
    out.body = steps::Frames{v.get<int64_t>()};
    return true;
}

bool read_seconds(Reader& r, const Json& j, const std::string& k, const Json& v, Step& out) {
    if (!r.only_keys(j, {"seconds"})) return false;
    // The kind is tested first because reading a number out of another kind throws.
    if (!v.is_number() || v.get<double>() < 0.0 || !std::isfinite(v.get<double>()))
        return r.fail("'seconds' is a number from 0, not " + v.dump());
    out.body = steps::Seconds{v.get<double>()};
    return true;
}

// Checks the form of the call only; the component and operation are not looked up here. Without
// "arg" the argument keeps its default.
bool read_call(Reader& r, const Json& j, const std::string& k, const Json& v, Step& out) {
    steps::Call c;
    if (!r.only_keys(j, {"call", "component", "op", "arg"}) || !r.object(j, "call", c.object) ||
        !r.text(j, "component", c.component) || !r.text(j, "op", c.op))
        return false;
    if (j.contains("arg")) c.arg = j["arg"];
    out.body = std::move(c);
    return true;
}

bool read_call_static(Reader& r, const Json& j, const std::string& k, const Json& v, Step& out) {
    steps::CallStatic c;
    if (!r.only_keys(j, {"call_static", "arg"}) || !r.text(j, "call_static", c.ref))
        return false;
    // A dot is what is asked for, as in "Class.Operation"; whether the two exist is not looked up
    // here.
    if (c.ref.find('.') == std::string::npos)
        return r.fail("'call_static' names Class.Operation, not '" + c.ref + "'");
    if (j.contains("arg")) c.arg = j["arg"];
    out.body = std::move(c);
    return true;
}

bool read_press(Reader& r, const Json& j, const std::string& k, const Json& v, Step& out) {
    steps::Press p;
    if (!r.only_keys(j, {"press"}) || !r.object(j, "press", p.object)) return false;
    out.body = std::move(p);
    return true;
}

bool read_activate(Reader& r, const Json& j, const std::string& k, const Json& v, Step& out) {
    steps::Activate a;
    if (!r.only_keys(j, {"activate", "value"}) || !r.object(j, "activate", a.object))
        return false;
    // There is no default: a step that left out the value would not tell which way to switch.
    if (!j.contains("value") || !j["value"].is_boolean())
        return r.fail("'value' is true (show) or false (hide)");
    a.value = j["value"].get<bool>();
    out.body = std::move(a);
    return true;
}

// Serves both "key" and "button"; `k` tells which, and so picks the table of names and the list in
// the message.
bool read_control(Reader& r, const Json& j, const std::string& k, const Json& v, Step& out) {
    steps::Control c;
    c.is_key = k == "key";
    if (!r.only_keys(j, {k.c_str(), "do"}) || !r.text(j, k.c_str(), c.name)) return false;
    // The index serves as a test that the name is known; the step keeps the name.
    const int index = c.is_key ? platform::InputNames::key_index(c.name)
                               : platform::InputNames::button_index(c.name);
    if (index < 0)
        return r.fail("unknown " + k + " '" + c.name + "' (" +
                      (c.is_key ? "keys: A..Z, 0..9, Space, Escape, Return, LeftShift, "
                                  "UpArrow, F1..F12, ..."
                                : "buttons: Fire1, Fire2, Fire3, Jump, Submit, Cancel") +
                      ")");
    // Without "do" the step keeps the default of steps::Control.
    if (j.contains("do")) {
        const std::string d = j["do"].is_string() ? j["do"].get<std::string>() : "";
        if (d == "press")
            c.what = steps::Control::Do::Press;
        else if (d == "hold")
            c.what = steps::Control::Do::Hold;
        else if (d == "release")
            c.what = steps::Control::Do::Release;
        else
            return r.fail("'do' is \"press\", \"hold\" or \"release\", not " + j["do"].dump());
    }
    out.body = std::move(c);
    return true;
}

bool read_axis(Reader& r, const Json& j, const std::string& k, const Json& v, Step& out) {
    if (!r.only_keys(j, {"axis"})) return false;
    // An empty object is refused, as the step would set nothing.
    if (!v.is_object() || v.empty())
        return r.fail("'axis' takes an object of axis names and values");
    steps::Axes a;
    // One step can set several axes: {"Horizontal": 1, "Vertical": -0.5} gives two entries. A
    // faulty one fails the whole step, because the list is moved into `out` after the loop.
    for (const auto& [name, value] : v.items()) {
        if (platform::Input::axis_index(name) < 0)
            return r.fail("unknown axis '" + name +
                          "' (Horizontal, Vertical, Mouse X, Mouse Y, Mouse ScrollWheel)");
        float f = 0.0f;
        if (!platform::json_float(value, f))
            return r.fail("axis '" + name + "' takes a number within a float's range");
        a.values.emplace_back(name, f);
    }
    out.body = std::move(a);
    return true;
}

// An event is accepted when the network knows it, where that can be checked, and when the game has
// the part that would receive it.
bool read_ad(Reader& r, const Json& j, const std::string& k, const Json& v, Step& out) {
    if (!r.only_keys(j, {"ad"})) return false;
    if (!v.is_object()) return r.fail("'ad' takes {\"network\": ..., \"event\": ...}");
    if (!r.only_keys(v, {"network", "event"})) return false;
    steps::AdEvent a;
    std::string network;
    if (!r.text(v, "network", network) || !r.text(v, "event", a.event)) return false;
    if (network != "A" && network != "B" && network != "C")
        return r.fail("'network' is \"A\", \"B\" or \"C\", not \"" + network + "\"");
    // The check above leaves three names of one letter, so the first character is the whole name.
    a.network = network[0];
    if (a.network == 'A') {
        const auto& names = platform::AdSdkA::event_names();
        // Comes before the search for a receiver, so that a misspelt event is reported as unknown
        // and not as unavailable.
        if (std::find(names.begin(), names.end(), a.event) == names.end())
            return r.fail("ad network A has no event '" + a.event + "'");
        if (auto missing = missing_network_a_listener(a.event))
            return r.fail("not available yet: " + *missing +
                          " (nothing in the game listens to '" + a.event + "')");
    } else if (a.network == 'B') {
        // The event text itself is not checked for this network; the adapter has to be registered.
        if (!has_type("AdNetworkB"))
            return r.fail(
                "not available yet: ad network B's adapter (nothing in the game "
                "listens to its event strings)");
    } else {
        if (a.event != "finished" && a.event != "skipped" && a.event != "failed")
            return r.fail(
                "ad network C's events are \"finished\", \"skipped\" and \"failed\", "
                "not \"" +
                a.event + "\"");
        if (!has_type("RewardedAdsController"))
            return r.fail("not available yet: the rewarded-video controller");
    }
    out.body = std::move(a);
    return true;
}

// The name is taken as text; whether such a scene exists is not checked while parsing.
bool read_load(Reader& r, const Json& j, const std::string& k, const Json& v, Step& out) {
    steps::Load l;
    if (!r.only_keys(j, {"load"}) || !r.text(j, "load", l.scene)) return false;
    out.body = std::move(l);
    return true;
}

bool read_set(Reader& r, const Json& j, const std::string& k, const Json& v, Step& out) {
    if (!r.only_keys(j, {"set"})) return false;
    if (!v.is_object()) return r.fail("'set' takes an object");
    steps::Set s;
    // With both "static" and "field" given, this branch is taken and then refuses "field" as an
    // unknown key.
    if (v.contains("static")) {
        if (!r.only_keys(v, {"static", "value"}) || !r.text(v, "static", s.ref)) return false;
    } else if (v.contains("field")) {
        s.is_static = false;
        if (!r.only_keys(v, {"field", "component", "name", "value"}) ||
            !r.object(v, "field", s.object) || !r.text(v, "component", s.component) ||
            !r.text(v, "name", s.name))
            return false;
    } else {
        return r.fail("'set' names a \"static\" or a \"field\"");
    }
    // Asks for the key and not for a kind, so null, false and 0 are all values that can be set.
    if (!v.contains("value")) return r.fail("'value' is missing");
    s.value = v["value"];
    out.body = std::move(s);
    return true;
}

bool read_expect_step(Reader& r, const Json& j, const std::string& k, const Json& v, Step& out) {
    steps::Expect x;
    // The reader passes on its place, so a fault inside the check is reported under the step's
    // number.
    if (!r.only_keys(j, {"expect"}) || !read_expect(r, v, x)) return false;
    out.body = std::move(x);
    return true;
}

// The step kinds, in the order the error message lists them.
const std::array<std::pair<const char*, StepReader>, 13> kStepKinds = {{
    {"frames", read_frames},
    {"seconds", read_seconds},
    {"call", read_call},
    {"call_static", read_call_static},
    {"press", read_press},
    {"activate", read_activate},
    {"key", read_control},
    {"button", read_control},
    {"axis", read_axis},
    {"ad", read_ad},
    {"load", read_load},
    {"set", read_set},
    {"expect", read_expect_step},
}};

// `out` has to be a fresh Step: an empty kind is how the search below knows that none was found
// yet.
bool read_step(const Json& j, int number, Step& out, std::string& error) {
    out.number = number;
    Reader r{error, "step " + std::to_string(number)};
    if (!j.is_object()) return r.fail(std::string("a step is an object, not ") + json_kind(j));
    StepReader reader = nullptr;
    // Goes through the whole table even after a match, so {"frames": 1, "press": ...} is refused
    // instead of losing one of its two actions.
    for (const auto& [k, read] : kStepKinds)
        if (j.contains(k)) {
            if (!out.kind.empty())
                return r.fail("a step does one thing: '" + out.kind + "' and '" + k +
                              "' both given");
            out.kind = k;
            reader = read;
        }
    if (out.kind.empty()) {
        std::string first;
        // Looks for the first key that is not a note, to name it: {"wait": 2} gives "unknown key
        // 'wait'" with the list of kinds. A step holding nothing but notes counts as empty.
        for (const auto& [k, v] : j.items())
            if (!is_note(k)) {
                first = k;
                break;
            }
        std::string kinds;
        for (const auto& [k, read] : kStepKinds)
            kinds += (kinds.empty() ? "" : ", ") + std::string(k);
        return r.fail(first.empty()
                          ? "an empty step"
                          : "unknown key '" + first + "' (a step is one of " + kinds + ")");
    }
    // From here on messages say "step 4 (call)" where they said "step 4"; the kind was not known
    // earlier.
    r.where += " (" + out.kind + ")";
    return reader(r, j, out.kind, j[out.kind], out);
}

}  // namespace

// Gives the same text that parse errors use as their place, so a step goes by one name in both.
std::string step_label(const Step& s) {
    return "step " + std::to_string(s.number) + " (" + s.kind + ")";
}

// Starts by resetting `out`, so nothing of an earlier scenario stays. On false `out` may be partly
// filled and `error` holds the reason; it should be used on true only. Of the keys, "scene" and
// "steps" are required.
bool parse_scenario(const Json& doc, Scenario& out, std::string& error) {
    out = Scenario{};
    Reader r{error, "scenario"};
    if (!doc.is_object()) return r.fail(std::string("expected an object, got ") + json_kind(doc));
    if (!r.only_keys(doc, {"settings", "config", "scene", "dt", "seed", "steps"})) return false;
    if (doc.contains("settings") && !read_settings(doc["settings"], out, error)) return false;
    if (doc.contains("config") && !read_config(doc["config"], out, error)) return false;
    if (!r.text(doc, "scene", out.scene)) return false;
    if (doc.contains("dt")) {
        const Json& dt = doc["dt"];
        // Both ends are allowed: 0.001 is 1000 frames a second, 0.1 is 10.
        if (!dt.is_number() || dt.get<double>() < 0.001 || dt.get<double>() > 0.1)
            return Reader{error, "'dt'"}.fail("seconds per frame, from 0.001 to 0.1, not " +
                                              dt.dump());
        out.dt_s = dt.get<float>();
    }
    if (doc.contains("seed")) {
        const Json& s = doc["seed"];
        // The sign is tested on signed numbers only; a large unsigned seed such as
        // 18446744073709551615 would look negative if read as signed, and is accepted as it is.
        if (!s.is_number_integer() || (!s.is_number_unsigned() && s.get<int64_t>() < 0))
            return Reader{error, "'seed'"}.fail("a whole number from 0, not " + s.dump());
        out.seed = s.get<uint64_t>();
    }
    if (!doc.contains("steps") || !doc["steps"].is_array())
        return r.fail("'steps' is missing or not an array");
    int number = 0;
    // Numbers start at 1 and follow the array, so "step 3" is its third entry. An empty array is
    // accepted and gives a scenario without steps.
    for (const Json& j : doc["steps"]) {
        Step s;
        if (!read_step(j, ++number, s, error)) return false;
        out.steps.push_back(std::move(s));
    }
    return true;
}

}  // namespace app
