#pragma once
// A temporary folder per test, removed with it.
#include <filesystem>
#include <string>

namespace testing_support {

/// A fresh, empty temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    /// Writes text to a file under the folder (parents created) and returns its path.
    std::filesystem::path write(const std::string& relative, const std::string& text) const;

private:
    std::filesystem::path path_;
};

}  // namespace testing_support
