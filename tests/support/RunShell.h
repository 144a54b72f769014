#pragma once
// Runs a shell command line as written, for runs that need redirections, signals or a virtual screen
// around the executable.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace testing_support {

struct RunResult {
    int exitCode;
    std::string out;
};

// The exit code of the line and what it wrote to standard output (stderr only where it redirects it).
inline RunResult runShell(const std::string& line) {
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe) return {-1, "popen failed"};
    std::string out;
    std::array<char, 4096> buf{};
    while (std::size_t n = fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

}  // namespace testing_support
