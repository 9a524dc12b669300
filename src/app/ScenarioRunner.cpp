/*
 * Runs a scenario in a headless game and turns the outcome into an exit code. A run starts the
 * game, applies settings and config, loads the first scene, then hands each step to do_step(),
 * which acts on the game or checks its state. Two kinds of trouble are kept apart: a check that
 * does not hold is counted and printed as a JSON line and the run goes on, while a step that makes
 * no sense goes through malformed() and ends the run. The steps share one run, one log capture and
 * one pair of counters, all renewed for each scenario.
 */
#include "app/ScenarioRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "app/StateAccess.h"
#include "platform/adsdk/AdSdkA.h"
#include "platform/adsdk/AdSdkB.h"
#include "platform/adsdk/AdSdkC.h"
#include "platform/adsdk/AdSdkConfig.h"
#include "platform/app/App.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/files/Files.h"
#include "platform/input/Input.h"
#include "platform/net/Network.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace app {

using namespace platform;

namespace {

// A step that stopped because the game asked to quit; not an exit code.
constexpr int kQuit = -1;
// A step that could not take effect and printed its failed line; the run goes on.
constexpr int kSkipped = -2;

// Outcome of one comparison. The constructor is implicit so that a braced bool converts straight
// to a Verdict. A filled wrong_kind comes with ok == false and takes precedence over it in
// expect().
struct Verdict {
    Verdict(bool is_ok, std::string why = {}) : ok(is_ok), wrong_kind(std::move(why)) {}
    bool ok;
    std::string wrong_kind;  // set when the value and the expectation are of different kinds
};

// Guards the indexing of a JSON value as x, y, z: callers read e[0] to e[2] only after this holds.
bool json_vec3(const Json& j) {
    return j.is_array() && j.size() == 3 && j[0].is_number() && j[1].is_number() &&
           j[2].is_number();
}

// The text is a predicate: expect() puts the name of the checked thing in front of it.
std::string wrong(const Value& actual, const Json& expected) {
    return std::string("holds ") + actual.kind_name() + ", the scenario expects " +
           json_kind(expected);
}

// Compares one single value. A JSON value of a fitting type gives a plain yes or no; one that does
// not fit falls through to wrong(), which ends the run instead of counting a failed check.
Verdict compare_value(const Comparison& c, const Value& a, const Json& e) {
    switch (c.kind) {
        case Comparison::Kind::Is: {
            if (const int* i = a.get_if<int>()) {
                // Compared in 64 bits, so an expected 4294967297 is not cut down to 1 and taken
                // for a match.
                if (e.is_number_integer()) return {*i == e.get<int64_t>()};
                // An int may be checked against a JSON float: 3 matches 3.0, and against 3.5 it is
                // a mismatch, not a wrong kind.
                if (e.is_number_float()) return {static_cast<double>(*i) == e.get<double>()};
            } else if (const float* f = a.get_if<float>()) {
                // A number beyond a float's range equals no float.
                if (float x = 0.0f; e.is_number()) return {json_float(e, x) && *f == x};
            } else if (const bool* b = a.get_if<bool>()) {
                if (e.is_boolean()) return {*b == e.get<bool>()};
            } else if (const std::string* s = a.get_if<std::string>()) {
                if (e.is_string()) return {*s == e.get<std::string>()};
            } else if (const SceneObject* o = a.get_if<SceneObject>()) {
                // Null expects an empty reference and a string expects the object's path. An empty
                // reference checked against a path simply fails, and the test of *o first keeps
                // path() from being called on it.
                if (e.is_null()) return {!*o};
                if (e.is_string()) return {*o && o->path() == e.get<std::string>()};
            } else if (const Vec3* p = a.get_if<Vec3>()) {
                // The three numbers become floats before an exact comparison; a component that
                // json_float() refuses makes the whole vector unequal.
                if (Vec3 x(0.0f); json_vec3(e))
                    return {json_float(e[0], x.x) && json_float(e[1], x.y) &&
                            json_float(e[2], x.z) && *p == x};
            } else if (a.empty()) {
                // An empty value equals null alone; against something else it is a failed check,
                // not a wrong kind.
                return {e.is_null()};
            }
            // Reached when the branch for the held type found no JSON type it can compare with,
            // for example an int checked against text.
            return {false, wrong(a, e)};
        }
        case Comparison::Kind::Near: {
            // The limit is inclusive and the arithmetic is in double. With tol 0.0001, 1.00005 is
            // near 1 and 1.001 is not; a NaN is near nothing, as its comparison is false.
            auto near = [&](double x, double y) { return std::fabs(x - y) <= c.tol; };
            if (const int* i = a.get_if<int>(); i && e.is_number())
                return {near(*i, e.get<double>())};
            if (const float* f = a.get_if<float>(); f && e.is_number())
                return {near(*f, e.get<double>())};
            // The tolerance holds for each axis, not for the distance: with tol 0.1, an offset of
            // (0.09, 0.09, 0.09) passes although its length is about 0.16.
            if (const Vec3* p = a.get_if<Vec3>(); p && json_vec3(e))
                return {near(p->x, e[0].get<double>()) && near(p->y, e[1].get<double>()) &&
                        near(p->z, e[2].get<double>())};
            return {false, wrong(a, e)};
        }
        case Comparison::Kind::Contains: {
            // The expected value must already be a string here, since get() throws on another
            // type. An empty text is found in every string.
            if (const std::string* s = a.get_if<std::string>())
                return {s->find(e.get<std::string>()) != std::string::npos};
            return {false, wrong(a, e)};
        }
        // Seen is judged in expect() against lists of entries, so there is no single value to
        // compare here.
        case Comparison::Kind::Seen:
            break;
    }
    return {false, "cannot be compared"};
}

// Applies compare_value() to a single reading or element by element to an array. An array needs an
// array as its expectation, and Contains works on a single element only.
Verdict compare(const Comparison& c, const Reading& r) {
    if (!r.is_array) return compare_value(c, r.value, c.expected);
    if (c.kind == Comparison::Kind::Contains || !c.expected.is_array())
        return {false, "is an array of " + std::to_string(r.elements.size()) +
                           ": compare one element with name[i], or give an array"};
    // A different length is an ordinary failed check: [1, 2] against three elements fails without
    // looking at them. It also keeps both indexes below in range.
    if (c.expected.size() != r.elements.size()) return {false};
    for (size_t i = 0; i < r.elements.size(); ++i) {
        Verdict v = compare_value(c, r.elements[i], c.expected[i]);
        // The first element that does not match decides, so a wrong kind further along the array
        // is not noticed after an earlier mismatch.
        if (!v.wrong_kind.empty() || !v.ok) return v;
    }
    // Two empty arrays also end here and count as equal.
    return {true};
}

// Returns the first reason why the button cannot be pressed, or an empty string when it can. A
// button that is both hidden and disabled is reported as hidden.
std::string pressable_problem(const Button& b) {
    if (!b.object().active_in_hierarchy()) return "hidden";
    if (!b.enabled()) return "disabled";
    if (!b.interactable) return "not interactable";
    return "";
}

Json list_json(const std::vector<std::string>& items) {
    Json a = Json::array();
    // The newest entries matter most; a long run keeps its report readable.
    const size_t from = items.size() > 40 ? items.size() - 40 : 0;
    // With 45 items, from is 5 and entries 5 to 44 are kept, still oldest first.
    for (size_t i = from; i < items.size(); ++i) a.push_back(items[i]);
    return a;
}

}  // namespace

// Both streams are kept by reference and must outlive the runner.
ScenarioRunner::ScenarioRunner(Options options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), out_(out), err_(err) {}

// The run goes first, so that the log capture still exists while the game is torn down.
ScenarioRunner::~ScenarioRunner() {
    run_.reset();
    log_.reset();
}

// Returns the exit code so that callers can write "return malformed(...)" and leave in one
// statement. It serves errors found in the document and errors met while a step runs.
int ScenarioRunner::malformed(const std::string& message) {
    err_ << "mechashift run: " << message << "\n";
    return kMalformed;
}

int ScenarioRunner::run_file(const std::filesystem::path& file) {
    std::string error;
    std::optional<Json> doc = read_json_file(file, error);
    if (!doc) return malformed(error);
    // The file's folder becomes the base for relative scene paths: "tests/a.json" gives "tests",
    // and a bare "a.json" gives the current folder.
    return run_json(*doc, file.has_parent_path() ? file.parent_path() : ".");
}

int ScenarioRunner::run_json(const Json& doc, const std::filesystem::path& base_dir) {
    // The previous run is dropped and the counters cleared before parsing, so a malformed document
    // leaves no old run or old counts behind.
    run_.reset();
    passed_ = failed_ = 0;
    Scenario s;
    std::string error;
    if (!parse_scenario(doc, s, error)) return malformed(error);
    return execute(s, base_dir);
}

// Sets the game up in a fixed order, then runs the steps. Whatever fails before the first step
// returns malformed() without a summary line.
int ScenarioRunner::execute(const Scenario& s, const std::filesystem::path& base_dir) {
    // Created before the game starts, because the ad setup below and the log checks read their
    // lines from this capture.
    log_ = std::make_unique<LogCapture>();
    RunSetup setup;
    setup.scenes_dir = options_.scenes_dir;
    setup.data_dir = options_.data_dir;
    setup.seed = s.seed;
    setup.dt_s = s.dt_s;
    setup.limit_s = options_.limit_s;
    setup.hash = options_.hash;
    std::string error;
    run_ = HeadlessRun::start(setup, error);
    if (!run_) return malformed(error);
    World& world = run_->world();

    // Settings reach the store before anything reads the progress record.
    SettingsStore& store = run_->store();
    // The JSON type picks the store type: 3 is stored as an int, 3.0 as a float. Whatever is not a
    // number must be a string, or get() throws.
    for (const auto& [key, v] : s.settings.items()) {
        if (v.is_number_integer())
            store.set_int(key, v.get<int>());
        else if (v.is_number_float())
            store.set_float(key, v.get<float>());
        else
            store.set_string(key, v.get<std::string>());
    }
    store.save();

    // A part the scenario leaves out is passed as null; with neither part given the config is not
    // touched.
    if (s.remote || s.device_model) {
        if (!run_->override_config(s.remote ? &*s.remote : nullptr,
                                   s.device_model ? &*s.device_model : nullptr, error))
            return malformed(error);
    }
    {
        // A scenario never reaches the device's real network: reachable with a 40 ms ping unless
        // it says otherwise.
        Json net{{"network", s.network.value_or("reachable")},
                 {"ping_ms", RunSetup::kSimulatedPing_ms}};
        // Replaces the default ping. The value is passed on as JSON because it may be a number or
        // a word such as "silent".
        if (s.ping_ms) net["ping_ms"] = *s.ping_ms;
        if (!world.service<Network>().configure_simulation(net, error))
            return malformed("'config.network': " + error);
    }
    if (s.ads) {
        // Remembers how many lines the log already holds, so that the message below quotes only
        // errors logged while the ad config was applied.
        const size_t before = log_->lines().size();
        if (configure_ad_sdks(world, s.ads->dump(), "scenario config") > 0) {
            std::string lines;
            const auto all = log_->lines();
            for (size_t i = before; i < all.size(); ++i)
                if (all[i].level == LogLevel::Error) lines += "\n  " + all[i].text;
            return malformed("'config.ads' has bad entries:" + lines);
        }
    }

    // Must be set before load_scene(), which resolves relative paths against it, both here and in
    // later load steps.
    base_dir_ = base_dir;
    if (const int rc = load_scene("'scene'", s.scene); rc != kPassed) return rc;

    // Failed checks do not stop this loop, as do_step() returns kPassed for them. A quit leaves
    // the loop but still prints the summary; another code returns at once without one.
    for (const Step& step : s.steps) {
        const int rc = do_step(step);
        if (rc == kQuit) {
            err_ << "mechashift run: the game asked to quit during " << step_label(step)
                 << "; the remaining steps were not run\n";
            break;
        }
        if (rc != kPassed) return rc;
    }
    if (options_.hash) {
        // The hash is padded to 16 hex digits, so 0x2a prints as 000000000000002a; 32 bytes leave
        // room for the terminator.
        char hex[32];
        std::snprintf(hex, sizeof hex, "%016llx",
                      static_cast<unsigned long long>(run_->run_hash()));
        out_ << "run hash: " << hex << "\n";
    }
    out_ << passed_ << " passed, " << failed_ << " failed\n";
    out_.flush();
    // A run cut short by a quit still passes if no check had failed by then.
    return failed_ > 0 ? kFailed : kPassed;
}

// Loads a scene and maps the outcome to an exit code. The text in where opens the error message:
// "'scene'" for the first scene, the step label for a load step.
int ScenarioRunner::load_scene(const std::string& where, const std::string& scene) {
    std::string arg = scene, error;
    // A relative scene path is read from the scenario's folder.
    std::error_code ec;
    // A scene known to the build wins over a file of the same name in the scenario's folder. If
    // neither is found, the text goes to load() unchanged and its error is reported. The
    // error_code overload keeps exists() from throwing.
    if (run_->world().service<SceneManager>().build_index_of(scene) < 0 &&
        std::filesystem::path(scene).is_relative() &&
        std::filesystem::exists(base_dir_ / scene, ec))
        arg = (base_dir_ / scene).string();
    switch (run_->load(arg, error)) {
        case HeadlessRun::LoadOutcome::Loaded:
            return kPassed;
        case HeadlessRun::LoadOutcome::NotShipped:
            return malformed(where + ": not available yet: " + error);
        default:
            return malformed(where + ": " + error);
    }
}

// Steps the game frame by frame and gives up the remaining frames on a quit or at the time limit.
// A count of zero passes without stepping.
int ScenarioRunner::advance(const Step& step, int64_t frames) {
    for (int64_t i = 0; i < frames; ++i) {
        switch (run_->step()) {
            case HeadlessRun::Stop::None:
                break;
            case HeadlessRun::Stop::Quit:
                return kQuit;
            case HeadlessRun::Stop::TimeLimit:
                err_ << "mechashift run: " << step_label(step) << ": the run has not ended after "
                     << options_.limit_s << " s of simulated time; stopped\n";
                return kUnfinished;
        }
    }
    return kPassed;
}

// The one place where checks are counted, so each printed line matches one count in the summary.
// It never stops the run; that is up to the caller.
void ScenarioRunner::report(const Step& step, bool ok, const std::string& check,
                            const Json& expected, const Json& actual) {
    (ok ? passed_ : failed_)++;
    // The ordered type keeps the keys in the order written here; the plain Json type would sort
    // them and put "actual" first.
    nlohmann::ordered_json line;
    line["step"] = step.number;
    line["ok"] = ok;
    line["check"] = check;
    line["expected"] = expected;
    line["actual"] = actual;
    out_ << line.dump() << "\n";
}

// Finds which kind of step the body holds and carries it out. Only "frames" and "seconds" call
// advance(); an action that takes effect prints no line and adds nothing to the counts.
int ScenarioRunner::do_step(const Step& step) {
    World& world = run_->world();
    std::string error;
    const std::string label = step_label(step);
    auto fail = [&](const std::string& why) { return malformed(label + ": " + why); };

    if (const auto* f = std::get_if<steps::Frames>(&step.body)) return advance(step, f->count);
    if (const auto* sec = std::get_if<steps::Seconds>(&step.body)) {
        // Part frames round up: 0.03 s at a dt of 0.02 gives 2 frames. The small deduction absorbs
        // rounding: 0.1 s at 0.02 divides to about 5.0000001, which would otherwise become 6
        // frames instead of 5.
        const double n = std::ceil(sec->seconds / static_cast<double>(run_->setup().dt_s) - 1e-6);
        // {"seconds": 1e300} must not overflow the frame count; the time limit stops the run.
        constexpr double kMostFrames = 1e15;
        // Zero seconds comes out of ceil() as a zero that is not above 0, so no frame is run.
        return advance(step, n > 0 ? static_cast<int64_t>(std::min(n, kMostFrames)) : 0);
    }
    // The object a step acts on.
    SceneObject o;
    auto find = [&](const ObjectRef& ref, const std::string& check) {
        return find_object(step, ref, check, o);
    };

    if (const auto* c = std::get_if<steps::Call>(&step.body)) {
        // kSkipped means that find_object() has already printed and counted the failure, so it
        // becomes kPassed here and the run goes on. The other steps that act on an object do the
        // same.
        if (const int rc =
                find(c->object, "call " + c->object.label() + " " + c->component + "." + c->op);
            rc != kPassed)
            return rc == kSkipped ? kPassed : rc;
        if (!call_operation(world, o, c->object.label(), c->component, c->op,
                            c->arg ? &*c->arg : nullptr, error))
            return fail(error);
        return kPassed;
    }
    if (const auto* c = std::get_if<steps::CallStatic>(&step.body)) {
        if (!call_static_operation(world, c->ref, c->arg ? &*c->arg : nullptr, error))
            return fail(error);
        return kPassed;
    }
    if (const auto* p = std::get_if<steps::Press>(&step.body)) {
        const std::string where = p->object.label();
        if (const int rc = find(p->object, "press " + where); rc != kPassed)
            return rc == kSkipped ? kPassed : rc;
        Button* b = o.get_component<Button>();
        // An object without a Button is a mistake in the scenario and ends the run, while a button
        // that cannot be pressed at the moment is a failed check.
        if (!b) return fail("'" + where + "' has no Button");
        const std::string problem = pressable_problem(*b);
        if (!problem.empty()) {
            report(step, false, "press " + where, "a shown, enabled, interactable button", problem);
            return kPassed;
        }
        b->press();
        return kPassed;
    }
    if (const auto* a = std::get_if<steps::Activate>(&step.body)) {
        if (const int rc = find(a->object, "activate " + a->object.label()); rc != kPassed)
            return rc == kSkipped ? kPassed : rc;
        // As the game shows or hides it: the subtree's hooks run before the step ends.
        o.set_active(a->value);
        return kPassed;
    }
    if (const auto* c = std::get_if<steps::Control>(&step.body)) {
        Input& in = world.service<Input>();
        using Do = steps::Control::Do;
        // Press is a tap; Hold and Release share one call, passing true and false.
        if (c->is_key) {
            if (c->what == Do::Press)
                in.tap_key(c->name);
            else
                in.set_key(c->name, c->what == Do::Hold);
        } else {
            if (c->what == Do::Press)
                in.tap_button(c->name);
            else
                in.set_button(c->name, c->what == Do::Hold);
        }
        return kPassed;
    }
    if (const auto* a = std::get_if<steps::Axes>(&step.body)) {
        Input& in = world.service<Input>();
        for (const auto& [name, value] : a->values) in.set_axis(name, value);
        return kPassed;
    }
    // Networks A and B are matched by letter and every other letter goes to C. An event that is
    // taken prints nothing; one that is refused counts as a failed check.
    if (const auto* a = std::get_if<steps::AdEvent>(&step.body)) {
        const std::string check = std::string("ad ") + a->network + " " + a->event;
        bool taken = false;
        std::string wanted;
        if (a->network == 'A') {
            taken = world.service<AdSdkA>().inject_event(a->event);
            wanted = "an advert of that kind at ad network A";
        } else if (a->network == 'B') {
            taken = world.service<AdSdkB>().inject_event(a->event);
            wanted = "ad network B taking the event";
        } else {
            taken = world.service<AdSdkC>().inject_event(a->event);
            wanted = "a video of ad network C showing";
        }
        if (!taken) report(step, false, check, wanted, "none");
        return kPassed;
    }
    if (const auto* l = std::get_if<steps::Load>(&step.body)) return load_scene(label, l->scene);
    if (const auto* s = std::get_if<steps::Set>(&step.body)) {
        // A static is written by name and needs no object, so this path returns before the object
        // lookup.
        if (s->is_static)
            return write_static(world, s->ref, s->value, error) ? kPassed : fail(error);
        const std::string where = s->object.label();
        if (const int rc = find(s->object, "set " + where + " " + s->component + "." + s->name);
            rc != kPassed)
            return rc == kSkipped ? kPassed : rc;
        return write_field(world, o, where, s->component, s->name, s->value, error) ? kPassed
                                                                                    : fail(error);
    }
    if (const auto* x = std::get_if<steps::Expect>(&step.body)) return expect(step, *x);
    // Each alternative of StepBody has a branch above. A new one added without a branch ends up
    // here and stops the run.
    return fail("this step cannot be run");
}

// Resolves the object a step or check needs. kPassed means out is set; kSkipped means the failure
// is already reported and the caller must not report it again; a bad reference ends the run.
int ScenarioRunner::find_object(const Step& step, const ObjectRef& ref, const std::string& check,
                                SceneObject& out) {
    std::string error;
    switch (resolve_object(run_->world(), ref, out, error)) {
        case Resolved::Found:
            return kPassed;
        case Resolved::Empty:
            // The game holds no object there now: the step cannot take effect, as a press of a
            // hidden button cannot.
            report(step, false, check, "an object in " + error, nullptr);
            return kSkipped;
        case Resolved::Bad:
            break;
    }
    return malformed(step_label(step) + ": " + error);
}

// Judges one expectation. A mismatch becomes a failed line and returns kPassed; something that
// cannot be read or compared ends the run through malformed().
int ScenarioRunner::expect(const Step& step, const steps::Expect& x) {
    using Subject = steps::Expect::Subject;
    World& world = run_->world();
    const std::string label = step_label(step);
    std::string error;
    // Has to come before the Sound case below reads run_->clips().
    run_->collect_sounds();

    // Shared ending for subjects that yield a value. A wrong kind leaves before report(), so it
    // prints no JSON line and changes no count.
    auto judged = [&](const std::string& check, const Reading& r) {
        const Verdict v = compare(x.cmp, r);
        if (!v.wrong_kind.empty())
            return malformed(label + ": wrong kind: " + check + " " + v.wrong_kind);
        // Rewritten for the report only, after the comparison is done: near 2 with tol 0.1 is
        // shown as {"near":2,"tol":0.1}.
        Json expected = x.cmp.expected;
        if (x.cmp.kind == Comparison::Kind::Near)
            expected = {{"near", x.cmp.expected}, {"tol", x.cmp.tol}};
        if (x.cmp.kind == Comparison::Kind::Contains) expected = {{"contains", x.cmp.expected}};
        report(step, v.ok, check, expected, reading_to_json(r));
        // The cast makes this return the same type as malformed(), which a lambda with a deduced
        // return type requires.
        return int(kPassed);
    };
    // Passes when being found agrees with cmp.want, so a "never" check passes on an empty list.
    // The text matches whole entries unless cmp.substring is set.
    auto seen = [&](const std::string& check, const std::vector<std::string>& items) {
        bool found = false;
        for (const std::string& item : items)
            if (x.cmp.substring ? item.find(x.ref) != std::string::npos : item == x.ref)
                found = true;
        const Json expected = x.cmp.want ? Json(x.ref) : Json{{"never", x.ref}};
        report(step, found == x.cmp.want, check, expected, list_json(items));
        return int(kPassed);
    };

    switch (x.subject) {
        case Subject::Static: {
            Reading r;
            if (!read_static(x.ref, r, error)) return malformed(label + ": " + error);
            return judged("static " + x.ref, r);
        }
        case Subject::Field: {
            const std::string check =
                "field " + x.object.label() + " " + x.component + "." + x.name;
            SceneObject o;
            if (const int rc = find_object(step, x.object, check, o); rc != kPassed)
                return rc == kSkipped ? kPassed : rc;
            Reading r;
            if (!read_field(o, x.object.label(), x.component, x.name, r, error))
                return malformed(label + ": " + error);
            return judged(check, r);
        }
        case Subject::Setting: {
            Reading r;
            r.value = read_setting(run_->store(), x.ref);
            // A key with no value is a failed check, reported before judged() could call it a
            // wrong kind. Even an expected null does not match it.
            if (r.value.empty()) {
                report(step, false, "setting " + x.ref, x.cmp.expected, nullptr);
                return kPassed;
            }
            return judged("setting " + x.ref, r);
        }
        case Subject::Active: {
            const std::string check = "active " + x.object.label();
            SceneObject o;
            if (const int rc = find_object(step, x.object, check, o); rc != kPassed)
                return rc == kSkipped ? kPassed : rc;
            // Takes the parents into account: an object that is switched on below a hidden parent
            // counts as not shown.
            const bool shown = o.active_in_hierarchy();
            report(step, shown == x.cmp.expected.get<bool>(), check, x.cmp.expected, shown);
            return kPassed;
        }
        case Subject::Text: {
            const std::string check = "text " + x.object.label();
            SceneObject o;
            if (const int rc = find_object(step, x.object, check, o); rc != kPassed)
                return rc == kSkipped ? kPassed : rc;
            Text* t = o.get_component<Text>();
            if (!t) return malformed(label + ": '" + x.object.label() + "' has no Text");
            Reading r;
            r.value = Value(t->text);
            return judged(check, r);
        }
        // Looks for the text anywhere in a line, whatever cmp.substring says, and reports only the
        // first matching line. The search covers everything captured since the start of execute(),
        // not just since the last step.
        case Subject::Log: {
            std::vector<std::string> matching;
            for (const LogLine& l : log_->lines())
                if (l.text.find(x.ref) != std::string::npos) matching.push_back(l.text);
            const bool found = !matching.empty();
            const Json expected = x.cmp.want ? Json(x.ref) : Json{{"never", x.ref}};
            report(step, found == x.cmp.want, "log", expected,
                   found ? Json(matching.front()) : Json(nullptr));
            return kPassed;
        }
        case Subject::Sound:
            return seen("sound", run_->clips());
        case Subject::Url:
            return seen("url", world.service<App>().opened_urls());
        case Subject::File: {
            std::string why;
            // The name is checked before the read, so a bad name ends the run instead of looking
            // like a file that is not there.
            if (!Files::is_valid_name(x.ref, &why))
                return malformed(label + ": file '" + x.ref + "' is not a name in the data folder: " + why);
            const std::optional<std::string> content = world.service<Files>().read_text(x.ref);
            const std::string check = "file " + x.ref;
            // A boolean asks only whether the file can be read; with false, a missing file passes.
            // Other expectations are compared with the content as text, and then a missing file
            // fails.
            if (x.cmp.expected.is_boolean()) {
                const bool there = content.has_value();
                report(step, there == x.cmp.expected.get<bool>(), check, x.cmp.expected, there);
                return kPassed;
            }
            if (!content) {
                report(step, false, check, x.cmp.expected, nullptr);
                return kPassed;
            }
            Reading r;
            r.value = Value(*content);
            return judged(check, r);
        }
        case Subject::Scene: {
            const std::string& name = world.service<SceneManager>().current_name();
            report(step, name == x.ref, "scene", x.ref, name);
            return kPassed;
        }
    }
    // Every Subject returns from its own case, so only a value without a case gets here.
    return malformed(label + ": this expectation cannot be checked");
}

}  // namespace app
