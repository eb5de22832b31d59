/*
 * Reads a FEN text from the outside in: colons split it into parts, commas split a part into
 * items, and an item is one square or a range, placed square by square. The first part that is not
 * empty sets the side to move. A helper that fails has written the error through fail, and its
 * callers pass the false straight up, leaving earlier pieces on the board.
 */
#include "games/talven/fen_reader.h"

#include <array>
#include <charconv>
#include <sstream>

namespace talven {

namespace {

struct FenReader {
    DraughtsLayout& b;
    int16_t& side_to_move;
    std::string& error;
    // Indexed by square number from 1 and kept over all sections, so a square listed for both
    // sides is refused too.
    std::array<bool, MAX_PLAYABLE + 1> taken{};
};

bool fail(FenReader& r, const std::string& why) {
    r.error = why;
    return false;
}

// A square number: digits only, on the board.
bool read_number(FenReader& r, const char* first, const char* last, int& number) {
    const auto [end, ec] = std::from_chars(first, last, number);
    const std::string text(first, last);
    // from_chars would accept a minus sign and stop at a stray letter, so both are refused here; a
    // number too large for int goes on to the off-board message.
    if (first == last || end != last || (ec != std::errc() && ec != std::errc::result_out_of_range) || *first == '-') {
        return fail(r, "'" + text + "' is not a square number");
    }
    if (ec == std::errc::result_out_of_range || number < 1 || number > r.b.playable_count) {
        return fail(r, "square " + text + " is not on the board (1-" + std::to_string(r.b.playable_count) + ")");
    }
    return true;
}

bool place_piece(FenReader& r, int number, int16_t code) {
    DraughtsLayout& b = r.b;
    const int square = b.playable_squares[number];
    if (r.taken[number]) return fail(r, "square " + std::to_string(number) + " is given twice");
    // Clearing the low bit turns a piece code into its side, 5 into 4, which is then tested
    // against the crown_row bits.
    const int16_t side = static_cast<int16_t>(code & ~1);
    if (!is_king(code) && (b.crown_row[square] & side)) {
        return fail(r, std::string(side == SIDE_WHITE ? "a white" : "a black") + " man on square " +
                           std::to_string(number) + " stands on its crowning row");
    }
    r.taken[number] = true;
    b.squares[square] = code;
    return true;
}

// One item: "31", "K45" or a range "31-35".
bool place_item(FenReader& r, const std::string& item, int16_t man) {
    int16_t code = man;
    size_t start = 0;
    if (item[0] == 'K' || item[0] == 'k') {
        code = static_cast<int16_t>(man | 1);
        start = 1;
    }
    const char* first = item.data() + start;
    const char* last = item.data() + item.size();
    // The search starts after the first character, so "-5" stays whole and read_number refuses it;
    // "31-35" splits into 31 and 35.
    const size_t dash = item.find('-', start + 1);
    const char* split = dash == std::string::npos ? last : item.data() + dash;
    int low = 0, high = 0;
    if (!read_number(r, first, split, low)) return false;
    high = low;
    if (split != last && !read_number(r, split + 1, last, high)) return false;
    if (high < low) return fail(r, "range " + item.substr(start) + " runs backwards");
    for (int n = low; n <= high; ++n) {
        if (!place_piece(r, n, code)) return false;
    }
    return true;
}

// "W31,32,K45" or "B1-5": a side's pieces.
bool place_list(FenReader& r, const std::string& list) {
    const int16_t man = list[0] == 'W' ? WHITE_MAN : BLACK_MAN;
    std::stringstream items(list.substr(1));
    std::string item;
    while (std::getline(items, item, ',')) {
        // Empty items are skipped, so "W" alone is a side without pieces; place_item relies on a
        // first character.
        if (!item.empty() && !place_item(r, item, man)) return false;
    }
    return true;
}

bool read_parts(FenReader& r, const std::string& fen) {
    std::stringstream parts(fen);
    std::string part;
    bool side_read = false;
    while (std::getline(parts, part, ':')) {
        while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.pop_back();
        if (part.empty()) continue;
        if (!side_read) {
            if (part != "W" && part != "B") return fail(r, "the side to move is W or B, not '" + part + "'");
            r.side_to_move = part == "W" ? SIDE_WHITE : SIDE_BLACK;
            side_read = true;
        } else if (part[0] != 'W' && part[0] != 'B') {
            return fail(r, "a section is W or B and its squares, not '" + part + "'");
        } else if (!place_list(r, part)) {
            return false;
        }
    }
    return side_read || fail(r, "no side to move");
}

}  // namespace

bool read_fen_pieces(DraughtsLayout& layout, int16_t& side_to_move, const std::string& fen, std::string& error) {
    FenReader reader{layout, side_to_move, error};
    return read_parts(reader, fen);
}

}  // namespace talven
