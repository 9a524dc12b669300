#pragma once
// The data folder of a headless run: the one given (--data-dir), or a fresh temporary folder that
// is removed with the object, so a demo or a scenario never touches the player's own save.
// A given folder is held with a DataFolderLock for the object's life: one game per folder.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/DataFolderLock.h"

namespace app {

class DataFolder {
public:
    /// Uses `given` when set (created if missing, and locked), else makes a new folder under the
    /// system's temporary directory. ok() is false (and error() says why) when neither works or
    /// another running program holds the given folder.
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
    std::unique_ptr<DataFolderLock> lock_;  // a given folder only: a temporary one is ours alone
};

}  // namespace app
