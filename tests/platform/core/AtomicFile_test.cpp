#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/AtomicFile.h"
#include "support/TempDir.h"

namespace {

std::string content(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::span<const uint8_t> bytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

TEST(AtomicFile, ReplacesTheFileAndLeavesOnlyIt) {
    testing_support::TempDir dir;
    const auto file = dir.path() / "level.navmesh";
    std::string error;
    const std::string first = "first", second(100000, 'x');
    ASSERT_TRUE(platform::write_file_atomically(file, bytes(first), error)) << error;
    ASSERT_TRUE(platform::write_file_atomically(file, bytes(second), error)) << error;
    EXPECT_EQ(content(file), second);
    const auto entries = std::distance(std::filesystem::directory_iterator(dir.path()),
                                       std::filesystem::directory_iterator());
    EXPECT_EQ(entries, 1);  // no temporary left
}

TEST(AtomicFile, AFailedWriteSaysWhyAndKeepsTheOldContent) {
    testing_support::TempDir dir;
    std::string error;
    // The folder is missing.
    EXPECT_FALSE(
        platform::write_file_atomically(dir.path() / "none" / "a.png", bytes("new"), error));
    EXPECT_FALSE(error.empty());
    // A folder holds the name: the rename cannot replace it, and no temporary stays.
    std::filesystem::create_directories(dir.path() / "shot.png" / "kept");
    error.clear();
    EXPECT_FALSE(platform::write_file_atomically(dir.path() / "shot.png", bytes("new"), error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "shot.png" / "kept"));
    // A legal name whose hidden temporary would be too long for the file system.
    const auto file = dir.path() / (std::string(250, 'p') + ".png");
    std::ofstream(file) << "old";
    error.clear();
    EXPECT_FALSE(platform::write_file_atomically(file, bytes("new"), error));
    EXPECT_EQ(content(file), "old");
    const auto entries = std::distance(std::filesystem::directory_iterator(dir.path()),
                                       std::filesystem::directory_iterator());
    EXPECT_EQ(entries, 2);  // the folder and the old file
}

}  // namespace
