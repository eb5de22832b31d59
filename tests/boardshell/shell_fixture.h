#pragma once
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "boardshell/shell.h"
#include "descriptions.h"
#include "fixture.h"

// A game for the shell: a board array, and a record of the hooks called.
struct FakeGame : boardshell::GameHooks {
    std::array<int16_t, boardshell::MAX_SQUARES> board{};
    std::vector<int> moves_at;        // cursor square index of each ENTER
    std::vector<uint64_t> moves_us;   // the virtual time of each ENTER
    std::vector<int> computer_sides;  // side of each computer move
    int panels = 0, shows = 0, helps = 0;
    bool move_result = true;
    // Virtual time each move takes (the human's input, the computer's search).
    platform::VirtualHost* host = nullptr;
    uint64_t think_us = 0;

    void think() {
        if (host) host->now += think_us;
    }

    int board_value(boardshell::Shell&, int index) override {
        return index >= 0 && index < int(board.size()) ? board[index] : 0;
    }
    void show_status_panel(boardshell::Shell&) override { ++panels; }
    bool human_move(boardshell::Shell& shell) override {
        moves_at.push_back(boardshell::square_index(shell.geometry, shell.cursor.column, shell.cursor.row));
        if (host) moves_us.push_back(host->now);
        think();
        return move_result;
    }
    void computer_move(boardshell::Shell& shell) override {
        computer_sides.push_back(shell.play.side);
        think();
    }
    void show_moves(boardshell::Shell&) override { ++shows; }
    void show_help(boardshell::Shell&) override { ++helps; }
};

// Steps applied in order from the host's pump: each waits for the previous
// key to be read and for its delay (virtual microseconds) to pass.
struct ShellFixture : ConsoleFixture {
    struct Step {
        uint64_t delay_us;
        std::function<void()> act;
    };
    struct Timeout {};

    std::deque<Step> steps;
    uint64_t last_step_us = 0;
    uint64_t limit_us;
    FakeGame game;
    boardshell::Shell shell;

    explicit ShellFixture(console::Program p, int adapter = console::ADAPTER_EGA) : ConsoleFixture(p) {
        console::display.adapter = adapter;
        limit_us = host.now + 600'000'000ull;
        host.on_pump = [this] { pump_steps(); };
        boardshell::init_shell(shell, description_of(p), game);
        game.host = &host;
        console::init_graphics();
    }

    void pump_steps() {
        if (host.now > limit_us) throw Timeout{};
        while (!steps.empty() && !machine.key_waiting() && host.now >= last_step_us + steps.front().delay_us) {
            Step s = std::move(steps.front());
            steps.pop_front();
            last_step_us = host.now;
            s.act();
        }
    }

    void key(int ascii, uint64_t delay_us = 100'000) {
        steps.push_back({delay_us, [this, ascii] { machine.push_key(uint8_t(ascii), 0); }});
    }
    void keys(const std::string& s) {
        for (char c : s) key(uint8_t(c));
    }
    void extended(int scan, uint64_t delay_us = 100'000) {
        steps.push_back({delay_us, [this, scan] { machine.push_key(0, uint8_t(scan)); }});
    }
    void mouse(int x, int y, int buttons, uint64_t delay_us = 100'000) {
        steps.push_back({delay_us, [this, x, y, buttons] { machine.set_mouse(x, y, buttons); }});
    }
    void then(std::function<void()> f, uint64_t delay_us = 100'000) { steps.push_back({delay_us, std::move(f)}); }

    // Runs the loop to its end; false when it did not end in virtual time.
    bool run_loop() {
        try {
            boardshell::run_command_loop(shell);
        } catch (const Timeout&) {
            return false;
        }
        return true;
    }

    int pixel(int x, int y) const { return machine.video.get_pixel(x, y); }
    std::string text_at(int row, int column, int length) const { return row_text(row, column, length); }
};
