#pragma once
// One promoted game of a cross-promotion descriptor.
#include <string>

struct AppItem {
    std::string AppTitle;
    std::string IconUrl;
    std::string Id;  // its store id (package name)

    /// Logs "Title: <title>, icon url: <url>, id: <id>".
    void Print() const;
};
