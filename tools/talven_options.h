// Command-line options shared by the draughts tools.
#pragma once

#include <cstdint>
#include <string>

#include "board.h"

namespace talven {

struct ToolOptions {
  Settings settings;
  int depth = 1;
  int iq = 20;
  uint32_t rand_state = 1;
  std::string fen;
  std::string error;
};

// Reads --game talven --rules R [--width W] [--height H] [--parity P] [--men N]
// and the tool's own options; error is set when something is wrong.
ToolOptions parse_tool_options(int argc, char** argv);

}  // namespace talven
