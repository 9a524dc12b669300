#pragma once
// The data folder of a headless run: the one given (--data-dir), or a fresh temporary folder that
// is removed with the object, so a demo or a scenario never touches the player's own save.
#include <filesystem>
#include <optional>
#include <string>

namespace app {

class DataFolder {
public:
    /// Uses `given` when set (created if missing), else makes a new folder under the system's
    /// temporary directory. ok() is false (and error() says why) when neither works.
    explicit DataFolder(const std::optional<std::filesystem::path>& given);
    /// Removes the folder if it was a temporary one.
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string& error() const { return error_; }
    const std::filesystem::path& path() const { return path_; }
    bool temporary() const { return temporary_; }

private:
    std::filesystem::path path_;
    std::string error_;
    bool temporary_ = false;
};

}  // namespace app
