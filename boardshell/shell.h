#pragma once
// The board-game shell: board geometry and drawing, the command loop with
// cursor, command keys and pull-down menu, turns, response time, status panel
// frame and title screen frame. A game reaches it through GameHooks; every
// per-program fact is a row of ProgramRow keyed by console::Program.
#include <array>
#include <cstdint>

#include "console/program.h"

namespace boardshell {

using console::Program;

constexpr int MAX_SIDE = 19;  // widest board (TORNIX)
constexpr int MAX_STRIDE = MAX_SIDE + 2;
constexpr int MAX_SQUARES = MAX_STRIDE * (MAX_SIDE + 2);

// The working bitmap buffer: up to 8 bitmaps of the largest size (SUMMET's
// 7 bytes x 42 rows x 4 planes).
constexpr int MAX_BITMAPS = 8;
constexpr int MAX_BITMAP_BYTES = 7 * 42 * 4;

// Title border ring, in small squares.
constexpr int TITLE_COLUMNS = 26;
constexpr int TITLE_ROWS = 19;

// Command index of a command that came from the mouse.
constexpr int MOUSE_COMMAND = 100;

enum class EscAction : int8_t {
    Prompt,        // TALVEN: blinking "ABORT  (y,n) ?" with delay_frames
    TornixPrompt,  // shown once, chime once, the "?" blinks by ticks
    Leave,         // BELMOR, SUMMET: leave the game at once, auto-play or not
    LeaveUnlessAuto,  // QUARN: ends auto-play if on, else leaves at once
};

// Shared commands a program has (bits of ProgramRow::shared).
enum SharedCommand : uint32_t {
    CMD_ENTER = 1u << 0,         // ENTER / left click: move input, then the reply
    CMD_SHOW = 1u << 1,          // F1: hooks.show_moves
    CMD_GO = 1u << 2,            // F2, "g": computer move
    CMD_AUTO = 1u << 3,          // F3: auto_play := 1
    CMD_TWO_PLAYER = 1u << 4,    // F5
    CMD_FLIP = 1u << 5,          // F6: board_flipped
    CMD_SOUND = 1u << 6,         // F7: sound_on
    CMD_MOUSE = 1u << 7,         // F9: use_mouse
    CMD_HELP = 1u << 8,          // F10 (and "h" where the string has it)
    CMD_LEVEL = 1u << 9,         // "+", "-"
    CMD_PALETTE = 1u << 10,      // "m": palette_set := 16 - palette_set
    CMD_ABOUT = 1u << 11,        // "*"
    CMD_BEST_LINE = 1u << 12,    // CTRL-B
    CMD_F6_PALETTE = 1u << 13,   // QUARN: F6 toggles the palette set
};

// Status panel rows of the shared entries (0 = the program has none).
struct PanelRows {
    int8_t two_player = 0;
    int8_t iq = 0;
    int8_t level = 0;
    int8_t side = 0;
    int8_t cursor = 0;
    int8_t prompt = 0;  // "ABORT  (y,n) ?"
    int8_t two_player_colour = 5;
    const char* two_player_text = "Two Player!";
    int8_t hint = 0;         // "Try THESE!" (with " Hit SPACE." when hint_second is 0)
    int8_t hint_second = 0;  // "Hit SPACE..."
};

struct PanelText {
    int8_t row;
    int8_t colour;
    const char* text;
};

// Everything the shell knows about one program.
struct ProgramRow {
    Program program;
    const char* command_keys;  // first 16: the cursor key map
    const char* menu_items;    // nullptr: no menu and no mouse (SUMMET)
    int8_t menu_count;
    int8_t cursor_code;        // drawn for the cursor square
    int16_t marker_value;      // board value drawn as marker_code (-8 / -4)
    int8_t marker_code;
    bool piece_codes;          // draw_piece (TALVEN, QUARN) or draw_square_bitmap
    bool has_flip;             // TALVEN
    bool solid_extra;          // the set gains an all-ones bitmap (index 6 draughts, else 4)
    bool ctrl_c_leaves;        // CTRL-C leaves the command loop
    bool cursor_waits_retrace; // wait_retrace before the cursor at the top
    bool cursor_hidden_in_auto;// no cursor drawn while auto_play
    EscAction esc;
    int8_t side_sum;           // other side = side_sum - side (6, 3; SUMMET 1)
    int8_t first_side;
    uint32_t shared;           // SharedCommand bits
    int32_t level_start;       // level_seconds at start
    int16_t iq_easy;           // iq when the level falls to 0
    bool tornix_steps;         // "+" steps of TORNIX
    bool hard_limit;           // TALVEN: 2 x budget
    PanelRows panel;
    const PanelText* panel_texts;  // fixed rows, ends with row 0
    int8_t title_x;            // text column of the title and intro
    bool title_sweep_first;    // sweep before the options line and border
    bool title_new_images;     // TORNIX's decoration step
    bool centre_cursor;        // cursor starts at (W / 2, H / 2), else (1, 1)
    bool title_ctrl_c;         // CTRL-C returns from the title screen
    bool retrace_in_auto;      // TORNIX: the retrace wait stays in auto-play
    bool every_poll;           // TALVEN, QUARN: blink and mouse on every poll, a key or not
};

// second_build: TALVEN's second build (no "h", CTRL-B or CTRL-C).
const ProgramRow& program_row(Program p, bool second_build = false);

// Board display geometry (one set a program).
struct Geometry {
    int16_t width = 8;          // W
    int16_t height = 8;         // H
    int16_t stride = 10;        // W + 2
    int16_t square_bytes = 7;   // square width, bytes
    int16_t square_rows = 41;   // square height, pixel rows
    int16_t x0 = 1;             // byte column of the left edge
    int16_t y0 = 1;             // pixel row of the top edge
    int16_t board_flipped = 0;  // TALVEN only
};

struct ScreenPos {
    int x;  // byte column
    int y;  // pixel row
};

// The working buffer all drawing reads.
struct PieceBuffer {
    std::array<uint8_t, MAX_BITMAPS * MAX_BITMAP_BYTES> bytes{};
    int16_t count = 0;
    int16_t bitmap_bytes = 0;
    int16_t square_bytes = 0;
    int16_t square_rows = 0;
};

// One set of packed bitmaps in the programs' format.
struct BitmapSet {
    const uint8_t* data = nullptr;
    int16_t count = 0;
    int16_t bytes_wide = 0;
    int16_t rows = 0;
    int16_t planes = 4;  // 4 EGA/VGA, 1 CGA
};

// A program's pictures. TALVEN / QUARN: 6 board bitmaps (7 bytes wide),
// cropped for large boards; TORNIX / BELMOR: 4 large ones, halved (EGA) or
// cga_small (CGA) for W > 9; SUMMET: cells of 7 x 42 / 7 x 24.
struct PieceArt {
    BitmapSet ega, cga;
    BitmapSet cga_small;
    BitmapSet title_ega, title_cga;
};

struct Cursor {
    int16_t column = 1;
    int16_t row = 1;
};

// Turns and modes of the running game.
struct PlayState {
    int16_t side = 2;
    int16_t auto_play = 0;
    int16_t two_player = 0;
    int16_t best_line = 1;      // TALVEN's CTRL-B switch
    int16_t index = -1;         // command index of the last key
    bool leave_game = false;    // set by any hook to end the command loop
    int16_t blink_bit = 0;      // tick bit 2 seen last
    uint32_t pass_tick = 0;     // the tick count the blink read last
    bool button_held = false;   // the left button gave the last mouse ENTER and is still down
    uint32_t held_tick = 0;     // the pass tick of that ENTER
};

// Response time ("Level").
struct LevelState {
    int32_t level_seconds = 10;
    int16_t iq = 0;
    int32_t budget_ticks = 0;
    int32_t hard_limit_ticks = 0;  // TALVEN; 0 = none
    int32_t time_used = 0;         // seconds, the game's total (add_time_used)
    int32_t moves_counted = 0;     // the game's count; change_level clears both
};

struct GameHooks;

// The shell's state, owned by the game.
struct Shell {
    Program program = Program::Talven;
    const ProgramRow* row = nullptr;
    Geometry geometry;
    PieceBuffer pieces;
    PieceArt art;
    Cursor cursor;
    PlayState play;
    LevelState level;
    GameHooks* hooks = nullptr;
};

// What a game gives the shell. Every hook gets the shell for context.
struct GameHooks {
    virtual ~GameHooks() = default;
    // The game's board value at a square index (the marker value is mapped
    // to marker_code by the shell).
    virtual int board_value(Shell& shell, int index) = 0;
    // Draws square (c, r) with its contents; default: draw_square(c, r, -1).
    virtual void draw_contents(Shell& shell, int c, int r);
    // The whole board; default: draw_board.
    virtual void redraw_board(Shell& shell);
    // The status panel, at the top of every pass and before computer moves.
    virtual void show_status_panel(Shell& shell) = 0;
    // ENTER or a left click at shell.cursor: true when a move was completed.
    virtual bool human_move(Shell& shell) = 0;
    // The computer's move for shell.play.side (the shell changes sides).
    virtual void computer_move(Shell& shell) = 0;
    // F1.
    virtual void show_moves(Shell& /*shell*/) {}
    // F10 (and TALVEN's "h"): the help pages; the shell then calls
    // init_graphics and redraw_board.
    virtual void show_help(Shell& /*shell*/) {}
    // A raw key before the command lookup (TALVEN's CTRL-T/U/V, QUARN's
    // CTRL-T): true when consumed.
    virtual bool toggle_key(Shell& /*shell*/, int /*key*/) { return false; }
    // The game's own commands, asked before the shared ones: true when
    // handled. index is the position in the command-key string or
    // MOUSE_COMMAND.
    virtual bool game_command(Shell& /*shell*/, int /*key*/, int /*index*/) { return false; }
    // Whether the cursor may step by (dx, dy) (SUMMET keeps it on a line).
    virtual bool accept_step(Shell& /*shell*/, int /*dx*/, int /*dy*/) { return true; }
    // Top of a loop pass, after the status panel: true ends the game.
    virtual bool game_over(Shell& /*shell*/) { return false; }

    // Title screen: texts from shell.row->title_x, row 3, and the options line.
    virtual void title_text(Shell& /*shell*/) {}
    virtual void options_line(Shell& /*shell*/) {}
    // An option key ("!" included); true when the title screen must start
    // again from its first step.
    virtual bool title_key(Shell& /*shell*/, int /*key*/) { return false; }
};

// Fresh shell state for a program: the row (TALVEN's second build from the
// console profile), the default pictures, geometry origin, start board,
// level and first side. Square sizes follow the adapter: after the adapter
// prompt call set_board_size or load_board_bitmaps again.
void init_shell(Shell& shell, Program program, GameHooks& hooks);

// Geometry.
int square_index(const Geometry& g, int c, int r);
// Sets W, H, the stride and the square size for the adapter (and TALVEN /
// QUARN's console status column).
void set_board_size(Shell& shell, int width, int height);
// A square board of side x side for the title's options line: W, H and the
// stride only, the square size is left as it is.
void set_board_side(Geometry& g, int side);
// The title's "-" and "+": the side one less while above min_side, one more
// while below max_side; other keys leave it.
int step_board_side(int side, int key, int min_side, int max_side);
// Unflipped screen position of square (c, r).
ScreenPos square_position(const Geometry& g, int c, int r);
// (c, r) as shown: the flip applied.
Cursor shown_square(const Geometry& g, int c, int r);

// Pictures: pack_* turn text grids (one character a pixel) into bitmaps.
// EGA grids hold hex colour digits ('.' = 0); CGA grids '.' or ' ' for
// black, anything else white.
void pack_planes(const char* const* grid, int bytes_wide, int rows, uint8_t* out);
void pack_mono(const char* const* grid, int bytes_wide, int rows, uint8_t* out);
// The shell's own pictures for a program (a game may replace shell.art).
PieceArt default_art(Program program);
// The board set for the current W, H and adapter (crop, halve, small set,
// solid extra); TALVEN / QUARN also load the palette.
void load_board_bitmaps(Shell& shell);
// The small title set and its square size.
void load_title_bitmaps(Shell& shell);
const uint8_t* working_bitmap(const Shell& shell, int i);

// Drawing.
void draw_square_bitmap(Shell& shell, int c, int r, int i);
void draw_piece(Shell& shell, int c, int r, int code);
void draw_square(Shell& shell, int c, int r, int code);
void draw_square_index(Shell& shell, int i);
void frame_board(const Shell& shell);
void draw_board(Shell& shell);
void redraw_region(Shell& shell, int x, int rows);
void print_square_name(const Shell& shell, int c, int r);
// TORNIX's text-mode board: one character of "-Ox #" by code.
void draw_text_square(const Shell& shell, int c, int r, int code);

// Menu and mouse.
void menu_label(const char* s, char stop, int n);
void menu_draw(int w, int n, const char* items);
int menu_select(int w, int n, const char* items);
int pointer_to_square(const Shell& shell, int x, int y);

// Command loop: runs one game until a hook sets leave_game, "q" from the
// menu, the ESC answer or CTRL-C; console::display.key tells what ended it.
// The game's own set-up (board, shell.play.side) comes first; this does the
// rest of the start: cursor (W / 2, H / 2) or (1, 1), auto_play and
// two_player 0, init_graphics, mouse reset, redraw_board, colour 14.
// Each pass: status panel, game_over, cursor, key wait (blink, mouse),
// then a cursor step or game_command, else the shared command.
void run_command_loop(Shell& shell);
// The cursor square drawn with the cursor code (on) or its contents.
void draw_cursor(Shell& shell, bool on);
// The shared commands by key, as the loop runs them (also for tests).
void run_shared_command(Shell& shell, int key);
// The turn after a completed human move, and one computer move.
void after_human_move(Shell& shell);
void computer_turn(Shell& shell);
int other_side(const Shell& shell, int side);
// ESC as the program has it; true when the game is to be left.
bool abort_prompt(Shell& shell);
// Reads keys until SPACE.
void wait_for_space();

// Response time.
void change_level(Shell& shell, int key);
int32_t level_step(Program program, int32_t level_seconds, int key);
// budget_ticks (and TALVEN's hard limit) from level_seconds.
void start_budget(LevelState& level, Program program);
// Adds the seconds of a computer move (ticks x 10 / 182) to time_used.
void add_time_used(LevelState& level, int32_t elapsed_ticks);

// Status panel frame: the fixed rows, then the shared entries.
void show_panel_frame(Shell& shell);
void show_panel_two_player(Shell& shell);
void show_panel_level(Shell& shell);
void show_panel_side(Shell& shell, const char* white, const char* black, int white_side);
void show_panel_cursor(Shell& shell);
void show_best_line_state(Shell& shell);
// Show moves: the cursor code on each square index, then TALVEN / QUARN's
// two hint rows, the sweep, SPACE, the board again and the rows cleared, or
// the one-row show_hint_prompt (TORNIX), which count 0 skips.
void show_hints(Shell& shell, const int16_t* squares, int count);
// The one-row prompt once the hints are drawn: sweep, colour 12, "Try
// THESE! Hit SPACE." on the panel row, SPACE, the row cleared, the board
// drawn again.
void show_hint_prompt(Shell& shell, int row);
// The help pages of console::help_pages with the shell's small bitmaps and
// border ring, the board bitmaps loaded again after the last page.
void show_help_pages(Shell& shell, const char* const* pages, int count);
// Help pages of the game's text alone: each on the small bitmaps from column
// 1, row 3, in colour, the border ring, colour 15 and pause_space at (6, 22);
// the board bitmaps loaded again after the last page.
void show_text_help_pages(Shell& shell, const char* const* pages, int count, int colour);

// Title screen frame.
struct TitleTexts {
    const char* title;         // colour 15
    const char* credit;        // colour 14
    const char* introduction;  // colour 10
    const char* closing;       // colour 15, the "Hit SPACE to play" line
};
// The four title texts in their colours from the cursor on.
void put_title_texts(const TitleTexts& t);
void draw_title_border(Shell& shell);
void title_border_step(Shell& shell);
// Runs the title screen; returns with console::display.key set (SPACE,
// ESC or CTRL-C).
int run_title_screen(Shell& shell);

}  // namespace boardshell
