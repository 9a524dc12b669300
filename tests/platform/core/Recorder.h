/*
 * Turns hook calls and named operations into "label:what" lines in a single list, so the order
 * across several objects can be compared as one sequence. Fixed updates are only counted, and
 * updates and late updates are journalled only when log_updates is set, which keeps long runs out
 * of the list.
 */
#pragma once
// A behaviour that writes every hook it receives into a shared journal.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace core_test {

// An inline function has one static across the program, so all source files that include this
// header share the list.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

class Recorder : public platform::Behaviour {
public:
    std::string label = "R";
    int fixed_updates = 0;
    int updates = 0;

    void on_create() override { note("create"); }
    void on_enable() override { note("enable"); }
    void on_disable() override { note("disable"); }
    void on_start() override { note("start"); }
    void on_update() override {
        ++updates;
        if (log_updates) note("update");
    }
    void on_fixed_update() override { ++fixed_updates; }
    void on_late_update() override {
        if (log_updates) note("late");
    }
    void on_destroy() override { note("destroy"); }

    void Ping() { note("Ping"); }
    void Tell(std::string what) { note("Tell " + what); }
    void Count(int n) { note("Count " + std::to_string(n)); }

    bool log_updates = false;

    void note(const std::string& what) { journal().push_back(label + ":" + what); }

    static void describe(platform::Type<Recorder>& t) {
        t.field("label", &Recorder::label)
            .op("Ping", &Recorder::Ping)
            .op("Tell", &Recorder::Tell)
            .op("Count", &Recorder::Count);
    }
};

}  // namespace core_test
