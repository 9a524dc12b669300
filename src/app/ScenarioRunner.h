#pragma once
// Runs a scenario on a headless run: applies its settings and config, loads its scene, then
// does its steps in order. Prints one JSON line per check on `out`
//   {"step":7,"ok":false,"check":"static MyGameManager.PlayerHealth","expected":1000,"actual":1}
// and last "N passed, M failed". Problems with the scenario itself go to `err`.
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/HeadlessRun.h"
#include "app/Scenario.h"

namespace platform {
class LogCapture;
}

namespace app {

class ScenarioRunner {
public:
    /// Exit codes of `mechashift run`.
    enum Exit { kPassed = 0, kFailed = 1, kMalformed = 2, kUnfinished = 3 };

    struct Options {
        std::filesystem::path scenes_dir;
        std::optional<std::filesystem::path> data_dir;  // none: a fresh temporary folder
        double limit_s = RunSetup::kDefaultLimit_s;
        bool hash = false;  // print the run's digest before the summary
    };

    ScenarioRunner(Options options, std::ostream& out, std::ostream& err);
    ~ScenarioRunner();

    /// Reads and runs a scenario file; relative scene paths are taken from its folder.
    int run_file(const std::filesystem::path& file);
    /// Runs a scenario document; `base_dir` is where relative scene paths start.
    int run_json(const Json& doc, const std::filesystem::path& base_dir);

    int passed() const { return passed_; }
    int failed() const { return failed_; }
    /// The run of the last scenario, kept until the next one (tests look at its world).
    HeadlessRun* last_run() { return run_.get(); }

private:
    int malformed(const std::string& message);
    int execute(const Scenario& s, const std::filesystem::path& base_dir);
    /// Runs one step; kMalformed (with the message printed) when it cannot be done.
    int do_step(const Step& step);
    int advance(const Step& step, int64_t frames);
    int load_scene(const std::string& where, const std::string& scene);
    void report(const Step& step, bool ok, const std::string& check, const Json& expected,
                const Json& actual);
    int expect(const Step& step, const steps::Expect& x);
    /// The object `ref` names now: kPassed with `out` set; when a field on the way holds none,
    /// a failed line for `check` and kSkipped; a reference to what does not exist is malformed.
    int find_object(const Step& step, const ObjectRef& ref, const std::string& check,
                    platform::SceneObject& out);

    Options options_;
    std::ostream& out_;
    std::ostream& err_;
    std::unique_ptr<platform::LogCapture> log_;
    std::unique_ptr<HeadlessRun> run_;
    std::filesystem::path base_dir_;
    int passed_ = 0;
    int failed_ = 0;
};

}  // namespace app
