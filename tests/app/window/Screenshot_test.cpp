// The real `mechashift` program's scripted window under Xvfb (ctest wraps this program in
// xvfb-run): --screenshot FILE --frames N renders the level, writes a PNG that shows it and
// exits 0, on `play` and on the no-command start, without touching the player's save.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/files/PngDecoder.h"
#include "support/Picture.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace {

class Screenshot : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            GTEST_SKIP() << "no display: run through ctest (it uses xvfb-run) or under xvfb-run -a";
        std::filesystem::create_directories(xdg());
    }
    std::filesystem::path xdg() const { return temp_.path() / "xdg"; }
    testing_support::Ran run(const std::vector<std::string>& args) {
        return testing_support::run_program(
            MECHASHIFT_PROGRAM, args,
            {"XDG_DATA_HOME=" + xdg().string(), "HOME=" + (temp_.path() / "home").string()},
            temp_.path());
    }
    static std::optional<platform::DecodedImage> read_png(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        std::string error;
        auto image = platform::decode_png(bytes, error);
        EXPECT_TRUE(image) << file << ": " << error;
        return image;
    }

    testing_support::TempDir temp_;
};

TEST_F(Screenshot, PlayAndTheNoCommandStartSaveTheLevelAsAPngAndExit0) {
    const auto shots = temp_.path() / "shots";
    std::filesystem::create_directories(shots);
    const std::vector<std::vector<std::string>> cases = {
        {"play", "--mode", "2", "--level", "1", "--character", "1", "--screenshot",
         (shots / "play.png").string(), "--frames", "5"},
        {"--screenshot", (shots / "start.png").string()},
    };
    for (const auto& args : cases) {
        const std::filesystem::path file = args[args[0] == "play" ? 8 : 1];
        const testing_support::Ran r = run(args);
        ASSERT_EQ(r.exit, 0) << r.err;
        const auto image = read_png(file);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, 1280);
        EXPECT_EQ(image->height, 720);
        EXPECT_GT(testing_support::brightness_variance(image->rgba), 100.0) << file << " is blank";
    }
    // Written through a temporary name; nothing of it is left beside the pictures.
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(shots)) ++files;
    EXPECT_EQ(files, 2u);
    EXPECT_TRUE(std::filesystem::is_empty(xdg()));  // a scripted window keeps off the save
}

TEST_F(Screenshot, APictureThatCouldNotBeWrittenIsAFailureAndTheOldOneStays) {
    // A name of 254 bytes is a legal file name, but the hidden temporary beside it is longer
    // than the file system allows, so the write fails (as root, no permission would stop it).
    const std::string name = std::string(250, 'p') + ".png";
    const auto file = temp_.write(name, "old picture");
    const testing_support::Ran r = run({"--screenshot", file.string(), "--frames", "2"});
    EXPECT_EQ(r.exit, 1) << r.err;
    EXPECT_NE(r.err.find("was not written"), std::string::npos) << r.err;
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old picture");
}

TEST_F(Screenshot, BadValuesExit2BeforeAWindowOpens) {
    const testing_support::Ran r =
        run({"play", "--mode", "2", "--level", "1", "--character", "1", "--screenshot",
             (temp_.path() / "missing" / "x.png").string(), "--frames", "3"});
    EXPECT_EQ(r.exit, 2);
    EXPECT_NE(r.err.find("no folder"), std::string::npos) << r.err;
    EXPECT_EQ(run({"--screenshot", (temp_.path() / "x.png").string(), "--frames", "0"}).exit, 2);
    EXPECT_FALSE(std::filesystem::exists(temp_.path() / "x.png"));
}

}  // namespace
