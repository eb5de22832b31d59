#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace platform {

// The pace of the emulated PC: the CPU and video bus of a machine of the
// period, or no cost at all.
enum class Speed { PC_8088, AT_286, PC_386, PC_486, Max };

// Video work done since it was last charged, counted by the adapter.
struct VideoWork {
    uint64_t planar_pixels = 0;  // BIOS read / write dot in the EGA and VGA modes
    uint64_t cga_pixels = 0;     // BIOS read / write dot in the CGA modes
    uint64_t text_chars = 0;     // teletype characters in text mode
    uint64_t glyph_chars = 0;    // teletype characters drawn in a graphics mode
    uint64_t glyph_rows = 0;     // their pixel rows
    uint64_t controls = 0;       // teletype CR, LF, BS
    uint64_t scroll_bytes = 0;   // bytes a teletype scroll moved
    uint64_t bytes = 0;          // the program's own writes to video memory
};

namespace speed_detail {

// A machine: the time of an average instruction of BIOS-style real-mode
// code, and of one access to the video card or its ports.
struct Pace {
    const char* name;
    uint64_t instruction_ns;
    uint64_t bus_ns;
};

// 8088 at 4.77 MHz (about 0.33 million instructions a second, 8-bit bus to
// the card with its wait states); 286 at 12 MHz running the BIOS from 8-bit
// ROM (about 1.5 MIPS) on an 8 MHz ISA bus; 386DX at 33 MHz with shadowed
// ROM (about 6 MIPS) on the same ISA card; 486DX2 at 66 MHz (about 20 MIPS
// for this code, port writes still slow) with a local-bus card.
constexpr std::array<Pace, 4> PACES = {{
    {"8088", 3000, 1000},
    {"286", 670, 600},
    {"386", 170, 600},
    {"486", 50, 150},
}};

// An operation as instructions and bus accesses.
struct Cost {
    uint64_t instructions;
    uint64_t accesses;
};

constexpr uint64_t INT10_ENTRY = 30;                  // INT, register saves, dispatch, IRET
constexpr Cost PLANAR_PIXEL = {INT10_ENTRY + 70, 8};  // bit mask, map mask, latch read, write, restore
constexpr Cost CGA_PIXEL = {INT10_ENTRY + 40, 2};     // read and write the byte
constexpr Cost TEXT_CHAR = {INT10_ENTRY + 60, 5};     // the cell and the CRTC cursor
constexpr Cost GLYPH_CHAR = {INT10_ENTRY + 40, 10};   // set-up and the cursor
constexpr Cost GLYPH_ROW = {10, 2};                   // latch read and write a row
constexpr Cost CONTROL = {INT10_ENTRY + 30, 4};       // the CRTC cursor
constexpr Cost SCROLL_BYTE = {1, 2};                  // rep movsb, read and write
constexpr Cost DIRECT_BYTE = {2, 1};                  // the program's store loop

inline uint64_t cost_ns(const Pace& p, Cost c, uint64_t count) {
    return count * (c.instructions * p.instruction_ns + c.accesses * p.bus_ns);
}

}  // namespace speed_detail

// "8088", "286", "386", "486" or "max".
inline bool parse_speed(const std::string& name, Speed& speed) {
    using speed_detail::PACES;
    for (size_t i = 0; i < PACES.size(); ++i)
        if (name == PACES[i].name) return speed = Speed(i), true;
    if (name == "max") return speed = Speed::Max, true;
    return false;
}

inline const char* speed_name(Speed speed) {
    return speed == Speed::Max ? "max" : speed_detail::PACES[size_t(speed)].name;
}

// Nanoseconds the work took at that speed.
inline uint64_t work_cost_ns(const VideoWork& w, Speed speed) {
    if (speed == Speed::Max) return 0;
    using namespace speed_detail;
    const Pace& p = PACES[size_t(speed)];
    return cost_ns(p, PLANAR_PIXEL, w.planar_pixels) + cost_ns(p, CGA_PIXEL, w.cga_pixels) +
           cost_ns(p, TEXT_CHAR, w.text_chars) + cost_ns(p, GLYPH_CHAR, w.glyph_chars) +
           cost_ns(p, GLYPH_ROW, w.glyph_rows) + cost_ns(p, CONTROL, w.controls) +
           cost_ns(p, SCROLL_BYTE, w.scroll_bytes) + cost_ns(p, DIRECT_BYTE, w.bytes);
}

}  // namespace platform
