#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace play_support {

struct RunResult {
    int code = -1;
    std::string output;  // stdout and stderr
};

// Runs the cinecube binary with `args` (a shell-quoted string) and an optional environment
// prefix such as "env -u DISPLAY", and collects what it prints.
inline RunResult RunCinecube(const std::string& args, const std::string& envPrefix = "") {
    const std::string command = envPrefix + " \"" CINECUBE_BINARY "\" " + args + " 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, n);
    const int status = pclose(pipe);
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace play_support
