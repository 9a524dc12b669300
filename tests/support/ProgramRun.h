#pragma once
// Runs a real program (the built or installed `mechashift`) as a child process and collects
// its exit code and output, for tests of the command line.
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct Ran {
    int exit = -1;  // 128 + signal when it was killed
    std::string out, err;
};

/// Runs `program` with `args`. The child gets this process's environment with the `env` entries
/// ("NAME=value") in place of those of the same name; stdout and stderr pass through files in
/// `scratch`.
Ran run_program(const std::filesystem::path& program, const std::vector<std::string>& args,
                const std::vector<std::string>& env, const std::filesystem::path& scratch);

}  // namespace testing_support
