// TORNIX's game-file loader on any bytes: a file it does not take leaves the
// game as it was; a file it takes gives a sound board that the computer
// player can move on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "gamefile.h"
#include "search.h"
#include "weights.h"

namespace {

// Loads any bytes over a known game in progress and aborts when the loader breaks its contract. A
// refused file must leave the game byte for byte as it was. An accepted one must pass the board,
// title and side checks, and again the board check after the computer has moved. The clock and
// keyboard used for that move stand still.
struct QuietIO : tornix::SearchIO {
    int32_t read_ticks() override { return 0; }
    int poll_key() override { return 0; }
};

// Aborts directly, so the checks also work in builds where assert is switched off.
void check(bool ok) {
    if (!ok) std::abort();
}

// The title and the extra move make this game differ from a new one, so a loader that resets the
// game before refusing a file is caught.
void start_game(tornix::ReversiGame& g) {
    g = tornix::ReversiGame{};
    g.settings.board_width = g.settings.board_height = 10;
    g.settings.corner_shape = 5;
    tornix::new_game(g);
    std::strcpy(g.title, "before");
    check(tornix::play_move(g, 4, 5, tornix::BLACK).legal);
    g.side_to_move = tornix::WHITE;
}

void check_border(const tornix::ReversiGame& g) {
    const int w = g.settings.board_width, h = g.settings.board_height;
    // The size is checked first because the loops below index the board with it.
    check(w >= tornix::MIN_WIDTH && w <= tornix::MAX_WIDTH && h >= tornix::MIN_WIDTH && h <= tornix::MAX_WIDTH);
    check(g.settings.stride == w + 2);
    for (int y = 0; y <= h + 1; ++y)
        for (int x = 0; x <= w + 1; ++x) {
            const bool border = x == 0 || y == 0 || x == w + 1 || y == h + 1;
            const int16_t code = g.board[tornix::square_index(g, x, y)];
            // The ring around the board must be OFF_BOARD, while a point inside may be OFF_BOARD
            // as well.
            check(border ? code == tornix::OFF_BOARD : code >= tornix::OFF_BOARD && code <= tornix::BLACK);
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Static objects are allocated once and reused; start_game resets the game for each input, but
    // search carries over.
    static auto game = std::make_unique<tornix::ReversiGame>();
    static auto before = std::make_unique<tornix::ReversiGame>();
    static auto search = std::make_unique<tornix::SearchState>();
    start_game(*game);
    *before = *game;
    const tornix::LoadResult r = tornix::load_game(*game, data, size);
    if (r.status != tornix::LoadStatus::LOADED) {
        check(std::memcmp(game.get(), before.get(), sizeof(tornix::ReversiGame)) == 0);
        return 0;
    }
    check_border(*game);
    check(std::strlen(game->title) <= tornix::TITLE_LENGTH);
    check(game->side_to_move == tornix::WHITE || game->side_to_move == tornix::BLACK);
    // The computer moves at level 0 on what was loaded.
    game->settings.level_seconds = 0;
    // Seeded from the input's size, so the same input draws the same numbers.
    uint32_t random = uint32_t(size);
    tornix::count_discs(*game, random);
    QuietIO io;
    tornix::SearchContext ctx{*game, *search, io, random};
    tornix::computer_move(ctx);
    check_border(*game);
    return 0;
}
