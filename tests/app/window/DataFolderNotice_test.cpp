// A window started on a data folder another program holds shows why and quits (under Xvfb).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "app/DataFolderLock.h"
#include "app/window/WindowApp.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/files/PngDecoder.h"
#include "support/TempDir.h"

using namespace platform;

namespace {

TEST(WindowDataFolder, AHeldFolderIsShownAndTheWindowQuits) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        GTEST_SKIP() << "no display: run through ctest (it uses xvfb-run) or under xvfb-run -a";
    Log::set_stderr(false);
    TypeRegistry::reset_statics();
    LogCapture log;
    testing_support::TempDir temp;
    const std::filesystem::path data = temp.path() / "data";
    std::filesystem::create_directories(data);
    // Another program's lock: flock refuses a second open of the file even in one process.
    app::DataFolderLock other(data);
    ASSERT_TRUE(other.held());

    frontend::WindowOptions o;
    o.scenes_dir = std::filesystem::path(MECHASHIFT_SOURCE_DIR) / "scenes";
    o.assets_dir = std::filesystem::path(MECHASHIFT_SOURCE_DIR) / "assets";
    o.data_dir = data;
    o.mode = 2;
    o.level = 1;
    o.character = 1;
    o.frames = 1;  // a scripted run: the notice is drawn once, not held for seconds
    o.screenshot = temp.path() / "notice.png";
    o.open_urls = false;
    EXPECT_EQ(frontend::run_window(o), frontend::kWindowFailed);
    EXPECT_TRUE(log.contains(LogLevel::Error, "is in use by another running mechashift"));
    EXPECT_FALSE(std::filesystem::exists(data / "settings.db"));

    std::ifstream in(o.screenshot, std::ios::binary);
    ASSERT_TRUE(in) << "the notice was not drawn";
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    std::string err;
    const auto img = decode_png(bytes, err);
    ASSERT_TRUE(img) << err;
    // The first line is drawn in amber on the dark background.
    int amber = 0;
    for (size_t i = 0; i + 3 < img->rgba.size(); i += 4)
        amber += img->rgba[i] > 200 && img->rgba[i + 1] > 150 && img->rgba[i + 1] < 230 &&
                 img->rgba[i + 2] < 140;
    EXPECT_GT(amber, 200);
    TypeRegistry::reset_statics();
}

}  // namespace
