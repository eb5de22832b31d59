#include "fen.h"

#include <cstdlib>
#include <sstream>

namespace talven {

namespace {

bool place_piece(Board& b, int number, int16_t code) {
  if (number < 1 || number > b.playable_count) return false;
  b.squares[b.playable_squares[number]] = code;
  return true;
}

// One item: "31", "K45" or a range "31-35".
bool place_item(Board& b, std::string item, int16_t man) {
  int16_t code = man;
  if (!item.empty() && (item[0] == 'K' || item[0] == 'k')) {
    code = static_cast<int16_t>(man | 1);
    item.erase(0, 1);
  }
  char* end = nullptr;
  const long first = std::strtol(item.c_str(), &end, 10);
  if (end == item.c_str()) return false;
  long last = first;
  if (*end == '-') {
    const char* start = end + 1;
    last = std::strtol(start, &end, 10);
    if (end == start) return false;
  }
  if (*end != '\0') return false;
  for (long n = first; n <= last; ++n) {
    if (!place_piece(b, static_cast<int>(n), code)) return false;
  }
  return true;
}

bool place_list(Board& b, const std::string& list) {
  const int16_t man = (list[0] == 'W' || list[0] == 'w') ? WHITE_MAN : BLACK_MAN;
  std::stringstream items(list.substr(1));
  std::string item;
  while (std::getline(items, item, ',')) {
    if (!item.empty() && !place_item(b, item, man)) return false;
  }
  return true;
}

void clear_pieces(Board& b) {
  for (int n = 1; n <= b.playable_count; ++n) b.squares[b.playable_squares[n]] = SQ_EMPTY;
}

}  // namespace

bool load_fen(Board& b, const std::string& fen) {
  setup_board(b);
  clear_pieces(b);
  b.from_start = 0;
  std::stringstream parts(fen);
  std::string part;
  bool side_read = false;
  while (std::getline(parts, part, ':')) {
    while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.pop_back();
    if (part.empty()) continue;
    if (!side_read) {
      if (part != "W" && part != "B") return false;
      b.side_to_move = part == "W" ? SIDE_WHITE : SIDE_BLACK;
      side_read = true;
    } else if (part[0] == 'W' || part[0] == 'B') {
      if (!place_list(b, part)) {
        clear_pieces(b);
        return false;
      }
    }
  }
  count_pieces(b);
  return side_read;
}

}  // namespace talven
