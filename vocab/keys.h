#pragma once
// Key codes as the programs read them through DOS: one character a poll,
// extended keys as their scan code (F1..F10 read as ';'..'D').

namespace vocab {

constexpr int KEY_CTRL_C = 3;
constexpr int KEY_CTRL_F = 6;
constexpr int KEY_BS = 8;
constexpr int KEY_TAB = 9;
constexpr int KEY_ENTER = 13;
constexpr int KEY_ESC = 27;
constexpr int KEY_SPACE = 32;

constexpr int KEY_F1 = ';';
constexpr int KEY_F2 = '<';
constexpr int KEY_F3 = '=';
constexpr int KEY_F4 = '>';
constexpr int KEY_F5 = '?';
constexpr int KEY_F6 = '@';
constexpr int KEY_F7 = 'A';
constexpr int KEY_F8 = 'B';
constexpr int KEY_F9 = 'C';
constexpr int KEY_F10 = 'D';

constexpr int KEY_HOME = 'G';
constexpr int KEY_UP = 'H';
constexpr int KEY_PGUP = 'I';
constexpr int KEY_LEFT = 'K';
constexpr int KEY_RIGHT = 'M';
constexpr int KEY_END = 'O';
constexpr int KEY_DOWN = 'P';
constexpr int KEY_PGDN = 'Q';
constexpr int KEY_INS = 'R';
constexpr int KEY_DEL = 'S';

// CTRL with a letter: 1 for CTRL-A up to 26 for CTRL-Z.
constexpr int key_ctrl(char letter) { return letter - 'A' + 1; }

// Cursor key map shared by the board games: position i (mod 8) of a key
// selects direction i (keypad digits, then the same keys as scan codes).
constexpr const char* CURSOR_KEYS = "12346789OPQKMGHI";

}  // namespace vocab
