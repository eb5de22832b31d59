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

inline pid_t spawn(const std::vector<std::string>& args, const Env& env, const fs::path& dir) {
    pid_t pid = fork();
    if (pid != 0) return pid;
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

inline std::string read_text(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A private X server on the first free display from :90.
class XServer {
public:
    ~XServer() { stop_process(pid_); }
    bool start() {
        for (int n = 90; n < 190; ++n) {
            fs::path socket = "/tmp/.X11-unix/X" + std::to_string(n);
            if (fs::exists(socket) || fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
            display_ = ":" + std::to_string(n);
            pid_ = spawn({"Xvfb", display_, "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, {}, {});
            int status = 0;
            if (wait_for([&] { return fs::exists(socket) || waitpid(pid_, &status, WNOHANG) == pid_; }, 5000) &&
                fs::exists(socket))
                return true;
            stop_process(pid_);
        }
        return false;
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
