/*
 * Settles on one folder to use: the caller's, created and locked, or a fresh one from mkdtemp. On
 * both routes path_ is assigned only after everything else worked, so a failure leaves it empty,
 * which is what ok() tests.
 */
#include "app/DataFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace app {

DataFolder::DataFolder(const std::optional<std::filesystem::path>& given) {
    std::error_code ec;
    if (given) {
        std::filesystem::create_directories(*given, ec);
        if (ec || !std::filesystem::is_directory(*given, ec)) {
            error_ = "cannot use the data folder '" + given->string() +
                     "': " + (ec ? ec.message() : std::string("not a folder"));
            return;
        }
        lock_ = std::make_unique<DataFolderLock>(*given);
        if (!lock_->held()) {
            error_ = lock_->error();
            lock_.reset();
            return;
        }
        path_ = *given;
        return;
    }
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    // mkdtemp overwrites the six X's in this buffer, so templ must be writable and holds the real
    // name afterwards.
    std::string templ = (base / "mechashift-run-XXXXXX").string();
    // mkdtemp makes the folder with a name no other run can hold at the same time.
    if (!mkdtemp(templ.data())) {
        error_ = "cannot make a temporary data folder under '" + base.string() +
                 "': " + std::strerror(errno);
        return;
    }
    path_ = templ;
    temporary_ = true;
}

DataFolder::~DataFolder() {
    // A given folder stays on disk; only its lock goes, with lock_.
    if (!temporary_) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace app
