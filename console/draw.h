#pragma once
#include <array>
#include <cstdint>

#include "console/callback.h"
#include "console/profile.h"

namespace console {

// Byte offset of byte column x, pixel row y from screen_base in the current mode.
uint32_t screen_offset(int x, int y);
// One byte of screen memory (through the EGA write registers on EGA/VGA).
void write_screen_byte(int x, int y, uint8_t value);

void blit_bitmap(int x, int y, int w, int h, const uint8_t* bitmap);
// The tile drawer's form: c < 0 as above; c >= 0 draws ONE plane image in
// the two colours of colour word c (EGA/VGA).
void blit_bitmap(int x, int y, int w, int h, const uint8_t* bitmap, int c);
void fill_rect(int x, int y, int w, int h, uint8_t pattern, uint16_t colour);
void draw_glyph(int x, int y, uint8_t character, int colour);
void select_font();

void put_pixel(int x, int y, int colour);
int get_pixel(int x, int y);
int get_pixel_clipped(int x, int y);

uint8_t halve_byte(uint8_t b);
// Crops a 7-byte-wide piece bitmap of h rows to 6 bytes (rows 4..36 on
// EGA/VGA, 2..20 on CGA, pixels 4..51). Returns the new height.
int crop_piece(const uint8_t* source, int h, uint8_t* out);

// Tile map of the tile games: 40 x 25 codes.
constexpr int TILE_COLUMNS = 40;
constexpr int TILE_ROWS = 25;

struct TileSet {
    const uint8_t* bitmaps = nullptr;
    const int16_t* colours = nullptr;  // colour word a code; -1 = four planes
    int count = 0;
};

struct TileMap {
    std::array<uint8_t, TILE_COLUMNS * TILE_ROWS> cells{};
    TileGeometry geometry;
    TileSet set;
};

extern TileMap tile_map;

void clear_tile_map();
void set_tile(int column, int row, int code);
void redraw_tile(int column, int row);
void draw_tile_at(int x, int y, int code);
int get_tile(int column, int row);
// CAPTAIN ZORB: moves a tile one cell in two visible phases. key_waiting
// (any callable) tells whether a key press is already waiting to be
// handled; without it each phase waits for the retrace.
void step_sprite(int& column, int& row, int dx, int dy, int code, FunctionRef<bool()> key_waiting);
void step_sprite(int& column, int& row, int dx, int dy, int code);

}  // namespace console
