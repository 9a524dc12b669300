/*
 * Checks the file service against a real temporary folder: what is written comes back unchanged,
 * failed writes leave nothing behind, and names that would reach outside the data folder are
 * turned away. The fixture points the service at a folder of its own, so a listing of that folder
 * shows only what the test's calls put there. The log is part of the result: a missing file is
 * quiet, while a refused name, a blocked write or an undecodable image must leave an error. The
 * last test builds its own world to see the default folder.
 */
#include "platform/files/Files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <set>

#include "PngTestImages.h"
#include "platform/store/SettingsStore.h"
#include "support/WorldFixture.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Lists one level only, so a subfolder shows up as a single name and its contents need a second
// call.
std::set<std::string> names_in(const fs::path& dir) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
    return out;
}

class FilesTest : public testing_support::WorldFixture {
protected:
    // Only the path is set here; the refused-names test relies on the folder not existing until a
    // write succeeds.
    FilesTest() { files().set_data_dir(data_); }
    Files& files() { return world().service<Files>(); }
    // Not the fixture's "data" folder, which holds the test's settings file.
    const fs::path data_ = temp_.path() / "files";
};

TEST_F(FilesTest, WriteReadDeleteRoundTrip) {
    EXPECT_FALSE(files().exists("promo.json"));
    EXPECT_EQ(files().read_text("promo.json"), std::nullopt);

    ASSERT_TRUE(files().write_text("promo.json", R"({"Version": 1})"));
    EXPECT_TRUE(files().exists("promo.json"));
    EXPECT_EQ(files().read_text("promo.json"), R"({"Version": 1})");
    ASSERT_TRUE(files().write_text("promo.json", "v2"));
    EXPECT_EQ(files().read_text("promo.json"), "v2");

    // Zero bytes in the middle and a 0xFF would be cut short or altered by any handling as C
    // strings or text.
    const std::vector<uint8_t> icon = {0x89, 'P', 0, 0xFF, 0, 7};
    ASSERT_TRUE(files().write_bytes("icons/Promo_0.png", icon));
    EXPECT_EQ(files().read_bytes("icons/Promo_0.png"), icon);
    ASSERT_TRUE(files().write_bytes("empty.bin", {}));
    EXPECT_EQ(files().read_bytes("empty.bin"), std::vector<uint8_t>{});

    EXPECT_TRUE(files().remove("promo.json"));
    EXPECT_FALSE(files().exists("promo.json"));
    EXPECT_FALSE(files().remove("promo.json"));  // already gone: nothing to report
    EXPECT_EQ(log_.count(LogLevel::Error), 0);
}

TEST_F(FilesTest, WritesLeaveNoTemporaryFiles) {
    ASSERT_TRUE(files().write_text("a.json", "1"));
    ASSERT_TRUE(files().write_text("a.json", "2"));
    ASSERT_TRUE(files().write_bytes("sub/b.png", std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(names_in(data_), (std::set<std::string>{"a.json", "sub"}));
    EXPECT_EQ(names_in(data_ / "sub"), (std::set<std::string>{"b.png"}));

    // A write that cannot be put in place (a folder holds the name) fails, cleans up after
    // itself and leaves what was there.
    ASSERT_TRUE(files().write_text("taken/inner.txt", "keep"));
    // "taken" is already a folder at this point, so a file of that name cannot replace it.
    EXPECT_FALSE(files().write_text("taken", "x"));
    EXPECT_TRUE(log_.contains(LogLevel::Error, "taken"));
    EXPECT_EQ(files().read_text("taken/inner.txt"), "keep");
    EXPECT_EQ(names_in(data_), (std::set<std::string>{"a.json", "sub", "taken"}));
}

TEST_F(FilesTest, NamesThatLeaveTheDataFolderAreRefused) {
    temp_.write("outside.txt", "secret");
    // Taken after outside.txt is written, so the later comparison shows only what the refused
    // calls changed.
    const auto before = names_in(temp_.path());
    // The last entry has a zero byte after "a" and passes its length, 20, explicitly; without the
    // length the string would end at the zero and become the harmless name "a".
    const std::string bad[] = {
        "",
        "/etc/passwd",
        (temp_.path() / "outside.txt").string(),
        "../outside.txt",
        "icons/../../outside.txt",
        "..",
        ".",
        "icons/..",
        "./a",
        "a//b",
        "a/",
        std::string("a\0/../../outside.txt", 20),
    };
    for (const std::string& name : bad) {
        // Cleared for each name, so the error count below belongs to this name alone.
        log_.clear();
        EXPECT_FALSE(Files::is_valid_name(name)) << name;
        EXPECT_FALSE(files().write_text(name, "x")) << name;
        EXPECT_FALSE(files().write_bytes(name, std::vector<uint8_t>{1})) << name;
        EXPECT_EQ(files().read_text(name), std::nullopt) << name;
        EXPECT_FALSE(files().exists(name)) << name;
        EXPECT_FALSE(files().remove(name)) << name;
        EXPECT_EQ(files().load_png(name), std::nullopt) << name;
        // Six member calls were made above (two writes, two reads, exists and remove), and each
        // must log its own refusal.
        EXPECT_GE(log_.count(LogLevel::Error), 6) << name;
        EXPECT_TRUE(log_.contains(LogLevel::Error, "refused the file name")) << name;
    }
    EXPECT_EQ(names_in(temp_.path()), before);
    // A refused write must stop before it creates even the data folder.
    EXPECT_FALSE(fs::exists(data_));
    std::ifstream in(temp_.path() / "outside.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "secret");

    for (const char* good : {"a.png", "icons/IconAds_0.png", "..a", "a..b", ".hidden"})
        EXPECT_TRUE(Files::is_valid_name(good)) << good;
}

TEST_F(FilesTest, LoadPngDecodesAStoredIcon) {
    // Width and height differ so that swapping them would show. The bytes run 9, 46, 83, 120 and
    // on, so alpha is not constant either.
    const auto pixels = test_png::rgba_pattern(2, 3, 9);
    ASSERT_TRUE(files().write_bytes("icon_0.png", test_png::encode(2, 3, pixels)));
    const auto image = files().load_png("icon_0.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 3);
    EXPECT_EQ(image->rgba, pixels);

    EXPECT_EQ(files().load_png("icon_1.png"), std::nullopt);  // never downloaded: no error
    EXPECT_EQ(log_.count(LogLevel::Error), 0);
    ASSERT_TRUE(files().write_text("icon_2.png", "<html>Not Found</html>"));
    // The file exists but holds a web page, so unlike the missing icon above this counts as an
    // error.
    EXPECT_EQ(files().load_png("icon_2.png"), std::nullopt);
    EXPECT_TRUE(log_.contains(LogLevel::Error, "icon_2.png"));
}

TEST(FilesDefaults, DataFolderFollowsXdgDataHome) {
    testing_support::TempDir home;
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the pointer from getenv. Afterwards the pointer
    // serves only to tell an unset variable from an empty one.
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    {
        // Created after the variable is set and gone before it is restored, so this world sees
        // only the temporary home.
        World world;
        EXPECT_EQ(world.service<Files>().data_dir(), home.path() / "mechashift");
        EXPECT_EQ(world.service<Files>().data_dir(), SettingsStore::default_data_dir());
    }
    if (old) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

}  // namespace
}  // namespace platform
