/*
 * Each operation leaves one line of text in a process-wide list, so a test can compare which bound
 * actions ran, in what order and with which argument.
 */
#pragma once
// A behaviour whose operations write into a shared journal, for binding tests.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace ui_test {

inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

struct Hit {
    int amount = 0;
};

class UiProbe : public platform::Behaviour {
public:
    void Tap() { journal().push_back("Tap"); }
    void Say(std::string what) { journal().push_back("Say " + what); }
    void Count(int n) { journal().push_back("Count " + std::to_string(n)); }
    // The struct parameter is the point: a scene that binds this operation is expected to fail to
    // load.
    void Take(Hit h) { journal().push_back("Take " + std::to_string(h.amount)); }

    static void describe(platform::Type<UiProbe>& t) {
        t.op("Tap", &UiProbe::Tap)
            .op("Say", &UiProbe::Say)
            .op("Count", &UiProbe::Count)
            .op("Take", &UiProbe::Take);
    }
};

}  // namespace ui_test
