#pragma once
// One game per data folder. Two programs saving into the same settings file would overwrite
// each other's coins, so whoever uses a data folder holds an exclusive lock on a file inside
// it. The lock is the system's (flock): it goes with the process, so a killed game never blocks
// the next start, and nothing is left to clean up.
#include <filesystem>
#include <string>

namespace app {

class DataFolderLock {
public:
    static constexpr const char* kFileName = "mechashift.lock";

    /// Takes the lock of `folder` (which must exist) without waiting. held() tells whether it
    /// was taken; when not, error() is one line saying who holds it or what failed.
    explicit DataFolderLock(const std::filesystem::path& folder);
    /// Lets the lock go.
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    bool held() const { return fd_ >= 0; }
    /// True when another running program holds the folder (as opposed to a lock file that
    /// cannot be made at all).
    bool busy() const { return busy_; }
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    bool busy_ = false;
    std::string error_;
};

}  // namespace app
