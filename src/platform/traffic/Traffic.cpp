/*
 * Keeps the list of enabled drivers free of duplicates and in joining order.
 */
#include "platform/traffic/Traffic.h"

#include <algorithm>

namespace platform {

void Traffic::add(TrafficDriver* d) {
    if (std::find(drivers_.begin(), drivers_.end(), d) == drivers_.end()) drivers_.push_back(d);
}

void Traffic::remove(TrafficDriver* d) { std::erase(drivers_, d); }

}  // namespace platform
