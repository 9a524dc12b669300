/*
 * Checks a settings store kept in an SQLite file by looking at it from three sides: the store that
 * made a change, fresh stores opened on the same path, and a raw SQLite connection that sees only
 * what was committed. Setters and deletes stage their changes in memory, and save() or the
 * destructor writes them, so several tests close a store in an inner scope before reading the file
 * again. The damage cases are a table of functions that each spoil the file in one way, all run
 * through one parameterized test. The last tests redirect environment variables to check the
 * default location and the shared current store.
 */
#include "platform/store/SettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Log.h"
#include "support/TempDir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps every byte, so results can be compared exactly. A file that cannot be opened
// gives an empty string instead of an error.
std::string read_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The length is passed explicitly, so bytes after a NUL are written too,
// and the stream is flushed and closed on return, before the caller opens the file again.
void write_bytes(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A second, raw connection on the file: what is really committed there.
class RawDb {
public:
    explicit RawDb(const fs::path& file) {
        // Without SQLITE_OPEN_CREATE a missing file is a failure, so this helper cannot bring into
        // being a database that the store was supposed to create.
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        // With no busy wait, a statement that meets a lock returns at once instead of stalling the
        // test.
        sqlite3_busy_timeout(db_, 0);
    }
    // Also needed after a failed open, because SQLite usually hands back a handle even then;
    // closing a null handle does nothing.
    ~RawDb() { sqlite3_close_v2(db_); }
    int exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
    // key -> value as text, or nullopt when the table cannot be read.
    std::optional<std::map<std::string, std::string>> rows() {
        sqlite3_stmt* stmt = nullptr;
        // Preparing fails when the table is missing or lacks these columns. No statement exists in
        // that case, so there is nothing to finalize.
        if (sqlite3_prepare_v2(db_, "SELECT key, value FROM settings", -1, &stmt, nullptr) !=
            SQLITE_OK) {
            return std::nullopt;
        }
        std::map<std::string, std::string> result;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            // SQLite converts numbers to text here, so an integer 40 comes out as "40". SQL NULL
            // comes back as a null pointer, which must not reach std::string and is shown as
            // "<null>".
            const auto* v = sqlite3_column_text(stmt, 1);
            result[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] =
                v ? reinterpret_cast<const char*>(v) : "<null>";
        }
        sqlite3_finalize(stmt);
        return result;
    }

private:
    sqlite3* db_ = nullptr;
};

class SettingsStoreTest : public ::testing::Test {
protected:
    // The log switch is shared by the whole process, so TearDown turns it on again for tests
    // outside this fixture.
    void SetUp() override { Log::set_stderr(false); }
    void TearDown() override { Log::set_stderr(true); }

    // Database files moved aside in the test folder (their -wal/-shm companions left out).
    std::vector<fs::path> moved_aside() const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(dir_)) {
            const std::string name = e.path().filename().string();
            // A moved database may have companions that carry the same prefix; skipping them makes
            // one damaged database count as one entry.
            if (name.starts_with("settings.db.damaged-") && !name.ends_with("-wal") &&
                !name.ends_with("-shm")) {
                found.push_back(e.path());
            }
        }
        return found;
    }

    // Declaration order matters: dir_ is initialized from temp_ and db_ from dir_, and members are
    // initialized in the order they are declared.
    testing_support::TempDir temp_;
    const fs::path dir_ = temp_.path();
    const fs::path db_ = dir_ / SettingsStore::file_name;
};

// A getter converts nothing: "i" holds the int 3, so get_int returns 3 while get_float returns its
// default -1.0 and get_string returns "dflt". The key still exists for has_key, whichever kind it
// holds.
TEST_F(SettingsStoreTest, AbsentKeysAndOtherKindsReadTheDefault) {
    SettingsStore store(db_);
    ASSERT_TRUE(store.is_persistent());
    EXPECT_EQ(store.file(), db_);
    EXPECT_FALSE(store.has_key("level"));
    EXPECT_EQ(store.get_int("level", 7), 7);
    EXPECT_EQ(store.get_float("volume", 0.25f), 0.25f);
    EXPECT_EQ(store.get_string("name", "pilot"), "pilot");

    store.set_int("i", 3);
    store.set_float("f", 1.5f);
    store.set_string("s", "text");
    ASSERT_TRUE(store.save());
    // The first store is still open here, so these values are visible because save() committed
    // them, not because its destructor ran.
    SettingsStore reopened(db_);
    for (const char* key : {"i", "f", "s"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(reopened.has_key(key));
        // A string_view compares characters; comparing the const char* with "i" directly would
        // compare addresses.
        const std::string_view k = key;
        EXPECT_EQ(reopened.get_int(key, -1), k == "i" ? 3 : -1);
        EXPECT_EQ(reopened.get_float(key, -1.0f), k == "f" ? 1.5f : -1.0f);
        EXPECT_EQ(reopened.get_string(key, "dflt"), k == "s" ? "text" : "dflt");
    }

    // Setting another kind replaces the value and its kind.
    reopened.set_string("i", "now text");
    ASSERT_TRUE(reopened.save());
    EXPECT_EQ(SettingsStore(db_).get_int("i", -1), -1);
    EXPECT_EQ(SettingsStore(db_).get_string("i", ""), "now text");
}

TEST_F(SettingsStoreTest, RowsNoKindCanHoldReadAsTheDefaultAndTheOthersStay) {
    { SettingsStore create(db_); create.set_int("good", 42); ASSERT_TRUE(create.save()); }
    {
        RawDb raw(db_);
        // Raw SQL plants rows that the setters could not write. Kind 0 is read with get_int, 1
        // with get_float and 2 with get_string. 2147483648 and -2147483649 each lie one step
        // outside a 32-bit int, while 3.4028234663852886e38 is exactly the largest float and must
        // still be accepted.
        ASSERT_EQ(raw.exec("INSERT INTO settings(key, kind, value) VALUES "
                           "('beyond int', 0, 2147483648), ('below int', 0, -2147483649), "
                           "('beyond float', 1, 1e300), ('text as int', 0, 'abc'), "
                           "('fraction as int', 0, 1.5), ('blob as text', 2, x'00ff'), "
                           "('unknown kind', 9, 1), ('null int', 0, NULL), "
                           "('with nul', 2, 'a' || char(0) || 'b'), ('max float', 1, 3.4028234663852886e38)"),
                  SQLITE_OK);
    }
    // Capturing starts before the store opens, so a warning counts whether it is logged while
    // loading or by the getter.
    LogCapture log;
    SettingsStore store(db_);
    ASSERT_TRUE(store.is_persistent());
    EXPECT_EQ(store.get_int("good", -1), 42);
    for (const char* key : {"beyond int", "below int", "text as int", "fraction as int", "null int"}) {
        EXPECT_EQ(store.get_int(key, -7), -7) << key;
        EXPECT_TRUE(log.contains(LogLevel::Warning, std::string("key '") + key + "' holds an unreadable value"))
            << key;
    }
    EXPECT_EQ(store.get_float("beyond float", -7.0f), -7.0f);
    EXPECT_EQ(store.get_float("max float", -7.0f), std::numeric_limits<float>::max());
    EXPECT_EQ(store.get_string("blob as text", "dflt"), "dflt");
    EXPECT_FALSE(store.has_key("unknown kind"));
    // The explicit length 3 keeps the NUL and the "b"; built from the bare literal, the expected
    // string would end after "a".
    EXPECT_EQ(store.get_string("with nul", ""), std::string("a\0b", 3));
    // Setting a key again makes it readable, and the other keys were never lost.
    store.set_int("beyond int", 5);
    ASSERT_TRUE(store.save());
    EXPECT_EQ(SettingsStore(db_).get_int("beyond int", -1), 5);
    EXPECT_EQ(SettingsStore(db_).get_int("good", -1), 42);
}

using Stored = std::variant<int, float, std::string>;

// The alternative held by the variant decides which setter writes the value and which getter reads
// it back.
struct RoundTripCase {
    std::string key;
    Stored value;
};

// Each default differs from the expected value, so a missing key cannot pass: for 12 the int
// default is 12 ^ 1 = 13, and a string gets a suffix, which works for the empty string too.
bool reads_back(const SettingsStore& store, const RoundTripCase& c) {
    if (const int* i = std::get_if<int>(&c.value)) return store.get_int(c.key, *i ^ 1) == *i;
    if (const float* f = std::get_if<float>(&c.value)) {
        const float got = store.get_float(c.key, 12345.0f);
        // NaN never equals itself, so it is enough that a NaN comes back. Other floats are
        // compared by their bits, which tells -0.0f from 0.0f where == would not.
        if (std::isnan(*f)) return std::isnan(got);
        return std::bit_cast<std::uint32_t>(got) == std::bit_cast<std::uint32_t>(*f);
    }
    const std::string& s = std::get<std::string>(c.value);
    return store.get_string(c.key, s + "<not this>") == s;
}

TEST_F(SettingsStoreTest, ValuesRoundTripExactlyAcrossReopen) {
    std::string long_unicode;
    // Each repetition is 19 bytes in UTF-8, so the value is about 380,000 bytes long and must span
    // many database pages.
    for (int i = 0; i < 20000; ++i) long_unicode += "Mécha 変形 🚀 ";
    // Keys must be distinct, because the row count is compared with the number of cases at the
    // end. The quotes and SQL fragments would change the statement if a key or value were pasted
    // into its text, and the empty string is an ordinary key.
    const std::vector<RoundTripCase> cases = {
        {"level", 12},
        {"int_max", std::numeric_limits<int>::max()},
        {"int_min", std::numeric_limits<int>::min()},
        {"zero", 0},
        {"tenth", 0.1f},
        {"negative_zero", -0.0f},
        {"smallest", std::numeric_limits<float>::denorm_min()},
        {"largest", std::numeric_limits<float>::max()},
        {"infinity", -std::numeric_limits<float>::infinity()},
        {"nan", std::numeric_limits<float>::quiet_NaN()},
        {"empty", std::string()},
        {"long_unicode", long_unicode},
        {"embedded_nul", std::string("a\0b", 3)},
        {"it's\"; DROP TABLE settings;--", std::string("'); DELETE FROM settings; --")},
        {"", std::string("empty key")},
    };
    {
        SettingsStore store(db_);
        for (const RoundTripCase& c : cases) {
            // The if constexpr branches discard the setters that do not fit the type; with plain
            // ifs, passing a string to set_int would have to compile as well.
            std::visit(
                [&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, int>) store.set_int(c.key, v);
                    if constexpr (std::is_same_v<T, float>) store.set_float(c.key, v);
                    if constexpr (std::is_same_v<T, std::string>) store.set_string(c.key, v);
                },
                c.value);
        }
        ASSERT_TRUE(store.save());
    }
    SettingsStore reopened(db_);
    for (const RoundTripCase& c : cases) {
        EXPECT_TRUE(reads_back(reopened, c)) << "key: " << c.key;
    }
    const auto rows = RawDb(db_).rows();
    ASSERT_TRUE(rows.has_value()) << "the settings table is gone";
    EXPECT_EQ(rows->size(), cases.size());
}

TEST_F(SettingsStoreTest, WritesReachTheFileOnlyAtSave) {
    SettingsStore store(db_);
    store.set_int("coins", 40);
    store.set_string("unlockedItems", "bike");
    EXPECT_TRUE(store.has_pending());
    // Opening the store has already created the table, so the raw read succeeds and finds no rows.
    EXPECT_EQ(RawDb(db_).rows()->size(), 0u);
    EXPECT_FALSE(SettingsStore(db_).has_key("coins"));

    ASSERT_TRUE(store.save());
    EXPECT_FALSE(store.has_pending());
    EXPECT_EQ(RawDb(db_).rows(),
              (std::map<std::string, std::string>{{"coins", "40"}, {"unlockedItems", "bike"}}));

    // Rewriting unchanged values is no write at all.
    store.set_int("coins", 40);
    // Pending state depends on the values, not on the calls: setting what is already saved leaves
    // nothing to write.
    store.set_string("unlockedItems", "bike");
    EXPECT_FALSE(store.has_pending());

    store.delete_key("unlockedItems");
    EXPECT_FALSE(store.has_key("unlockedItems"));
    // The delete is staged like a write: the store already reports the key as gone while its row
    // stays in the file until save().
    EXPECT_EQ(RawDb(db_).rows()->count("unlockedItems"), 1u);
    ASSERT_TRUE(store.save());
    EXPECT_EQ(RawDb(db_).rows(), (std::map<std::string, std::string>{{"coins", "40"}}));
}

// No save() is called; leaving the inner scope is what writes the score, and only then does a new
// store read the file.
TEST_F(SettingsStoreTest, DestructorSavesPendingChanges) {
    {
        SettingsStore store(db_);
        store.set_int("score", 900);
    }
    EXPECT_EQ(SettingsStore(db_).get_int("score", 0), 900);
}

TEST_F(SettingsStoreTest, DeleteAllReachesTheFileOnlyAtSave) {
    {
        SettingsStore store(db_);
        store.set_int("level", 4);
        store.set_float("volume", 0.5f);
    }
    SettingsStore store(db_);
    store.delete_all();
    EXPECT_FALSE(store.has_key("level"));
    store.set_int("control", 2);  // written after the clear, in the same transaction

    {
        SettingsStore other(db_);
        // Another store still reads the old rows, because both the clear and the later write are
        // waiting in the first one.
        EXPECT_EQ(other.get_int("level", 0), 4);
        EXPECT_EQ(other.get_float("volume", 0.0f), 0.5f);
        EXPECT_FALSE(other.has_key("control"));
    }

    ASSERT_TRUE(store.save());
    // The clear has to be applied before the write that followed it; the other way round,
    // "control" would be wiped together with the old rows.
    EXPECT_EQ(RawDb(db_).rows(), (std::map<std::string, std::string>{{"control", "2"}}));
    store.delete_all();
    ASSERT_TRUE(store.save());
    EXPECT_EQ(RawDb(db_).rows()->size(), 0u);
}

// The child saves, changes one more value without saving, and is killed: no destructor, no
// exit handlers, the WAL never checkpointed.
TEST_F(SettingsStoreTest, SavedValuesSurviveAKilledProcess) {
    // The child works on the same database path in its own process. It reports through exit codes,
    // 2 for a failed save and 3 if the signal did not end it, since a failed assertion there would
    // not reach the parent.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SettingsStore store(db_);
        store.set_int("level", 12);
        store.set_float("volume", 0.75f);
        store.set_string("unlockedItems", "bike,tank");
        if (!store.save()) _exit(2);
        // This change is only staged, so the parent must find 12 and not 13.
        store.set_int("level", 13);
        raise(SIGKILL);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "child exited with " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    fs::path wal = db_;
    // Operator += appends to the file name itself, where / would make a path below the database
    // file.
    wal += "-wal";
    ASSERT_TRUE(fs::exists(wal));
    // SQLite normally copies the WAL into the database and removes it when the last connection
    // closes. The kill skips that, so reopening has to recover the commit from the WAL.
    EXPECT_GT(fs::file_size(wal), 0u) << "the commit should still be in the WAL only";

    SettingsStore reopened(db_);
    EXPECT_EQ(reopened.get_int("level", 0), 12);
    EXPECT_EQ(reopened.get_float("volume", 0.0f), 0.75f);
    EXPECT_EQ(reopened.get_string("unlockedItems", ""), "bike,tank");
}

// The function receives the database path and the matching WAL path, and leaves the damaged files
// behind before the test opens its store. It may use a store or raw SQLite on the way.
struct DamageCase {
    const char* name;
    std::function<void(const fs::path& db, const fs::path& wal)> make;
};

void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.name;
}

class SettingsStoreDamageTest : public SettingsStoreTest,
                                public ::testing::WithParamInterface<DamageCase> {};

// The 23-byte line is repeated until 4096 bytes are reached, giving 179 lines or 4117 bytes. The
// file does not begin with SQLite's header text, so SQLite refuses it as a database.
std::string garbage() {
    std::string bytes;
    while (bytes.size() < 4096) bytes += "this is not a database\n";
    return bytes;
}

// Creates the file if needed, otherwise adds to it. ASSERT macros return from the enclosing
// function without a value, so this helper has to return void.
void make_raw_db(const fs::path& db, const char* sql) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
}

const DamageCase kDamageCases[] = {
    {"Garbage", [](const fs::path& db, const fs::path&) { write_bytes(db, garbage()); }},
    {"GarbageWithWal",
     [](const fs::path& db, const fs::path& wal) {
         write_bytes(db, garbage());
         write_bytes(wal, "a stale write-ahead log");
     }},
    {"Truncated",
     [](const fs::path& db, const fs::path&) {
         {
             SettingsStore store(db);
             for (int i = 0; i < 400; ++i) {
                 store.set_string("key" + std::to_string(i), std::string(100, 'x'));
             }
         }
         const std::string whole = read_bytes(db);
         // The original must be longer than three 4096-byte blocks, so that keeping the first two,
         // 8192 bytes, surely cuts content off.
         ASSERT_GT(whole.size(), 3u * 4096u);
         write_bytes(db, std::string_view(whole).substr(0, 2 * 4096));
     }},
    // The settings rows are intact, another table's page is not: only a full check sees it.
    {"CorruptPageOutsideTheSettings",
     [](const fs::path& db, const fs::path&) {
         {
             SettingsStore store(db);
             store.set_int("level", 9);
         }
         make_raw_db(
             db,
             "CREATE TABLE other(x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT "
             "i + 1 FROM n WHERE i < 200) INSERT INTO other SELECT randomblob(500) FROM n;");
         std::string bytes = read_bytes(db);
         // Two hundred blobs of 500 bytes are about 100,000 bytes, well above the 40,960 required
         // here, so the overwritten block lies inside the file.
         ASSERT_GT(bytes.size(), 10u * 4096u);
         // Overwrites bytes 16384 to 20479 with the same number of 'Z's, so the file keeps its
         // length and only the content of that block is wrong.
         bytes.replace(4 * 4096, 4096, 4096, 'Z');
         write_bytes(db, bytes);
     }},
    {"ForeignTable",
     [](const fs::path& db, const fs::path&) {
         // A valid database whose table has the right name but other columns, so the store cannot
         // read it as settings.
         make_raw_db(db,
                     "CREATE TABLE settings(name TEXT, data BLOB); INSERT INTO settings "
                     "VALUES('level', x'01');");
     }},
    {"TableWithoutUniqueKey",
     [](const fs::path& db, const fs::path&) {
         // The columns fit, but nothing stops two rows from sharing a key. Its row for 'level' is
         // therefore not taken over, and the store starts empty.
         make_raw_db(db,
                     "CREATE TABLE settings(key TEXT, kind INTEGER, value); INSERT INTO "
                     "settings VALUES('level', 0, 3);");
     }},
};

TEST_P(SettingsStoreDamageTest, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    fs::path wal = db_;
    wal += "-wal";
    GetParam().make(db_, wal);
    // The bytes are taken before any store opens the file, since the copy moved aside must match
    // them exactly.
    const std::string damaged_bytes = read_bytes(db_);
    const std::optional<std::string> wal_bytes =
        fs::exists(wal) ? std::optional(read_bytes(wal)) : std::nullopt;

    LogCapture log;
    {
        SettingsStore store(db_);
        EXPECT_TRUE(store.is_persistent());
        EXPECT_FALSE(store.has_key("level"));
        // "key1" is a row of the truncated case, while "level" stands in several others; neither
        // may leak into the fresh store.
        EXPECT_FALSE(store.has_key("key1"));
        store.set_int("level", 5);
        ASSERT_TRUE(store.save());
    }
    const std::vector<fs::path> aside = moved_aside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(read_bytes(aside[0]), damaged_bytes);
    if (wal_bytes) {
        // The WAL must take the moved database's new name plus "-wal", because SQLite finds it by
        // that name.
        fs::path aside_wal = aside[0];
        aside_wal += "-wal";
        EXPECT_EQ(read_bytes(aside_wal), *wal_bytes);
    }
    EXPECT_TRUE(log.contains(LogLevel::Error, db_.string()));
    EXPECT_TRUE(log.contains(LogLevel::Error, aside[0].string()));

    // Clearing the log separates the second open from the first: the replacement file must load
    // without errors and must not be moved aside in turn.
    log.clear();
    EXPECT_EQ(SettingsStore(db_).get_int("level", 0), 5);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    EXPECT_EQ(moved_aside().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsStoreDamageTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, FailedSaveKeepsChangesForTheNextSave) {
    SettingsStore store(db_);
    store.set_int("coins", 5);
    ASSERT_TRUE(store.save());

    RawDb other(db_);
    // Holding this lock keeps the store from writing until COMMIT, though no data changes in this
    // transaction.
    ASSERT_EQ(other.exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    LogCapture log;
    store.set_int("coins", 5);
    EXPECT_TRUE(store.save()) << "an unchanged value needs no transaction";
    EXPECT_EQ(log.count(LogLevel::Error), 0);

    store.set_int("coins", 6);
    EXPECT_FALSE(store.save());
    EXPECT_TRUE(store.has_pending());
    EXPECT_EQ(store.get_int("coins", 0), 6);
    EXPECT_TRUE(log.contains(LogLevel::Error, db_.string()));
    EXPECT_TRUE(log.contains(LogLevel::Error, "locked"));

    ASSERT_EQ(other.exec("COMMIT"), SQLITE_OK);
    // The value is not set again: the failed save kept it pending, so a plain retry writes the 6.
    EXPECT_TRUE(store.save());
    EXPECT_FALSE(store.has_pending());
    EXPECT_EQ(other.rows(), (std::map<std::string, std::string>{{"coins", "6"}}));
}

// Paths no database can live at (as root too): the store still works, for this session only.
TEST_F(SettingsStoreTest, UnusablePathKeepsValuesInMemory) {
    write_bytes(dir_ / "a_file", "not a folder");
    fs::create_directory(dir_ / "a_folder");
    // The first path has a regular file where a folder is needed, and the second is itself a
    // folder. Neither depends on permissions, which root would bypass.
    for (const fs::path& file : {dir_ / "a_file" / "settings.db", dir_ / "a_folder"}) {
        SCOPED_TRACE(file.string());
        LogCapture log;
        SettingsStore store(file);
        EXPECT_FALSE(store.is_persistent());
        EXPECT_TRUE(log.contains(LogLevel::Error, file.string()));
        store.set_int("level", 3);
        EXPECT_EQ(store.get_int("level", 0), 3);
        EXPECT_FALSE(store.save());
        EXPECT_TRUE(fs::is_directory(dir_ / "a_folder")) << "a folder is never moved aside";
    }
}

// Restores a variable when the scope ends, keeping apart one that was unset and one that was
// empty. Only the name's pointer is stored, so the name must outlive the guard, as a literal does.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : name_(name) {
        // The value is copied because a later setenv may invalidate the pointer from getenv.
        if (const char* v = std::getenv(name)) old_ = v;
    }
    ~EnvGuard() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    void set(const char* value) {
        if (value) {
            setenv(name_, value, 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SettingsStoreDataDir, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* expected;
    };
    // Only an absolute XDG_DATA_HOME is used; unset, empty and relative values all fall back to
    // the folder under HOME.
    const Case cases[] = {
        {"/data/xdg", "/data/xdg/mechashift"},
        {nullptr, "/home/pilot/.local/share/mechashift"},
        {"", "/home/pilot/.local/share/mechashift"},
        {"relative/xdg", "/home/pilot/.local/share/mechashift"},
    };
    EnvGuard xdg("XDG_DATA_HOME");
    EnvGuard home("HOME");
    home.set("/home/pilot");
    for (const Case& c : cases) {
        xdg.set(c.xdg);
        EXPECT_EQ(SettingsStore::default_data_dir(), fs::path(c.expected))
            << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST_F(SettingsStoreTest, CurrentOpensTheDefaultFileUnlessOneIsInstalled) {
    EnvGuard xdg("XDG_DATA_HOME");
    xdg.set((dir_ / "xdg").c_str());
    // Drops any store already installed, so that current() has to work out its path again with the
    // changed variable.
    SettingsStore::uninstall();

    const fs::path default_file = dir_ / "xdg" / "mechashift" / SettingsStore::file_name;
    EXPECT_EQ(SettingsStore::current().file(), default_file);
    EXPECT_TRUE(fs::exists(default_file));
    SettingsStore::current().set_int("gameMode", 2);
    // Uninstalling also writes pending changes, which the next line relies on, as no save() is
    // called.
    SettingsStore::uninstall();
    EXPECT_EQ(SettingsStore(default_file).get_int("gameMode", 0), 2);

    SettingsStore::install(std::make_unique<SettingsStore>(db_));
    EXPECT_EQ(SettingsStore::current().file(), db_);
    SettingsStore::current().set_int("gameMode", 3);
    SettingsStore::uninstall();
    EXPECT_EQ(SettingsStore(db_).get_int("gameMode", 0), 3);
}

}  // namespace
}  // namespace platform
