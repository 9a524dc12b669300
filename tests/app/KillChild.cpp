// The child of the kill test: plays the level with the autoplay bot on a data folder, forever,
// while a setter loop of its own rewrites the progress record every frame:
//   Control := Control + 1, then FirstPack := Control % 1000, then Coins := Coins + 1.
// It prints "ready" once the loop runs. So every record that reached the file satisfies FirstPack in {Control % 1000,
// (Control - 1) % 1000}, and the coins never go down; the parent kills it and checks both.
//   kill_child DATA_DIR SEED
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/AutoplayBot.h"
#include "app/HeadlessRun.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "progress/Preferences.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kill_child DATA_DIR SEED\n");
        return 2;
    }
    platform::Log::set_stderr(false);
    app::RunSetup setup;
    setup.scenes_dir = std::filesystem::path(MECHASHIFT_SOURCE_DIR) / "scenes";
    setup.data_dir = std::filesystem::path(argv[1]);
    setup.seed = std::strtoull(argv[2], nullptr, 10);
    setup.limit_s = 1e12;
    std::string error;
    std::unique_ptr<app::HeadlessRun> run = app::HeadlessRun::start(setup, error);
    if (!run) {
        std::fprintf(stderr, "kill_child: %s\n", error.c_str());
        return 2;
    }
    Preferences& p = Preferences::Instance();
    p.GameMode(2);
    p.Level(1);
    p.Itemselected(1);
    if (run->load("GamePlay", error) != app::HeadlessRun::LoadOutcome::Loaded) {
        std::fprintf(stderr, "kill_child: %s\n", error.c_str());
        return 2;
    }
    app::AutoplayBot bot(run->world());
    for (bool told = false;; told = true) {
        bot.think();
        run->step();
        const int k = p.Control() + 1;
        p.Control(k);
        p.FirstPack(k % 1000);
        p.Coins(p.Coins() + 1);
        if (!told) {
            // The parent times half of its kills from here, half from the start.
            std::fputs("ready\n", stdout);
            std::fflush(stdout);
        }
    }
}
