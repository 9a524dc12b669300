// What a settings save costs against the cheapest possible SQLite commit on the same machine.
// bare: one raw WAL + synchronous=NORMAL connection, one upsert (its own commit) per iteration.
// store_21_keys: the game's whole 21-key record rewritten each iteration, one key really changed.
// store_21_keys_all_changed: the same with every key changed (the worst case).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/store/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

// Scratch directory for one benchmark call. Declare it before whatever opens files in it: locals
// are destroyed in reverse order, so in run_store the store goes first and the files are removed
// after it.
class TempDir {
public:
    // mkdtemp fills in the X characters in place, so it needs a writable string. On failure path_
    // stays empty, which bare tests before opening its database.
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "settings_bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    // The error_code overload reports a failed removal through ec instead of throwing out of the
    // destructor.
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// run_store finds the one changing key by its text, so "coins" has to stay in this list.
constexpr const char* kIntKeys[] = {
    "level",          "levelUnlock",     "levelUnlockbike", "levelUnlocktank",
    "levelUnlockjet", "levelUnlockship", "score",           "rateUs",
    "control",        "coins",           "itemselected",    "freeModeVideo",
    "gameMode",       "1stPack",         "2ndPack",         "3rdPack",
};
constexpr const char* kStringKeys[] = {
    "unlockedItems", "unlockedItems2", "unlockedItems3", "unlockedItems4", "unlockedItems5",
};
// 16 integer keys plus 5 string keys; the benchmark names carry the same total.
static_assert(std::size(kIntKeys) + std::size(kStringKeys) == 21);

void bare(benchmark::State& state) {
    TempDir dir;
    sqlite3* db = nullptr;
    // The tests short-circuit: no open without a directory, and no SQL without an open database.
    if (dir.path().empty() || sqlite3_open((dir.path() / "bare.db").c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
                     " value) WITHOUT ROWID",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot create the database");
        // A failed open can still leave a handle to release, and closing a null one does nothing.
        sqlite3_close(db);
        return;
    }
    sqlite3_stmt* upsert = nullptr;
    // Only the first iteration inserts the row; later ones take the conflict branch, so the table
    // stays at one row.
    sqlite3_prepare_v2(
        db,
        "INSERT INTO settings(key, kind, value) VALUES('coins', 0, ?1) "
        "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
        -1, &upsert, nullptr);
    int coins = 0;
    for (auto _ : state) {
        sqlite3_bind_int(upsert, 1, ++coins);
        // Outside a transaction each statement commits on its own.
        if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
        // A stepped statement must be reset before the next bind, or SQLite refuses the new value.
        sqlite3_reset(upsert);
    }
    // The statement goes first, since sqlite3_close refuses a connection that still has
    // unfinalized statements.
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}

void run_store(benchmark::State& state, bool all_changed) {
    TempDir dir;
    platform::SettingsStore store(dir.path() / platform::SettingsStore::file_name);
    if (!store.is_persistent()) {
        state.SkipWithError("cannot create the database");
        return;
    }
    int i = 0;
    std::string text;
    for (auto _ : state) {
        ++i;
        for (const char* key : kIntKeys) {
            // With all_changed false, iteration 3 sets coins to 3 and the other integers to 1
            // again. The first iteration still writes a whole new record.
            const bool changes = all_changed || std::string_view(key) == "coins";
            store.set_int(key, changes ? i : 1);
        }
        for (const char* key : kStringKeys) {
            text = all_changed ? "bike,tank,jet," + std::to_string(i) : "bike,tank,jet";
            store.set_string(key, text);
        }
        // The 21 setter calls above are timed together with the save.
        if (!store.save()) state.SkipWithError("save failed");
    }
}

void store_21_keys(benchmark::State& state) {
    run_store(state, false);
}
void store_21_keys_all_changed(benchmark::State& state) {
    run_store(state, true);
}

BENCHMARK(bare)->Unit(benchmark::kMicrosecond);
BENCHMARK(store_21_keys)->Unit(benchmark::kMicrosecond);
BENCHMARK(store_21_keys_all_changed)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
