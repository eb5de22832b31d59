#pragma once
// The board-game shell: board geometry and drawing, the command loop with
// cursor, command keys and pull-down menu, turns, response time, status panel
// frame and title screen frame. A game reaches it through GameHooks and hands
// it a GameDescription, the facts that make the shared frame its own; the
// shell reads the description and tests no program.
#include <array>
#include <cstdint>
#include <span>

namespace boardshell {

constexpr int MAX_SIDE = 19;  // widest board
constexpr int MAX_STRIDE = MAX_SIDE + 2;
constexpr int MAX_SQUARES = MAX_STRIDE * (MAX_SIDE + 2);

// The working bitmap buffer: up to 8 bitmaps of the largest size (7 bytes x
// 42 rows x 4 planes).
constexpr int MAX_BITMAPS = 8;
constexpr int MAX_BITMAP_BYTES = 7 * 42 * 4;

// Title border ring, in small squares.
constexpr int TITLE_COLUMNS = 26;
constexpr int TITLE_ROWS = 19;

// Command index of a command that came from the mouse.
constexpr int MOUSE_COMMAND = 100;

enum class EscAction : int8_t {
    BlinkingPrompt,        // "ABORT  (y,n) ?" blinks by delay_frames until answered
    BlinkingQuestionMark,  // the prompt shown once, a chime, then its "?" blinks by ticks
    Leave,                 // leave the game at once, auto-play or not
    LeaveUnlessAuto,       // ends auto-play if on, else leaves at once
};

// Shared commands a game has (bits of GameDescription::shared).
enum SharedCommand : uint32_t {
    CMD_ENTER = 1u << 0,       // ENTER / left click: move input, then the reply
    CMD_SHOW = 1u << 1,        // F1: hooks.show_moves
    CMD_GO = 1u << 2,          // F2, "g": computer move
    CMD_AUTO = 1u << 3,        // F3: auto_play := 1
    CMD_TWO_PLAYER = 1u << 4,  // F5
    CMD_FLIP = 1u << 5,        // F6: board_flipped
    CMD_SOUND = 1u << 6,       // F7: sound_on
    CMD_MOUSE = 1u << 7,       // F9: use_mouse
    CMD_HELP = 1u << 8,        // F10 (and "h" where the string has it)
    CMD_LEVEL = 1u << 9,       // "+", "-"
    CMD_PALETTE = 1u << 10,    // GameDescription::palette_key: palette_set := 16 - palette_set
    CMD_ABOUT = 1u << 11,      // "*"
    CMD_BEST_LINE = 1u << 12,  // CTRL-B
};

// Status panel rows of the shared entries (0 = the game has none).
struct PanelRows {
    int8_t two_player = 0;
    int8_t iq = 0;
    int8_t level = 0;
    int8_t side = 0;
    int8_t cursor = 0;
    int8_t prompt = 0;  // "ABORT  (y,n) ?"
    int8_t two_player_colour = 5;
    const char* two_player_text = "Two Player!";
    int8_t hint = 0;                 // "Try THESE!" (with " Hit SPACE." when hint_second is 0)
    int8_t hint_second = 0;          // "Hit SPACE..."
    const char* after_iq = " ";      // written after the IQ number
    bool cursor_row_cleared = true;  // "Cursor:" by status_line, else by status_text
};

struct PanelText {
    int8_t row;
    int8_t colour;
    const char* text;
};

// Response time ("Level"): the start, easy mode and the steps of "+".
struct LevelRule {
    int32_t start = 0;            // level_seconds at start
    int16_t iq_easy = 0;          // iq when the level falls to 0
    int16_t plus_two_from = 20;   // below 100, "+" steps by 2 from this level
    int16_t plus_five_from = 40;  // and by 5 from this one
    bool hard_limit = false;      // a hard limit of 2 x budget_ticks
};

struct SquareSize {
    int16_t bytes = 0;
    int16_t rows = 0;
};

// How the set of a large board is made from the art.
enum class LargeSet : int8_t {
    None,   // the normal set on every board
    Crop,   // the middle of each 7-byte bitmap, 6 bytes wide
    Halve,  // EGA/VGA: every second row and pixel of the 6 x 38 set; CGA: the small set
};

// Square sizes by adapter and board size: a board is large when W exceeds
// large_width or H exceeds large_height.
struct SquareRule {
    SquareSize planar{};  // EGA/VGA, normal board
    SquareSize cga{};
    SquareSize large_planar{};
    SquareSize large_cga{};
    int8_t large_width = MAX_SIDE;
    int8_t large_height = MAX_SIDE;
    LargeSet large = LargeSet::None;
};

// One set of packed bitmaps in the programs' format.
struct BitmapSet {
    const uint8_t* data = nullptr;
    int16_t count = 0;
    int16_t bytes_wide = 0;
    int16_t rows = 0;
    int16_t planes = 4;  // 4 EGA/VGA, 1 CGA
};

// The bitmaps of a picture set: the board set for each adapter, the CGA set
// of a large board where the set is halved, and the small title sets.
struct PieceArt {
    BitmapSet ega{}, cga{};
    BitmapSet cga_small{};
    BitmapSet title_ega{}, title_cga{};
};

// A game's pictures and how the shell draws them.
struct Pictures {
    const PieceArt* art = nullptr;
    SquareRule squares{};
    bool title_from_large_set = false;  // the title's small pieces are the large board's set
    int8_t solid_index = 4;             // the all-ones bitmap follows the set at this index
    bool piece_codes = false;           // draw_piece, else draw_square_bitmap
    bool board_palette = false;         // load_palette with the bitmaps and before the whole board
    bool board_frame = false;           // frame_board after the whole board
    int8_t cursor_code = 4;             // drawn for the cursor square
    int8_t marker_code = 0;             // drawn for the game's marker value
};

// The shell's stock pictures, for a game to name in its description.
extern const PieceArt MEN_AND_KINGS_ART;
extern const PieceArt DISC_ART;
extern const PieceArt PLAIN_FILL_ART;

// Men and kings: 1 target frame, 2 black man, 3 black king, 4 white man,
// 5 white king, 6 light square, drawn by code on a framed board with its
// palette; 7 x 41 (CGA 7 x 23), cropped to 6 x 33 (6 x 19) on boards above
// 8 x 8. Title: light square, black man, white man, white king.
constexpr Pictures MEN_AND_KINGS = {
    .art = &MEN_AND_KINGS_ART,
    .squares = {.planar = {7, 41},
                .cga = {7, 23},
                .large_planar = {6, 33},
                .large_cga = {6, 19},
                .large_width = 8,
                .large_height = 8,
                .large = LargeSet::Crop},
    .solid_index = 6,
    .piece_codes = true,
    .board_palette = true,
    .board_frame = true,
    .cursor_code = 7,
    .marker_code = 6,
};
// Discs: empty point, white disc, black disc, off the board; 6 x 38 (CGA
// 6 x 22), halved to 3 x 18 (CGA the small 3 x 10 set) on boards wider
// than 9, which the title uses too.
constexpr Pictures DISCS = {
    .art = &DISC_ART,
    .squares = {.planar = {6, 38},
                .cga = {6, 22},
                .large_planar = {3, 18},
                .large_cga = {3, 10},
                .large_width = 9,
                .large = LargeSet::Halve},
    .title_from_large_set = true,
    .marker_code = 3,
};
// Three plain fills of 7 x 42 (CGA 7 x 24), title 3 x 18 (3 x 10), for a
// game that draws its own cells.
constexpr Pictures PLAIN_FILLS = {
    .art = &PLAIN_FILL_ART,
    .squares = {.planar = {7, 42}, .cga = {7, 24}, .large_planar = {7, 42}, .large_cga = {7, 24}},
};

// Everything the shell knows about one game, handed to init_shell.
struct GameDescription {
    // Commands.
    const char* command_keys = "";     // first 16: the cursor key map
    const char* menu_items = nullptr;  // nullptr: no menu and no mouse
    int8_t menu_count = 0;
    uint32_t shared = 0;      // SharedCommand bits
    int16_t palette_key = 0;  // the key of CMD_PALETTE
    EscAction esc = EscAction::Leave;
    bool ctrl_c_leaves = true;  // CTRL-C leaves the command loop
    bool every_poll = false;    // blink and mouse on every poll, a key or not
    // Turns and response time.
    int8_t side_sum = 3;  // other side = side_sum - side
    int8_t first_side = 1;
    LevelRule level{};
    // Board and drawing.
    int8_t start_width = 8;
    int8_t start_height = 8;
    int8_t x0 = 1;  // byte column of the board's left edge
    int8_t y0 = 1;  // pixel row of its top edge
    Pictures pictures{};
    int16_t marker_value = INT16_MIN;    // board value drawn as pictures.marker_code
    bool centre_cursor = true;           // cursor starts at (W / 2, H / 2), else (1, 1)
    bool cursor_waits_retrace = false;   // wait_retrace before the cursor at the top
    bool cursor_hidden_in_auto = false;  // no cursor drawn while auto_play
    bool retrace_in_auto = false;        // the retrace wait stays in auto-play
    // Status panel.
    PanelRows panel{};
    std::span<const PanelText> panel_texts{};  // the fixed rows
    // Title screen.
    int8_t title_x = 28;              // text column of the title and intro
    bool title_sweep_first = true;    // sweep before the options line and border
    bool title_pairs_differ = false;  // each square of a border step draws its own image
    bool title_ctrl_c = false;        // CTRL-C returns from the title screen
};

// Board display geometry (one set a game).
struct Geometry {
    int16_t width = 8;          // W
    int16_t height = 8;         // H
    int16_t stride = 10;        // W + 2
    int16_t square_bytes = 7;   // square width, bytes
    int16_t square_rows = 41;   // square height, pixel rows
    int16_t x0 = 1;             // byte column of the left edge
    int16_t y0 = 1;             // pixel row of the top edge
    int16_t board_flipped = 0;  // shown rotated by 180 degrees (CMD_FLIP)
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

struct Cursor {
    int16_t column = 1;
    int16_t row = 1;
};

// Turns and modes of the running game.
struct PlayState {
    int16_t side = 2;
    int16_t auto_play = 0;
    int16_t two_player = 0;
    int16_t best_line = 1;     // the CTRL-B switch (CMD_BEST_LINE)
    int16_t index = -1;        // command index of the last key
    bool leave_game = false;   // set by any hook to end the command loop
    int16_t blink_bit = 0;     // tick bit 2 seen last
    uint32_t pass_tick = 0;    // the tick count the blink read last
    bool button_held = false;  // the left button gave the last mouse ENTER and is still down
    uint32_t held_tick = 0;    // the pass tick of that ENTER
};

// Response time ("Level").
struct LevelState {
    int32_t level_seconds = 10;
    int16_t iq = 0;
    int32_t budget_ticks = 0;
    int32_t hard_limit_ticks = 0;  // 0 = none
    int32_t time_used = 0;         // seconds, the game's total (add_time_used)
    int32_t moves_counted = 0;     // the game's count; change_level clears both
};

struct GameHooks;

// The shell's state, owned by the game.
struct Shell {
    const GameDescription* description = nullptr;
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
    // F10 (and "h" where the string has it): the help pages; the shell then calls
    // init_graphics and redraw_board.
    virtual void show_help(Shell& /*shell*/) {}
    // A raw key before the command lookup (the game's CTRL toggles): true
    // when consumed.
    virtual bool toggle_key(Shell& /*shell*/, int /*key*/) { return false; }
    // The game's own commands, asked before the shared ones: true when
    // handled. index is the position in the command-key string or
    // MOUSE_COMMAND.
    virtual bool game_command(Shell& /*shell*/, int /*key*/, int /*index*/) { return false; }
    // Whether the cursor may step by (dx, dy) (a game may keep it on a line).
    virtual bool accept_step(Shell& /*shell*/, int /*dx*/, int /*dy*/) { return true; }
    // Top of a loop pass, after the status panel: true ends the game.
    virtual bool game_over(Shell& /*shell*/) { return false; }

    // Title screen: texts from the description's title_x, row 3, and the
    // options line.
    virtual void title_text(Shell& /*shell*/) {}
    virtual void options_line(Shell& /*shell*/) {}
    // An option key ("!" included); true when the title screen must start
    // again from its first step.
    virtual bool title_key(Shell& /*shell*/, int /*key*/) { return false; }
};

// Fresh shell state for a game from its description (kept by pointer: it
// must outlive the shell): its pictures, geometry origin, start board, level
// and first side. Square sizes follow the adapter: after the adapter prompt
// call set_board_size or load_board_bitmaps again.
void init_shell(Shell& shell, const GameDescription& description, GameHooks& hooks);

// Geometry.
int square_index(const Geometry& g, int c, int r);
// Sets W, H, the stride and the square size for the adapter, and the board
// the console's status column follows where its profile says so.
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
// The board set for the current W, H and adapter (crop, halve, small set,
// solid extra), and the palette where the description loads it.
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
// The text-mode board (adapter TEXT): one character of "-Ox #" by code.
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
// ESC as the game has it; true when the game is to be left.
bool abort_prompt(Shell& shell);
// Reads keys until SPACE.
void wait_for_space();

// Response time.
void change_level(Shell& shell, int key);
int32_t level_step(const LevelRule& rule, int32_t level_seconds, int key);
// budget_ticks (and the hard limit where the rule has one) from level_seconds.
void start_budget(LevelState& level, const LevelRule& rule);
// Adds the seconds of a computer move (ticks x 10 / 182) to time_used.
void add_time_used(LevelState& level, int32_t elapsed_ticks);

// Status panel frame: the fixed rows, then the shared entries.
void show_panel_frame(Shell& shell);
void show_panel_two_player(Shell& shell);
void show_panel_level(Shell& shell);
void show_panel_side(Shell& shell, const char* white, const char* black, int white_side);
void show_panel_cursor(Shell& shell);
void show_best_line_state(Shell& shell);
// Show moves: the cursor code on each square index, then the two hint rows
// (panel.hint_second set), the sweep, SPACE, the board again and the rows
// cleared, or the one-row show_hint_prompt, which count 0 skips.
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
