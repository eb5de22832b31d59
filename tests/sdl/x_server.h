#pragma once
// Programs in a private X server for the window tests: start and stop
// processes, wait for what they do, read what they wrote.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace xtest {

namespace fs = std::filesystem;
using Env = std::vector<std::pair<std::string, std::string>>;

inline bool have_tool(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs `args` in `dir` with `env` added; `close_fd` is closed in the child.
inline pid_t spawn(const std::vector<std::string>& args, const Env& env, const fs::path& dir, int close_fd = -1) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    if (close_fd >= 0) close(close_fd);
    for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

template <class Done>
bool wait_for(Done done, int timeout_ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

// True when the process ended within the timeout; its exit status in `status`.
inline bool wait_exit(pid_t pid, int timeout_ms, int& status) {
    return wait_for([&] { return waitpid(pid, &status, WNOHANG) == pid; }, timeout_ms);
}

inline void stop_process(pid_t& pid) {
    if (pid <= 0) return;
    int status = 0;
    kill(pid, SIGTERM);
    if (!wait_exit(pid, 2000, status)) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    pid = -1;
}

inline std::string output_of(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    return out;
}

// The first line written to `fd` (without its newline), empty at its end.
inline std::string read_line(int fd) {
    std::string line;
    char c;
    while (read(fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
}

inline std::string read_text(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A private X server on a display it picks itself (-displayfd), so servers
// started at the same moment never take the same number.
class XServer {
public:
    ~XServer() { stop_process(pid_); }
    bool start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                     {}, {}, fds[0]);
        close(fds[1]);
        const std::string number = read_line(fds[0]);
        close(fds[0]);
        if (number.empty()) {
            stop_process(pid_);
            return false;
        }
        display_ = ":" + number;
        return true;
    }
    const std::string& display() const { return display_; }
    std::string command(const std::string& args) const {
        return "DISPLAY=" + display_ + " timeout 5 " + args + " 2>/dev/null";
    }
    std::string find_window(const std::string& name) const {
        std::string ids = output_of(command("xdotool search --name '" + name + "'"));
        return ids.substr(0, ids.find('\n'));
    }
    // xdotool key names (a, space, F12, ctrl+k, KP_6), one at a time.
    void type_key(const std::string& window, const std::string& key) const {
        std::system(
            command("xdotool windowfocus " + window + " mousemove --window " + window + " 40 40 key " + key).c_str());
    }

private:
    std::string display_;
    pid_t pid_ = -1;
};

}  // namespace xtest
