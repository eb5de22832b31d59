// Runs the window probe on the real window host in a private X server:
// the first screen shows, a typed key reaches the program, and the speaker's
// tone comes out of the audio device with its length and pitch.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "x_server.h"

namespace {

using namespace xtest;

constexpr int AUDIO_RATE = 48000;
// TALVEN's chime: 500, 1000 and 750 Hz asked for (divisors 1331000 / hz),
// two display frames each at 70 Hz, the first from the moment it starts.
constexpr double FRAME_SAMPLES = AUDIO_RATE / 70.0;
constexpr double CHIME_HZ[3] = {1193182.0 / 2662, 1193182.0 / 1331, 1193182.0 / 1774};

// The chime's tones as heard: each half period between two zero crossings
// is given to the nearest of the three pitches; a tone's length is the sum of
// its half periods, and its place the mean of their positions.
struct HeardTone {
    double samples = 0;
    double place = 0;
};

std::array<HeardTone, 3> hear_chime(const std::vector<float>& s, size_t begin, size_t end) {
    std::array<HeardTone, 3> tones{};
    size_t previous = 0;
    for (size_t i = begin + 1; i < end; ++i) {
        if ((s[i - 1] < 0) == (s[i] < 0)) continue;
        if (previous) {
            double half = double(i - previous), best = 1e9;
            int nearest = 0;
            for (int t = 0; t < 3; ++t) {
                double d = std::fabs(half - AUDIO_RATE / (2 * CHIME_HZ[t]));
                if (d < best) best = d, nearest = t;
            }
            tones[nearest].samples += half;
            tones[nearest].place += half * double(i);
        }
        previous = i;
    }
    for (auto& t : tones)
        if (t.samples > 0) t.place /= t.samples;
    return tones;
}

struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
};

bool read_ppm(const fs::path& p, Image& img) {
    std::ifstream in(p, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> img.w >> img.h >> maxval;
    in.get();
    if (magic != "P6" || maxval != 255 || img.w <= 0 || img.h <= 0) return false;
    img.rgb.resize(size_t(img.w) * img.h * 3);
    in.read(reinterpret_cast<char*>(img.rgb.data()), std::streamsize(img.rgb.size()));
    return bool(in);
}

// Pixels of the screen's lower quarter within `tolerance` of the grey `level`.
size_t grey_in_lower_quarter(const Image& img, int level, int tolerance) {
    auto near = [&](uint8_t v) { return std::abs(int(v) - level) < tolerance; };
    size_t n = 0;
    for (size_t i = size_t(img.w) * size_t(img.h * 3 / 4) * 3; i + 2 < img.rgb.size(); i += 3)
        n += near(img.rgb[i]) && near(img.rgb[i + 1]) && near(img.rgb[i + 2]);
    return n;
}

std::vector<float> read_samples(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> s(bytes.size() / sizeof(float));
    std::memcpy(s.data(), bytes.data(), s.size() * sizeof(float));
    return s;
}

class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "import"})
            if (!have_tool(tool)) GTEST_SKIP() << tool << " is not installed";
        dir_ = fs::temp_directory_path() / ("sdl_window_test_" + std::to_string(getpid()));
        fs::create_directories(dir_);
        ASSERT_TRUE(x_.start()) << "Xvfb did not start";
        display_ = x_.display();
    }

    void TearDown() override {
        stop_process(probe_);
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    std::string x_command(const std::string& args) const { return x_.command(args); }
    std::string find_window(const std::string& name) const { return x_.find_window(name); }
    void type_key(const std::string& window, const std::string& key) const { x_.type_key(window, key); }

    XServer x_;
    fs::path dir_;
    std::string display_;
    pid_t probe_ = -1;
};

TEST_F(WindowTest, ShowsTheScreenTakesAKeyAndSoundsTheTone) {
    fs::path audio = dir_ / "audio.raw", key_file = dir_ / "key.txt", shot = dir_ / "shot.ppm";
    probe_ = spawn({WINDOW_PROBE},
                   {{"DISPLAY", display_},
                    {"SDL_VIDEODRIVER", "x11"},
                    {"SDL_AUDIODRIVER", "disk"},
                    {"SDL_DISKAUDIOFILE", audio.string()},
                    {"PROBE_KEY_FILE", key_file.string()},
                    // The X, D-Bus and GL libraries keep allocations until exit.
                    {"ASAN_OPTIONS", "detect_leaks=0"}},
                   dir_);
    std::string window;
    ASSERT_TRUE(wait_for([&] { return !(window = find_window("^PROBE$")).empty(); }, 5000)) << "no window";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    // The first screen: light-grey text on black.
    ASSERT_EQ(std::system(x_command("import -window root -depth 8 ppm:" + shot.string()).c_str()), 0);
    Image img;
    ASSERT_TRUE(read_ppm(shot, img));
    size_t grey = 0, lit = 0;
    for (size_t i = 0; i < img.rgb.size(); i += 3) {
        int r = img.rgb[i], g = img.rgb[i + 1], b = img.rgb[i + 2];
        lit += r + g + b > 60;
        grey += std::abs(r - 0xAA) < 0x20 && std::abs(g - 0xAA) < 0x20 && std::abs(b - 0xAA) < 0x20;
    }
    EXPECT_GT(grey, 40u) << "no light-grey text on the screen";
    EXPECT_LT(lit, img.rgb.size() / 3 / 20) << "more than text is lit";
    EXPECT_EQ(grey_in_lower_quarter(img, 0x80, 0x30), 0u) << "the end line before the end";

    // A typed key reaches the program.
    type_key(window, "k");
    ASSERT_TRUE(wait_for([&] { return read_text(key_file).find('\n') != std::string::npos; }, 5000))
        << "the key did not arrive";
    EXPECT_EQ(read_text(key_file), std::to_string(int('k')) + "\n");

    // The program has ended: the window says so and the next key closes it.
    ASSERT_TRUE(wait_for([&] { return !find_window("PROBE - press a key").empty(); }, 5000));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(std::system(x_command("import -window root -depth 8 ppm:" + shot.string()).c_str()), 0);
    ASSERT_TRUE(read_ppm(shot, img));
    EXPECT_GT(grey_in_lower_quarter(img, 0x80, 0x30), 40u) << "no grey end line at the bottom";
    type_key(window, "q");
    int status = -1;
    ASSERT_TRUE(wait_exit(probe_, 5000, status)) << "the window stayed open";
    probe_ = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // The chime: three tones, five to six frames in all.
    std::vector<float> s = read_samples(audio);
    auto loud = [](float v) { return std::fabs(v) > 0.05f; };
    auto first = std::find_if(s.begin(), s.end(), loud);
    ASSERT_NE(first, s.end()) << "no sound in " << s.size() << " samples";
    auto last = std::find_if(s.rbegin(), s.rend(), loud).base();
    double length = double(last - first);
    const double late = AUDIO_RATE * 0.02;  // the program may wake a little late at a change
    EXPECT_GT(length, 5 * FRAME_SAMPLES - 24);
    EXPECT_LT(length, 6 * FRAME_SAMPLES + 3 * late);
    // In order, the second and third two frames long, the first one to two.
    auto tones = hear_chime(s, size_t(first - s.begin()), size_t(last - s.begin()));
    EXPECT_LT(tones[0].place, tones[1].place);
    EXPECT_LT(tones[1].place, tones[2].place);
    EXPECT_GT(tones[0].samples, FRAME_SAMPLES - late);
    EXPECT_LT(tones[0].samples, 2 * FRAME_SAMPLES + late);
    for (int t : {1, 2}) {
        EXPECT_GT(tones[t].samples, 2 * FRAME_SAMPLES - late) << t;
        EXPECT_LT(tones[t].samples, 2 * FRAME_SAMPLES + late) << t;
    }
}

}  // namespace
