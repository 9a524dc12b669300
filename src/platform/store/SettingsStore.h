#pragma once
// Persistent settings by key (ints, floats, strings) in one SQLite file.
// Reads come from memory; writes stay in memory until save(), which commits them in one
// transaction. Main thread only. Nothing here throws.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SettingsStore {
public:
    static constexpr const char* file_name = "settings.db";

    /// Opens or creates db_file (and its folders); a damaged file is moved aside and the store
    /// starts empty; if no file can be used at all, the store keeps its values in memory only.
    explicit SettingsStore(std::filesystem::path db_file);
    /// Saves pending changes, then closes the file.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// The stored int, or default_value when the key is absent or holds another kind.
    int get_int(std::string_view key, int default_value) const;
    /// The stored float, or default_value when the key is absent or holds another kind.
    float get_float(std::string_view key, float default_value) const;
    /// The stored string, or default_value when the key is absent or holds another kind.
    std::string get_string(std::string_view key, std::string_view default_value) const;
    /// True when the key holds a value of any kind.
    bool has_key(std::string_view key) const;

    /// Sets the value in memory; it reaches the file at the next save().
    void set_int(std::string_view key, int value);
    /// Sets the value in memory; it reaches the file at the next save().
    void set_float(std::string_view key, float value);
    /// Sets the value in memory; it reaches the file at the next save().
    void set_string(std::string_view key, std::string_view value);
    /// Removes the key in memory now and from the file at the next save().
    void delete_key(std::string_view key);
    /// Removes every key in memory now and from the file at the next save().
    void delete_all();

    /// Commits every pending change in one transaction; false (changes kept pending) on failure.
    bool save();
    /// True when some change has not been committed yet.
    bool has_pending() const { return clear_pending_ || !pending_.empty(); }
    /// False when no database could be opened and values live in memory only.
    bool is_persistent() const { return db_ != nullptr; }
    /// The database file this store was opened on.
    const std::filesystem::path& file() const { return file_; }

    /// $XDG_DATA_HOME/mechashift, else $HOME/.local/share/mechashift.
    static std::filesystem::path default_data_dir();
    /// The process-wide store: the installed one, else default_data_dir()/file_name opened lazily.
    static SettingsStore& current();
    /// Makes store the process-wide one (the previous one is saved and closed).
    static void install(std::unique_ptr<SettingsStore> store);
    /// Saves and drops the process-wide store; the next current() opens the default file.
    static void uninstall();

private:
    using Value = std::variant<int, float, std::string>;

    struct OpenFailure {
        bool damaged;  // the file itself is unusable (as opposed to locked, missing rights...)
        std::string reason;
    };

    std::optional<OpenFailure> open_and_load();
    std::optional<OpenFailure> load();
    /// The settings table in the file cannot be read or written with our statements.
    OpenFailure layout_failure(int rc) const;
    void close_database();
    bool move_aside(std::filesystem::path& aside, std::string& reason) const;
    bool fail_save(const char* step);
    template <typename T>
    void set_value(std::string_view key, const T& value);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;

    std::map<std::string, Value, std::less<>> values_;
    // Keys to write (present in values_) or to delete (absent) at the next save.
    std::set<std::string, std::less<>> pending_;
    // delete_all() ran since the last save: the table is emptied before the pending writes.
    bool clear_pending_ = false;
};

}  // namespace platform
