// TALVEN's program on a headless machine: keys handed out at given virtual
// times, speaker changes recorded, the screen's text and pixels read back.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/console.h"
#include "fen.h"
#include "platform/headless/virtual_host.h"
#include "platform/machine.h"
#include "program.h"

namespace talven_program_test {

// A limit of 600 seconds in virtual time. A program waiting for a key that no test queued would
// otherwise pump without end; past this point on_pump throws instead.
constexpr uint64_t TIME_LIMIT_US = 600'000'000;

// not_before_us is an absolute virtual time, worked out by key() from the moment of queueing.
struct TimedKey {
    uint8_t key;
    uint64_t not_before_us;
};

struct Tone {
    uint64_t time_us;
    bool on;
    uint16_t divisor;
};

class ProgramFixture {
public:
    // The machine is attached first, since the program is created and initialised on top of it.
    // Both callbacks hold this, so the fixture must stay at the address where it was built.
    explicit ProgramFixture(bool second = false) {
        console::attach(machine, console::Program::Talven, second);
        console::display.adapter = console::ADAPTER_EGA;
        machine.adapter = platform::Adapter::EGA;
        host.on_pump = [this] {
            if (host.now > TIME_LIMIT_US) throw std::runtime_error("waited for a key that never came");
            // Keys go out one at a time and in queue order: a key that is due still waits while
            // the machine holds an unread one or while an earlier entry is not yet due.
            if (!keys.empty() && !machine.key_waiting() && host.now >= keys.front().not_before_us) {
                machine.push_key(keys.front().key, 0);
                keys.pop_front();
            }
        };
        host.on_speaker = [this](const platform::SpeakerEvent& e) {
            // The tone is recorded before on_tone runs, so the hook already finds it in tones.
            tones.push_back({e.time_us, e.on, e.divisor});
            if (on_tone) on_tone(e);
        };
        t = std::make_unique<talven::Talven>();
        talven::init_talven(*t, second);
    }

    // A game of the settings as play_game starts it, up to the command loop.
    void start_game() {
        talven::setup_board(t->board);
        boardshell::set_board_size(t->shell, t->board.width, t->board.height);
        boardshell::load_board_bitmaps(t->shell);
        t->shell.geometry.board_flipped = t->board.settings.board_flipped;
        t->shell.play.side = t->board.side_to_move;
        t->shell.level.time_used = t->shell.level.moves_counted = 0;
        console::init_graphics();
        boardshell::draw_board(t->shell);
    }
    // A position in FEN on the current settings (no book: not from the start).
    void start_position(const std::string& fen) {
        // A normal game is started first, then the FEN position replaces its pieces. A failed
        // ASSERT_TRUE leaves only this function; the calling test goes on.
        start_game();
        std::string error;
        ASSERT_TRUE(talven::load_fen(t->board, fen, error)) << error;
        t->board.from_start = 0;
        t->shell.play.side = t->board.side_to_move;
        boardshell::draw_board(t->shell);
    }
    void key(uint8_t k, double after_seconds = 0) { keys.push_back({k, host.now + uint64_t(after_seconds * 1e6)}); }

    std::string row_text(int row, int column, int length) const {
        // row and column count from 1, while text_char takes the column first and counts from 0.
        std::string s;
        for (int i = 0; i < length; ++i) s += char(machine.video.text_char(column - 1 + i, row - 1));
        return s;
    }
    std::string status_row(int row, int length) const { return row_text(row, console::display.status_column, length); }
    int square(int number) const { return t->board.playable_squares[number]; }
    // A sum over the pixels of square (c, r) as the screen shows it.
    uint64_t square_signature(int c, int r) const {
        // A flipped board shows the square elsewhere, hence the detour through shown_square.
        // Multiplying by 31 before adding each pixel makes the result depend on where the colours
        // are, not just on how many there are.
        const boardshell::Geometry& g = t->shell.geometry;
        const boardshell::Cursor at = boardshell::shown_square(g, c, r);
        const boardshell::ScreenPos p = boardshell::square_position(g, at.column, at.row);
        uint64_t sum = 0;
        for (int y = 0; y < g.square_rows; ++y)
            for (int x = 0; x < 8 * g.square_bytes; ++x)
                sum = sum * 31 + uint64_t(machine.video.get_pixel(8 * p.x + x, p.y + y));
        return sum;
    }
    // Speaker-on events sounding hz.
    int tones_at(int hz) const {
        // The quotient is cut to a whole number, as in 1331000 / 500 = 2662, and fits 16 bits for
        // hz of 21 or more.
        const uint16_t divisor = uint16_t(1331000 / hz);
        int n = 0;
        for (const Tone& e : tones) n += e.on && e.divisor == divisor;
        return n;
    }

    // Declared before machine, which is constructed from it.
    platform::VirtualHost host;
    platform::Machine machine{host};
    std::unique_ptr<talven::Talven> t;
    std::deque<TimedKey> keys;
    std::vector<Tone> tones;
    std::function<void(const platform::SpeakerEvent&)> on_tone;
};

}  // namespace talven_program_test
