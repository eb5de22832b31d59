// Small positions for the QUARN engine tests, written in QUARN's numbering.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "games/quarn/board.h"
#include "games/quarn/fen.h"
#include "games/quarn/movegen.h"
#include "games/quarn/search.h"

namespace quarn_test {

// A board of the given size and mode holding the FEN's position (the start
// position when the FEN is empty).
inline void set_position(quarn::Board& b, const std::string& fen, int16_t mode = quarn::MODE_NORMAL, int width = 8,
                         int height = 8, int parity = 0) {
    b.settings = quarn::Settings{};
    b.settings.board_width = static_cast<int16_t>(width);
    b.settings.board_height = static_cast<int16_t>(height);
    b.settings.corner_parity = static_cast<int16_t>(parity);
    b.settings.men_per_side = quarn::default_men(width, height);
    b.settings.game_mode = mode;
    if (fen.empty()) {
        quarn::setup_board(b);
    } else {
        ASSERT_TRUE(quarn::load_fen(b, fen)) << fen;
    }
}

inline int sq(const quarn::Board& b, int number) { return b.playable_squares[number]; }

// Clock and keyboard of a test: the clock moves by tick_step on every read;
// the queued keys are handed out one a poll, then 0.
struct ScriptedIO : quarn::SearchIO {
    uint32_t now = 500, tick_step = 0;
    std::deque<int> keys;
    int polls = 0, shown = 0, iterations = 0;
    std::vector<int> iteration_iq;
    uint32_t read_ticks() override { return now += tick_step; }
    int poll_key() override {
        ++polls;
        if (keys.empty()) return 0;
        const int key = keys.front();
        keys.pop_front();
        return key;
    }
    void show_iteration(int iq, int32_t) override {
        ++iterations;
        iteration_iq.push_back(iq);
    }
    void show_progress(const talven::RootProgress&) override { ++shown; }
};

struct Engine {
    quarn::Board board;
    quarn::MoveList moves;
    quarn::SearchState search;
    ScriptedIO io;
    quarn::RandomGenerator random;
    quarn::SearchContext ctx{board, moves, search, io, random};
    Engine() { quarn::init_search(search); }
    void untimed(int iq) {
        search.timed = false;
        search.iq = static_cast<int16_t>(iq);
    }
    void timed(int seconds, int tick_step) {
        search.timed = true;
        search.second_unit = seconds;
        search.budget_ticks = seconds * 182 / 10;
        io.tick_step = static_cast<uint32_t>(tick_step);
        search.start_ticks = io.now;
    }
    // The chosen move as square numbers "from-to".
    std::string best_move() const {
        const int from = search.best_from[1];
        if (from <= 0) return "none";
        return std::to_string(board.square_number[from]) + "-" +
               std::to_string(board.square_number[from + search.best_offset[1]]);
    }
};

inline std::unique_ptr<Engine> make_engine() { return std::make_unique<Engine>(); }

}  // namespace quarn_test
