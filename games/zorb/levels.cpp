// The twelve built-in levels. A record is the tile word, the operation and
// its argument, then the operation's extra words:
//   t, x, y                          put
//   t, 100 + x, y, dx, dy, count     line
//   t, 200 / 201, n                  per-turn scatter (201 keeps passages)
//   t, 210 / 211, n                  scatter (211 keeps passages)
//   back, 300, path, fill, pace, step, xmin, ymin, xmax, ymax    maze
// Each level opens with its tag, the seed, the turn time-out and the smart
// threshold.
#include "world.h"

namespace zorb {

const int16_t LEVEL_SCRIPT[] = {
    // 1: Easy, Easy!
    1001, 0, 45, 6,
    4, 300, 14, -1, 2, 4, 3, 4, 36, 17,
    1, 19, 18,
    13, 18, 5,
    10, 210, 4,
    5, 210, 7,
    3, 211, 20,
    9, 210, 6,
    14, 201, 1,
    // 2: The Alien Generator
    1002, 0, 40, 9,
    0, 300, 3, 4, 4, 2, 6, 2, 32, 18,
    1, 3, 10,
    4, 105, 3, 0, 1, 15,
    4, 133, 3, 0, 1, 15,
    13, 36, 14,
    26, 36, 10,
    10, 210, 4,
    9, 210, 6,
    5, 210, 6,
    14, 210, 20,
    // 3: The Invisible Maze
    1003, 0, 40, 5,
    0, 300, 3, 3, 4, -1, 8, 8, 16, 12,
    39, 300, 14, -1, 2, 2, 2, 3, 36, 17,
    0, 300, 3, 0, 4, -1, 8, 8, 16, 12,
    1, 33, 10,
    13, 10, 9,
    26, 12, 10,
    10, 210, 3,
    3, 211, 15,
    9, 210, 3,
    5, 210, 7,
    // 4: Not Nice at all
    1004, 0, 35, 0,
    1, 33, 18,
    13, 3, 3,
    4, 110, 2, 0, 1, 12,
    4, 119, 6, 0, 1, 14,
    4, 128, 2, 0, 1, 12,
    26, 38, 4,
    10, 210, 2,
    5, 210, 10,
    4, 201, 5,
    // 5: The Long & Winding Road
    1005, 0, 35, 9,
    0, 300, 3, 39, 4, 2, 1, 2, 38, 18,
    1, 28, 14,
    13, 2, 2,
    13, 2, 14,
    26, 2, 10,
    0, 2, 9,
    0, 2, 11,
    10, 210, 4,
    9, 210, 4,
    5, 210, 10,
    // 6: Freeze 'n' Eat
    1006, 0, 30, 10,
    1, 5, 17,
    13, 33, 3,
    26, 33, 10,
    10, 210, 2,
    5, 210, 8,
    9, 210, 15,
    4, 210, 60,
    4, 200, 6,
    // 7: Middle Earth
    1007, 0, 30, 0,
    0, 300, 3, 4, 4, 2, 1, 6, 38, 14,
    1, 19, 18,
    13, 19, 2,
    10, 210, 3,
    4, 104, 5, 1, 0, 35,
    4, 101, 15, 1, 0, 35,
    5, 210, 18,
    26, 19, 3,
    9, 210, 6,
    14, 200, 1,
    // 8: It's Raining!
    1008, 0, 30, 0,
    1, 1, 10,
    13, 38, 10,
    26, 38, 4,
    5, 210, 8,
    10, 210, 4,
    9, 210, 10,
    14, 200, 12,
    // 9: Wall of Death
    1009, 0, 25, 16,
    1, 33, 10,
    13, 5, 10,
    10, 18, 7,
    5, 106, 2, 0, 1, 16,
    4, 110, 2, 0, 1, 12,
    4, 119, 6, 0, 1, 14,
    4, 128, 2, 0, 1, 12,
    26, 38, 4,
    4, 38, 5,
    14, 200, 1,
    3, 210, 34,
    14, 210, 34,
    9, 210, 4,
    5, 210, 7,
    // 10: The Dark Labyrinth
    1010, 0, 25, 0,
    0, 300, 4, 39, 4, 2, 1, 2, 15, 18,
    0, 300, 4, 39, 4, 2, 24, 2, 38, 18,
    4, 116, 5, 0, 1, 12,
    4, 123, 5, 0, 1, 12,
    1, 3, 10,
    13, 33, 10,
    10, 210, 5,
    5, 210, 16,
    26, 19, 10,
    9, 210, 6,
    // 11: Pandora's Box
    1011, 0, 20, 14,
    1, 33, 10,
    13, 1, 2,
    5, 101, 3, 1, -1, 2,
    5, 101, 4, 1, -1, 3,
    5, 101, 5, 1, -1, 4,
    5, 101, 6, 1, -1, 5,
    5, 101, 7, 1, -1, 6,
    5, 101, 8, 1, -1, 7,
    4, 101, 9, 1, -1, 8,
    4, 101, 10, 1, -1, 9,
    26, 33, 4,
    4, 33, 5,
    4, 34, 4,
    4, 32, 4,
    9, 2, 9,
    9, 3, 8,
    14, 210, 30,
    3, 200, 1,
    // 12: The Final Conflict
    1012, 0, 20, 10,
    1, 33, 10,
    13, 3, 10,
    4, 210, 100,
    5, 210, 10,
    4, 200, 7,
    9999,
};

const int LEVEL_SCRIPT_SIZE = int(sizeof(LEVEL_SCRIPT) / sizeof(LEVEL_SCRIPT[0]));

const char LEVEL_NAMES[] =
    ":Easy, Easy!:The Alien Generator:The Invisible Maze:Not Nice at all:The Long & Winding Road:Freeze 'n' "
    "Eat:Middle Earth:It's Raining!:Wall of Death:The Dark Labyrinth:Pandora's Box:The Final Conflict:THATS ALL "
    "FOLKS!:";

}  // namespace zorb
