#include "platform/store/SettingsStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <system_error>
#include <type_traits>

#include "platform/core/Log.h"

namespace platform {

namespace {

// The kind column holds the variant index; these numbers are on disk, never renumber them.
constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
constexpr int kKindString = 2;

// Long enough to ride out a checkpoint by another connection, short enough that a save
// against a file held by someone else fails fast instead of stalling a frame.
constexpr int kBusyTimeout_ms = 200;

constexpr const char* kCreateSql =
    "CREATE TABLE IF NOT EXISTS settings("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelectSql = "SELECT key, kind, value FROM settings";
constexpr const char* kUpsertSql =
    "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDeleteSql = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kClearSql = "DELETE FROM settings";

bool is_damage_code(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string errmsg(sqlite3* db, int rc) {
    return db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(rc));
}

// Steps a statement to its end and resets it, so a kept statement never holds a read open.
int step_once(sqlite3_stmt* stmt) {
    int rc;
    do {
        rc = sqlite3_step(stmt);
    } while (rc == SQLITE_ROW);
    sqlite3_reset(stmt);
    return rc;
}

// Runs one statement; first_value receives the first column of the first row, if any.
int run(sqlite3* db, const char* sql, std::string* first_value = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (first && first_value) {
            const auto* text = sqlite3_column_text(stmt, 0);
            *first_value = text ? reinterpret_cast<const char*>(text) : "";
        }
        first = false;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string utc_stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

std::filesystem::path with_suffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    result += std::string(suffix);
    return result;
}

bool same_value(const std::variant<int, float, std::string>& stored, int value) {
    const int* v = std::get_if<int>(&stored);
    return v && *v == value;
}
bool same_value(const std::variant<int, float, std::string>& stored, float value) {
    // Bits, not ==: NaN must count as unchanged, and -0 as a change from +0.
    const float* v = std::get_if<float>(&stored);
    return v && std::bit_cast<std::uint32_t>(*v) == std::bit_cast<std::uint32_t>(value);
}
bool same_value(const std::variant<int, float, std::string>& stored, std::string_view value) {
    const std::string* v = std::get_if<std::string>(&stored);
    return v && *v == value;
}

// The store saves (and may log) when it is destroyed at exit, so the log's statics must
// outlive it: the constructor touches them first, which orders their destruction after ours.
struct CurrentSlot {
    CurrentSlot() { Log::remove_sink(0); }  // no sink has id 0: this only touches the log
    std::unique_ptr<SettingsStore> store;
};

std::unique_ptr<SettingsStore>& current_slot() {
    static CurrentSlot slot;
    return slot.store;
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path db_file) : file_(std::move(db_file)) {
    const std::string file = file_.string();
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    if (ec) {
        log_error("settings: cannot create the folder ", file_.parent_path().string(), " for ",
                  file, ": ", ec.message(), "; settings live in memory only and are lost at quit");
        return;
    }

    std::optional<OpenFailure> failure = open_and_load();
    if (!failure) return;
    close_database();
    values_.clear();
    if (!failure->damaged) {
        log_error("settings: cannot open ", file, ": ", failure->reason,
                  "; settings live in memory only and are lost at quit");
        return;
    }

    std::filesystem::path aside;
    std::string move_reason;
    if (!move_aside(aside, move_reason)) {
        log_error("settings: ", file, " is damaged (", failure->reason, ") and cannot be moved to ",
                  aside.string(), ": ", move_reason,
                  "; settings live in memory only and are lost at quit");
        return;
    }
    if (std::optional<OpenFailure> again = open_and_load()) {
        close_database();
        values_.clear();
        log_error("settings: ", file, " was damaged (", failure->reason, ") and moved aside to ",
                  aside.string(), ", but a fresh file cannot be created: ", again->reason,
                  "; settings live in memory only and are lost at quit");
        return;
    }
    log_error("settings: ", file, " was damaged (", failure->reason, "); moved it aside to ",
              aside.string(), " and started with empty settings");
}

SettingsStore::~SettingsStore() {
    if (has_pending()) save();
    close_database();
}

std::optional<SettingsStore::OpenFailure> SettingsStore::open_and_load() {
    // A fresh connection and an empty copy each attempt: the second attempt follows a move.
    values_.clear();
    int rc =
        sqlite3_open_v2(file_.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return OpenFailure{is_damage_code(rc), errmsg(db_, rc)};
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeout_ms);
    // By default the last connection to close checkpoints and deletes the WAL, which would
    // destroy the WAL of a file we are about to move aside. Allowed again once the file is good.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Everything up to the load only reads, so a file found damaged is moved aside exactly as
    // it was. The first read happens here: a file that is no database fails now.
    std::string check;
    rc = run(db_, "PRAGMA quick_check", &check);
    if (rc != SQLITE_OK) return OpenFailure{is_damage_code(rc), errmsg(db_, rc)};
    if (check != "ok") return OpenFailure{true, cat("integrity check: ", check)};

    std::string existing_type;
    rc = run(db_, "SELECT type FROM sqlite_schema WHERE name = 'settings'", &existing_type);
    if (rc != SQLITE_OK) return layout_failure(rc);
    if (!existing_type.empty()) {
        if (existing_type != "table") {
            return OpenFailure{true, cat("settings table: 'settings' is a ", existing_type)};
        }
        if (std::optional<OpenFailure> failure = load()) return failure;
        // Also proves the key is unique: the upsert does not compile otherwise.
        sqlite3_stmt* probe = nullptr;
        rc = sqlite3_prepare_v2(db_, kUpsertSql, -1, &probe, nullptr);
        sqlite3_finalize(probe);
        if (rc != SQLITE_OK) return layout_failure(rc);
    }

    std::string mode;
    rc = run(db_, "PRAGMA journal_mode=WAL", &mode);
    if (rc != SQLITE_OK) return OpenFailure{is_damage_code(rc), errmsg(db_, rc)};
    if (mode != "wal") {
        // Still durable across a killed process with a rollback journal, only slower.
        log_warning("settings: ", file_.string(), " cannot use WAL (journal mode is '", mode,
                    "'); saves will be slower");
    }
    // WAL + NORMAL: a commit survives a killed process (not a power loss) without an fsync.
    rc = run(db_, "PRAGMA synchronous=NORMAL");
    if (rc != SQLITE_OK) return OpenFailure{is_damage_code(rc), errmsg(db_, rc)};
    if (existing_type.empty()) {
        rc = run(db_, kCreateSql);
        if (rc != SQLITE_OK) return layout_failure(rc);
    }

    struct Prepared {
        sqlite3_stmt** stmt;
        const char* sql;
    };
    const Prepared prepared[] = {
        {&begin_, "BEGIN IMMEDIATE"}, {&commit_, "COMMIT"},   {&rollback_, "ROLLBACK"},
        {&upsert_, kUpsertSql},       {&delete_, kDeleteSql}, {&clear_, kClearSql},
    };
    for (const Prepared& p : prepared) {
        rc = sqlite3_prepare_v3(db_, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.stmt, nullptr);
        if (rc != SQLITE_OK) return layout_failure(rc);
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return std::nullopt;
}

SettingsStore::OpenFailure SettingsStore::layout_failure(int rc) const {
    // Our SQL is fixed and valid, so a plain SQL error means the settings table that is
    // already in the file has a layout we cannot use.
    return OpenFailure{is_damage_code(rc) || (rc & 0xff) == SQLITE_ERROR,
                       cat("settings table: ", errmsg(db_, rc))};
}

std::optional<SettingsStore::OpenFailure> SettingsStore::load() {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db_, kSelectSql, -1, &select, nullptr);
    if (rc != SQLITE_OK) return layout_failure(rc);
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* key_text = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        const auto key_size = static_cast<std::size_t>(sqlite3_column_bytes(select, 0));
        const std::string_view key(key_text ? key_text : "", key_text ? key_size : 0);
        const sqlite3_int64 kind = sqlite3_column_int64(select, 1);
        const int type = sqlite3_column_type(select, 2);
        std::optional<Value> value;
        if (kind == kKindInt && type == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(select, 2);
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                value = static_cast<int>(v);
            }
        } else if (kind == kKindFloat && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            // A finite double beyond a float's range is no float we wrote; infinities are.
            const double d = sqlite3_column_double(select, 2);
            if (!std::isfinite(d) || std::fabs(d) <= std::numeric_limits<float>::max()) {
                value = static_cast<float>(d);
            }
        } else if (kind == kKindFloat && type == SQLITE_NULL) {
            // SQLite stores a NaN as NULL.
            value = std::numeric_limits<float>::quiet_NaN();
        } else if (kind == kKindString && type == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
            const auto size = static_cast<std::size_t>(sqlite3_column_bytes(select, 2));
            value = std::string(text ? text : "", text ? size : 0);
        }
        if (value) {
            values_.insert_or_assign(std::string(key), std::move(*value));
        } else {
            // One bad row is bad data, not a damaged file: the other keys stay readable.
            log_warning("settings: ", file_.string(), ": key '", key,
                        "' holds an unreadable value (kind ", kind,
                        "); it reads as the default until it is set again");
        }
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) {
        return OpenFailure{is_damage_code(rc),
                           cat("reading the settings table: ", errmsg(db_, rc))};
    }
    return std::nullopt;
}

void SettingsStore::close_database() {
    for (sqlite3_stmt** stmt : {&begin_, &commit_, &rollback_, &upsert_, &delete_, &clear_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    // The last connection to close checkpoints the WAL into the file and removes it.
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SettingsStore::move_aside(std::filesystem::path& aside, std::string& reason) const {
    const std::filesystem::path base = with_suffix(file_, cat(".damaged-", utc_stamp()));
    std::error_code ec;
    aside = base;
    for (int n = 2; std::filesystem::exists(aside, ec) || ec; ++n) {
        if (ec || n > 1000) {
            reason = ec ? ec.message() : "no free name";
            return false;
        }
        aside = with_suffix(base, cat("-", n));
    }
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        reason = ec.message();
        return false;
    }
    // A WAL left next to a fresh file could be replayed into it; it belongs with the damage.
    for (const char* companion : {"-wal", "-shm"}) {
        const std::filesystem::path from = with_suffix(file_, companion);
        if (!std::filesystem::exists(from, ec)) continue;
        std::filesystem::rename(from, with_suffix(aside, companion), ec);
        if (ec) {
            reason = cat("moving ", from.string(), ": ", ec.message());
            return false;
        }
    }
    return true;
}

int SettingsStore::get_int(std::string_view key, int default_value) const {
    auto it = values_.find(key);
    if (it == values_.end()) return default_value;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : default_value;
}

float SettingsStore::get_float(std::string_view key, float default_value) const {
    auto it = values_.find(key);
    if (it == values_.end()) return default_value;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : default_value;
}

std::string SettingsStore::get_string(std::string_view key, std::string_view default_value) const {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    }
    return std::string(default_value);
}

bool SettingsStore::has_key(std::string_view key) const {
    return values_.find(key) != values_.end();
}

template <typename T>
void SettingsStore::set_value(std::string_view key, const T& value) {
    // Strings arrive as views and are copied only when they really change.
    auto make = [&] {
        if constexpr (std::is_same_v<T, std::string_view>) {
            return Value(std::string(value));
        } else {
            return Value(value);
        }
    };
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Callers rewrite whole records on every change; unchanged keys must stay free.
        if (same_value(it->second, value)) return;
        it->second = make();
    } else {
        values_.emplace(std::string(key), make());
    }
    if (pending_.find(key) == pending_.end()) pending_.emplace(key);
}

void SettingsStore::set_int(std::string_view key, int value) {
    set_value(key, value);
}

void SettingsStore::set_float(std::string_view key, float value) {
    set_value(key, value);
}

void SettingsStore::set_string(std::string_view key, std::string_view value) {
    set_value(key, value);
}

void SettingsStore::delete_key(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    // Stays in pending_ with no value: the save deletes the row.
    if (pending_.find(key) == pending_.end()) pending_.emplace(key);
}

void SettingsStore::delete_all() {
    values_.clear();
    pending_.clear();
    clear_pending_ = true;
}

bool SettingsStore::fail_save(const char* step) {
    const std::string message = sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_)) step_once(rollback_);
    log_error("settings: cannot save ", file_.string(), " (", step, "): ", message,
              "; the changes stay in memory and the next save tries again");
    return false;
}

bool SettingsStore::save() {
    static_assert(std::is_same_v<std::variant_alternative_t<kKindInt, Value>, int> &&
                  std::is_same_v<std::variant_alternative_t<kKindFloat, Value>, float> &&
                  std::is_same_v<std::variant_alternative_t<kKindString, Value>, std::string>);
    if (!has_pending()) return true;
    // Memory only: the open already logged why; the changes stay pending.
    if (!db_) return false;

    if (step_once(begin_) != SQLITE_DONE) return fail_save("begin");
    if (clear_pending_ && step_once(clear_) != SQLITE_DONE) return fail_save("delete all");
    for (const std::string& key : pending_) {
        auto it = values_.find(key);
        sqlite3_stmt* stmt = it == values_.end() ? delete_ : upsert_;
        // Bound without copies: key and value outlive the step.
        sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (it != values_.end()) {
            const Value& value = it->second;
            sqlite3_bind_int(stmt, 2, static_cast<int>(value.index()));
            if (const int* i = std::get_if<int>(&value)) {
                sqlite3_bind_int(stmt, 3, *i);
            } else if (const float* f = std::get_if<float>(&value)) {
                sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
            } else {
                const std::string& s = std::get<std::string>(value);
                sqlite3_bind_text64(stmt, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
            }
        }
        const int rc = step_once(stmt);
        sqlite3_clear_bindings(stmt);
        if (rc != SQLITE_DONE) return fail_save(stmt == upsert_ ? "write" : "delete");
    }
    if (step_once(commit_) != SQLITE_DONE) return fail_save("commit");

    pending_.clear();
    clear_pending_ = false;
    return true;
}

std::filesystem::path SettingsStore::default_data_dir() {
    // Relative values are invalid per the XDG base directory rules and are ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / "mechashift";
    }
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* pw = getpwuid(getuid());
        home = pw && pw->pw_dir && *pw->pw_dir ? pw->pw_dir : nullptr;
    }
    if (!home) {
        log_warning(
            "settings: neither XDG_DATA_HOME nor HOME is set; keeping data in ./mechashift");
        return std::filesystem::path("mechashift");
    }
    return std::filesystem::path(home) / ".local" / "share" / "mechashift";
}

SettingsStore& SettingsStore::current() {
    std::unique_ptr<SettingsStore>& slot = current_slot();
    if (!slot) slot = std::make_unique<SettingsStore>(default_data_dir() / file_name);
    return *slot;
}

void SettingsStore::install(std::unique_ptr<SettingsStore> store) {
    current_slot() = std::move(store);
}

void SettingsStore::uninstall() {
    current_slot().reset();
}

}  // namespace platform
