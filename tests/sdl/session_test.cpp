// Sessions recorded in the window (a private X server) replay headless from
// another folder to the same screen at every recorded key (the recording's
// crc lines), at timed levels and with a file the program loaded; --play
// replays a session in the window to the same screens; F12 saves the session
// and --resume goes on from the same screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "x_server.h"

namespace {

using namespace xtest;

// A step of a window session: an xdotool key, or a pause in milliseconds.
struct Step {
    std::string key;
    int pause_ms = 150;
};

std::vector<Step> keys(std::initializer_list<const char*> names, int pause_ms = 150) {
    std::vector<Step> steps;
    for (const char* n : names) steps.push_back({n, pause_ms});
    return steps;
}

std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<Step> pause(int ms) { return {{"", ms}}; }

int count_lines(const std::string& text, const std::string& start) {
    int n = 0;
    for (size_t at = 0; (at = text.find(start, at)) != std::string::npos; at += start.size())
        n += at == 0 || text[at - 1] == '\n';
    return n;
}

// The session without its end: its lines before the end mark and the last
// run of polls (and the save's crc) that lead to it.
std::string body(const std::string& session) {
    std::vector<std::string> lines;
    std::istringstream in(session);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    while (!lines.empty() &&
           (lines.back() == "end" || lines.back().rfind("polls ", 0) == 0 || lines.back().rfind("crc ", 0) == 0))
        lines.pop_back();
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

// Every key comes to a screen the recording checks: the keys that reached
// the machine before one poll follow that poll's crc line.
bool keys_follow_crcs(const std::string& session) {
    std::istringstream in(session);
    std::string previous;
    for (std::string line; std::getline(in, line); previous = line)
        if (line.rfind("key ", 0) == 0 && previous.rfind("crc ", 0) != 0 && previous.rfind("key ", 0) != 0)
            return false;
    return true;
}

class SessionWindowTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool"})
            if (!have_tool(tool)) GTEST_SKIP() << tool << " is not installed";
        dir_ = fs::temp_directory_path() / ("sdl_session_test_" + std::to_string(getpid()) + "_" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        for (const char* d : {"window", "replay", "data"}) fs::create_directories(dir_ / d);
        ASSERT_TRUE(x_.start()) << "Xvfb did not start";
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    // Runs the program in the window with `args`, plays the steps and closes
    // the window; what it printed is in `errors`.
    void run_window(const std::string& program, const std::string& args, const std::vector<Step>& steps,
                    const std::string& title, std::string& errors, int exit_code = 0) {
        const fs::path err = dir_ / "window.err";
        pid_t pid = spawn({"sh", "-c", "exec " + program + " " + args + " 2>" + err.string()},
                          {{"DISPLAY", x_.display()},
                           {"SDL_VIDEODRIVER", "x11"},
                           {"SDL_AUDIODRIVER", "dummy"},
                           {"XDG_DATA_HOME", (dir_ / "data").string()},
                           {"DOSGAMES_SDL_STATS", "1"},
                           {"ASAN_OPTIONS", "detect_leaks=0"}},
                          dir_ / "window");
        std::string window;
        ASSERT_TRUE(wait_for([&] { return !(window = x_.find_window("^" + title)).empty(); }, 10000)) << "no window";
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        for (const Step& s : steps) {
            if (!s.key.empty()) x_.type_key(window, s.key);
            std::this_thread::sleep_for(std::chrono::milliseconds(s.pause_ms));
        }
        kill(pid, SIGTERM);  // closing the window
        int status = -1;
        ASSERT_TRUE(wait_exit(pid, 60000, status)) << "the window stayed open";
        errors = read_text(err);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == exit_code) << errors;
    }

    // Replays a session headless in the replay folder, with `tail` after it.
    int replay(const std::string& program, const std::string& session, const std::string& tail, std::string& errors) {
        const fs::path script = dir_ / "replay" / "session.script";
        std::ofstream(script) << session << tail;
        const fs::path err = dir_ / "replay.err";
        const std::string command = "cd " + (dir_ / "replay").string() + " && " + program +
                                    " --headless --script session.script 2>" + err.string();
        const int status = std::system(command.c_str());
        errors = read_text(err);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Records the steps and replays the recording headless elsewhere: every
    // key came to the same screen. Returns the session; `final_text` is the
    // replay's last teletype screen.
    std::string record_and_replay(const std::string& program, const std::string& title, const std::vector<Step>& steps,
                                  std::string& final_text) {
        std::string errors;
        run_window(program, "--record ../session.rec", steps, title, errors);
        const std::string session = read_text(dir_ / "session.rec");
        EXPECT_EQ(session.rfind("end\n"), session.size() - 4) << session;
        EXPECT_GT(count_lines(session, "key "), 3) << session;
        EXPECT_TRUE(keys_follow_crcs(session)) << session;
        EXPECT_EQ(replay(program, session, "text final.txt\n", errors), 0) << errors;
        final_text = read_text(dir_ / "replay" / "final.txt");
        return session;
    }

    XServer x_;
    fs::path dir_;
};

const std::vector<Step> BOARD_GAME_START =
    keys({"e"}, 2000) + keys({"space"}, 2000) + keys({"space"}, 1000) + keys({"space"}, 1000);

TEST_F(SessionWindowTest, TornixAtATimedLevelWithAFileLoadedReplaysHeadlessElsewhere) {
    fs::copy_file(fs::path(TORNIX_FILES) / "six.tgf", dir_ / "window" / "six.tgf");
    const std::vector<Step> steps = BOARD_GAME_START + keys({"minus", "minus", "minus"}) + keys({"v"}, 500) +
                                    keys({"s", "i", "x", "period", "t", "g", "f"}, 100) + keys({"Return"}, 1000) +
                                    keys({"space", "space", "space", "space", "space", "space"}, 300) +
                                    keys({"g"}, 6000) + keys({"g"}, 6000);
    std::string text;
    const std::string session = record_and_replay(TORNIX, "TORNIX", steps, text);
    EXPECT_NE(session.find("file \"six.tgf\" 56\n"), std::string::npos) << session;
    EXPECT_NE(text.find("Level:2"), std::string::npos) << text;
    EXPECT_NE(text.find("I move"), std::string::npos) << text;
}

// The book off (F2 on the options screen), level 3, then two moves of the
// computer (F2 in the game), each searched for its two seconds.
TEST_F(SessionWindowTest, TalvenAtLevelThreeWithTimedMovesReplaysHeadlessElsewhere) {
    const std::vector<Step> steps =
        keys({"e"}, 2000) + keys({"space"}, 2000) + keys({"space"}, 1000) + keys({"F2"}, 500) + keys({"space"}, 1000) +
        keys({"minus", "minus", "minus", "minus", "minus", "minus", "minus"}) + keys({"F2"}, 6000) + keys({"F2"}, 6000);
    std::string text;
    record_and_replay(TALVEN, "TALVEN", steps, text);
    EXPECT_NE(text.find("Level:3"), std::string::npos) << text;
    EXPECT_NE(text.find("#Mov: 2"), std::string::npos) << text;
    EXPECT_EQ(text.find("Pos: 0 "), std::string::npos) << "no search in\n" << text;
}

// The session with a `text` dump of the screen each key comes to, before
// each run of key lines: keyN.txt for the N-th run.
std::string with_key_screens(const std::string& session, int& runs) {
    std::istringstream in(session);
    std::string out, previous;
    runs = 0;
    for (std::string line; std::getline(in, line); previous = line) {
        if (line.rfind("key ", 0) == 0 && previous.rfind("key ", 0) != 0)
            out += "text key" + std::to_string(runs++) + ".txt\n";
        out += line + "\n";
    }
    return out;
}

// Two lives lost in traps, then the aliens' turns as the time-out runs out
// (they catch Zorb when their random moves bring them to him); F12 at the
// end saves the session with the last screen's CRC, and both the recording
// and the saved session replay headless to the same screens. Where the
// game stands at the end depends on the aliens, so the game is seen in the
// screens the keys came to.
TEST_F(SessionWindowTest, ZorbGameWithTimedTurnsReplaysHeadlessElsewhere) {
    const std::vector<Step> steps =
        keys({"e"}, 1500) + keys({"space"}, 1500) + keys({"space"}, 1500) + keys({"space"}, 4000) +
        keys({"8", "Home", "Left"}) + pause(4000) + keys({"Home", "Left", "Left", "Left", "Home"}) + pause(4000) +
        keys({"Left", "Left", "Left", "Left", "Left", "Left", "Left", "Left", "Left", "Left", "Left", "Left"}) +
        pause(30000) + keys({"F12"}, 1000);
    std::string text, errors;
    const std::string session = record_and_replay(ZORB, "CAPTAIN ZORB", steps, text);
    EXPECT_NE(session.find("tick "), std::string::npos) << session;
    int runs = 0;
    EXPECT_EQ(replay(ZORB, with_key_screens(session, runs), "", errors), 0) << errors;
    int in_game = 0;
    for (int n = 0; n < runs; ++n)
        in_game +=
            read_text(dir_ / "replay" / ("key" + std::to_string(n) + ".txt")).find("Level:1") != std::string::npos;
    EXPECT_GE(in_game, 3) << "keys that came to the game's screen, of " << runs;
    const std::string saved = read_text(dir_ / "data" / "dosgames" / (fs::path(ZORB).filename().string() + ".session"));
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(replay(ZORB, saved, "", errors), 0) << errors;
}

// --play at full speed gives the program the recording's answers: its own
// recording repeats the one it plays, crc lines (the screens) included.
TEST_F(SessionWindowTest, PlayShowsTheSameScreensAndAKeyTakesOver) {
    fs::copy_file(fs::path(TORNIX_FILES) / "six.tgf", dir_ / "window" / "six.tgf");
    const std::vector<Step> steps = BOARD_GAME_START + keys({"v"}, 500) +
                                    keys({"s", "i", "x", "period", "t", "g", "f"}, 100) + keys({"Return"}, 1000) +
                                    keys({"space", "space", "space"}, 300);
    std::string errors;
    run_window(TORNIX, "--record ../session.rec", steps, "TORNIX", errors);
    const std::string recorded = read_text(dir_ / "session.rec");
    fs::remove(dir_ / "window" / "six.tgf");  // the session holds it
    run_window(TORNIX, "--play ../session.rec --play-speed max --record ../played.rec",
               pause(3000) + keys({"space"}, 1000), "TORNIX", errors);
    const std::string played = read_text(dir_ / "played.rec");
    EXPECT_EQ(played.compare(0, body(recorded).size(), body(recorded)), 0) << recorded << "\n----\n" << played;
    // The SPACE after the end is the player's: one key more than recorded.
    EXPECT_EQ(count_lines(played, "key "), count_lines(recorded, "key ") + 1) << played;
    EXPECT_EQ(errors.find("not the one recorded"), std::string::npos) << errors;
}

// F12 saves the session at the next poll with that screen's CRC; --resume
// replays it without drawing and checks the CRC before it goes on live.
TEST_F(SessionWindowTest, SaveQuitAndResumeComeBackToTheSameScreen) {
    const std::vector<Step> steps =
        BOARD_GAME_START + keys({"1", "4", "Return", "9"}, 300) + pause(3000) + keys({"F12"}, 1000);
    std::string errors;
    run_window(TALVEN, "", steps, "TALVEN", errors);
    const fs::path saved = dir_ / "data" / "dosgames" / (fs::path(TALVEN).filename().string() + ".session");
    const std::string session = read_text(saved);
    ASSERT_FALSE(session.empty()) << "no session at " << saved;
    EXPECT_EQ(session.compare(session.size() - 4, 4, "end\n"), 0) << session;
    EXPECT_TRUE(keys_follow_crcs(session)) << session;
    EXPECT_NE(session.find("crc ", session.rfind("polls ")), std::string::npos) << "no crc of the saved screen";
    run_window(TALVEN, "--resume --record ../resumed.rec", pause(2000), "TALVEN", errors);
    EXPECT_NE(errors.find("replayed in"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("not the one recorded"), std::string::npos) << errors;
    const std::string resumed = read_text(dir_ / "resumed.rec");
    EXPECT_EQ(resumed.compare(0, body(session).size(), body(session)), 0) << session << "\n----\n" << resumed;
    // Headless, the saved session replays to the same screen too.
    EXPECT_EQ(replay(TALVEN, session, "", errors), 0) << errors;
}

// A recording that cannot be written is no silent loss: the window says so
// as the program ends, with exit code 1.
TEST_F(SessionWindowTest, ARecordingToAFullDiskFailsWithExitOne) {
    std::string errors;
    run_window(TORNIX, "--record /dev/full", keys({"e"}, 1000), "TORNIX", errors, 1);
    EXPECT_NE(errors.find("cannot write the recording '/dev/full': No space left on device"), std::string::npos)
        << errors;
}

}  // namespace
