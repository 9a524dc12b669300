// The engine's standard benchmark workloads: one program, one workload per flag, every figure
// the median of several runs (each on a fresh world), printed as one JSON line per
// (workload, size) with the raw values of every run beside the median. All of it runs on one
// thread as fast as the machine allows (no sleeping, nothing drawn), physics at 50 Hz with one
// physics step per frame.
//
//   workloads                                  every workload at its standard sizes
//   workloads --workload=a|b|c|d[,..]          some of them
//   workloads --workload=b --n=32 --layers=1   one size (see bench/README.md for each flag)
//   workloads --quick                          smoke run: smallest size, a few frames, one run
//   workloads --json                           JSON lines only (no summary table on stderr)
//
// a  behaviours       N objects with one behaviour each (adds the frame delta to a float)
// b  falling spheres  spheres dropped on a floor: engine step against Bullet alone
// c  overlap queries  searchers running an overlap sphere every physics frame among static boxes
// d  navigation       navmesh build, path queries, crowd agents
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "workloads.h"

using namespace workloads;

namespace {

void usage(std::FILE* to) {
    std::fputs(
        "usage: workloads [--workload=a|b|c|d[,...]] [--n=N[,N...]] [--layers=L] "
        "[--max-results=K]\n"
        "                 [--frames=F] [--runs=R] [--quick] [--json]\n"
        "  --workload     a behaviours, b falling spheres, c overlap queries, d navigation "
        "(default: all)\n"
        "  --n            a: objects; b: grid side; c: searchers; d: paths per frame and agents\n"
        "  --layers       b only: layers of spheres (default: 10 at sides 10 and 32, and 1 at "
        "sides 32 and 100)\n"
        "  --max-results  c only: results kept per query (default: 32 and 1)\n"
        "  --frames       measured frames (b: steps) instead of the standard count (profiling)\n"
        "  --runs         runs per case, the median is reported (default 3)\n"
        "  --quick        smallest size, a few frames, one run (smoke test)\n"
        "  --json         JSON lines only on stdout, no summary table on stderr\n",
        to);
}

bool parse_int_list(std::string_view text, std::vector<int>& out) {
    out.clear();
    std::string item;
    std::stringstream in{std::string(text)};
    while (std::getline(in, item, ',')) {
        char* end = nullptr;
        const long v = std::strtol(item.c_str(), &end, 10);
        if (item.empty() || *end != '\0' || v < 0 || v > 10'000'000) return false;
        out.push_back(static_cast<int>(v));
    }
    return !out.empty();
}

bool parse_int(std::string_view text, int min, int max, int& out) {
    std::vector<int> v;
    if (!parse_int_list(text, v) || v.size() != 1 || v[0] < min || v[0] > max) return false;
    out = v[0];
    return true;
}

std::string number(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

/// {"workload":"b","case":"falling_spheres","side":32,...,"runs":3,"median":{..},"raw":{..}}
std::string json_line(const Case& c, const std::vector<Figures>& runs, const Figures& median) {
    std::string s = "{\"workload\":\"";
    s += c.workload;
    s += "\",\"case\":\"";
    s += c.name;
    s += '"';
    auto key = [&s](const std::string& k) {
        s += '"';
        s += k;
        s += "\":";
    };
    for (const auto& [k, v] : c.size) {
        s += ',';
        key(k);
        s += number(v);
    }
    s += ",\"runs\":";
    s += std::to_string(runs.size());
    s += ",\"median\":{";
    for (size_t i = 0; i < median.values.size(); ++i) {
        if (i) s += ',';
        key(median.values[i].first);
        s += number(median.values[i].second);
    }
    s += "},\"raw\":{";
    for (size_t i = 0; i < median.values.size(); ++i) {
        if (i) s += ',';
        key(median.values[i].first);
        s += '[';
        for (size_t r = 0; r < runs.size(); ++r) {
            if (r) s += ',';
            s += number(runs[r].get(median.values[i].first));
        }
        s += ']';
    }
    s += '}';
    if (!c.goals.empty()) {
        s += ",\"goals\":[";
        for (size_t i = 0; i < c.goals.size(); ++i) {
            const Goal& g = c.goals[i];
            const double v = median.get(g.figure);
            if (i) s += ',';
            s += "{\"figure\":\"";
            s += g.figure;
            s += "\",\"max\":";
            s += number(g.limit);
            s += ",\"value\":";
            s += number(v);
            s += ",\"met\":";
            s += v <= g.limit ? "true" : "false";
            s += '}';
        }
        s += ']';
    }
    s += '}';
    return s;
}

std::string label(const Case& c) {
    std::string s = c.workload + " " + c.name;
    for (const auto& [k, v] : c.size) s += " " + k + "=" + number(v);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::string which = "abcd";
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        auto value = [&](std::string_view flag) -> std::string_view {
            return a.substr(flag.size());
        };
        bool ok = true;
        if (a == "--help" || a == "-h") {
            usage(stdout);
            return 0;
        } else if (a.starts_with("--workload=")) {
            which.clear();
            for (char ch : value("--workload="))
                if (ch == 'a' || ch == 'b' || ch == 'c' || ch == 'd')
                    which += ch;
                else if (ch != ',')
                    ok = false;
            ok = ok && !which.empty();
        } else if (a.starts_with("--n=")) {
            ok = parse_int_list(value("--n="), o.sizes);
        } else if (a.starts_with("--layers=")) {
            ok = parse_int(value("--layers="), 1, 100, o.layers);
        } else if (a.starts_with("--max-results=")) {
            ok = parse_int(value("--max-results="), 1, 1'000'000, o.max_results);
        } else if (a.starts_with("--frames=")) {
            ok = parse_int(value("--frames="), 1, 10'000'000, o.frames);
        } else if (a.starts_with("--runs=")) {
            ok = parse_int(value("--runs="), 1, 101, o.runs);
        } else if (a == "--quick") {
            o.quick = true;
        } else if (a == "--json") {
            o.json_only = true;
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "workloads: bad argument '%s'\n", argv[i]);
            usage(stderr);
            return 2;
        }
    }
    if (o.quick) o.runs = 1;
    // Engine diagnostics would land in the timings; the workloads build nothing that should log.
    platform::Log::set_stderr(false);

    std::vector<Case> cases;
    if (which.find('a') != std::string::npos) add_behaviour_cases(o, cases);
    if (which.find('b') != std::string::npos) add_falling_cases(o, cases);
    if (which.find('c') != std::string::npos) add_overlap_cases(o, cases);
    if (which.find('d') != std::string::npos) add_navigation_cases(o, cases);

    std::vector<std::pair<std::string, Figures>> summary;
    int failed_checks = 0;
    for (const Case& c : cases) {
        if (!o.json_only) std::fprintf(stderr, "running %s ...\n", label(c).c_str());
        std::vector<Figures> runs;
        for (int r = 0; r < o.runs; ++r) runs.push_back(c.run());
        Figures median;
        for (const auto& [name, v] : runs.front().values) {
            std::vector<double> all;
            for (const Figures& f : runs) all.push_back(f.get(name));
            median.add(name, median_of(all));
        }
        std::cout << json_line(c, runs, median) << std::endl;
        for (const Check& k : c.checks)
            for (const Figures& f : runs) {
                const double v = f.get(k.figure);
                if (v >= k.min && v <= k.max) continue;
                std::fprintf(stderr, "workloads: check failed in %s: %s = %g, expected %g .. %g\n",
                             label(c).c_str(), k.figure.c_str(), v, k.min, k.max);
                ++failed_checks;
            }
        summary.emplace_back(label(c), median);
    }

    if (!o.json_only) {
        std::fprintf(stderr,
                     "\nmedian of %d run(s); %u hardware threads, workloads single-threaded\n",
                     o.runs, std::thread::hardware_concurrency());
        for (const auto& [name, f] : summary) {
            std::fprintf(stderr, "%s\n", name.c_str());
            for (const auto& [k, v] : f.values)
                std::fprintf(stderr, "    %-28s %12.4g\n", k.c_str(), v);
        }
    }
    return failed_checks ? 1 : 0;
}
