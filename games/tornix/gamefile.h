// Game files (read only) and the replay that rebuilds a game from its record.
#pragma once
#include <cstddef>
#include <cstdint>

#include "board.h"

namespace tornix {

constexpr int GAME_FILE_BYTES = 2 * RECORD_WORDS;  // 3998
constexpr int HEADER_BASE = 5000;
constexpr int MAX_FILE_RECORD = 1000;

enum class LoadStatus {
    LOADED,
    NOT_A_GAME,  // first word outside 5000..6000: no message
    REJECTED,    // damaged: `message` says why
};

struct LoadResult {
    LoadStatus status;
    const char* message;  // for REJECTED
    bool replay_stopped;  // LOADED, but an illegal move ended the replay (the chime)
};

// Makes the loaded bytes (at most GAME_FILE_BYTES are read) the current
// game and replays it silently. Everything is checked first: a file that is
// not taken leaves the game exactly as it was, record included. Rejected:
// W or H outside 4..19, a start flag other than 0 or 1, a record entry whose
// side is not 1 or 2 or whose square is off the board (0, 0 is a pass), and
// with a stored start a first side other than 1 or 2, a code other than
// -4, 0, 1, 2, anything but -4 on the border, or words past the data.
LoadResult load_game(ReversiGame& g, const uint8_t* data, size_t size);

// Replay in steps, so that the screen can show each one and wait for a key.
struct ReplayStep {
    int side, x, y;
    bool pass;
};

// Rebuilds the start position; returns the number of entries to replay (m).
int begin_replay(ReversiGame& g);
// Decodes entry k (1..m): sets the side to move to the entry's side.
ReplayStep decode_replay_entry(ReversiGame& g, int k);
// Plays the decoded entry; false for an illegal move (the replay ends there).
bool apply_replay_entry(ReversiGame& g, const ReplayStep& step);
// After the last entry: the other side of its side moves.
void finish_replay(ReversiGame& g, const ReplayStep& last);
// The whole replay without showing it; false when an illegal move ended it.
bool replay_silently(ReversiGame& g);

}  // namespace tornix
