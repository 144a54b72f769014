#pragma once
// tools/promo_server as a child process on 127.0.0.1 and a free port, serving (and first writing) a feed
// folder; stopped by its own id when the test is done. Its request log goes to FOLDER.log beside it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace testing_support {

class PromoServerProcess {
public:
    PromoServerProcess(const std::filesystem::path& folder, const std::string& account) {
        int out[2];
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            std::filesystem::create_directories(folder.parent_path());
            if (FILE* log = std::fopen((folder.string() + ".log").c_str(), "w")) ::dup2(::fileno(log), STDERR_FILENO);
            const std::string script = std::string(VEXTRAL_SOURCE_DIR) + "/tools/promo_server/promo_server.py";
            ::execlp("python3", "python3", script.c_str(), folder.c_str(), "--port", "0", "--account", account.c_str(), nullptr);
            ::_exit(127);
        }
        ::close(out[1]);
        FILE* first = ::fdopen(out[0], "r");
        char line[512] = {};
        if (first && std::fgets(line, sizeof line, first)) {
            const std::string text = line;
            // "serving FOLDER at http://127.0.0.1:PORT: ..."
            const auto start = text.find("http://");
            const auto end = text.find(':', text.find(':', start + 5) + 1);
            if (start != std::string::npos && end != std::string::npos) base_ = text.substr(start, end - start);
        }
        reader_ = first;
    }
    ~PromoServerProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        if (reader_) std::fclose(reader_);
    }
    PromoServerProcess(const PromoServerProcess&) = delete;
    PromoServerProcess& operator=(const PromoServerProcess&) = delete;

    // "http://127.0.0.1:PORT", or empty when the server did not start.
    const std::string& base() const { return base_; }

private:
    pid_t pid_ = -1;
    FILE* reader_ = nullptr;
    std::string base_;
};

}  // namespace testing_support
