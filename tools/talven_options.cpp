/*
 * Turns a command line of option and value pairs into a ToolOptions, stopping at the first bad
 * pair. Board sizes and the rule set are held in locals until every word is read; then the rule
 * set's defaults go in and the given sizes over them, so --rules may stand anywhere. Callers must
 * look at error before using the other fields.
 */
#include "talven_options.h"

#include <cstdlib>
#include <cstring>

namespace talven {

namespace {

// The position in NAMES is cast to RuleSet, so the two must keep the same order. An unknown name
// leaves rules untouched.
bool parse_rules(const std::string& name, RuleSet& rules) {
  static const char* const NAMES[] = {"international", "spanish", "pool", "russian"};
  for (int i = 0; i < 4; ++i) {
    if (name == NAMES[i]) {
      rules = static_cast<RuleSet>(i);
      return true;
    }
  }
  return false;
}

// Base 0 accepts C prefixes: "0x10" is 16 and "010" is 8. Text with no digits, or with anything
// after them, is refused.
bool parse_number(const char* text, long& value) {
  char* end = nullptr;
  value = std::strtol(text, &end, 0);
  return end != text && *end == '\0';
}

}  // namespace

ToolOptions parse_tool_options(int argc, char** argv) {
  ToolOptions o;
  // -1 means the option was not given, so the default stands.
  long width = -1, height = -1, parity = -1, men = -1, number = 0;
  RuleSet rules = RULES_INTERNATIONAL;
  for (int i = 1; i < argc; ++i) {
    const std::string key = argv[i];
    if (i + 1 >= argc) {
      o.error = "missing value for " + key;
      return o;
    }
    const char* value = argv[++i];
    if (key == "--game") {
      if (std::strcmp(value, "talven") != 0) o.error = "unknown game " + std::string(value);
    } else if (key == "--rules") {
      if (!parse_rules(value, rules)) o.error = "unknown rules " + std::string(value);
    } else if (key == "--fen") {
      o.fen = value;
    } else if (!parse_number(value, number)) {
      o.error = "bad number for " + key;
    } else if (key == "--width") {
      width = number;
    } else if (key == "--height") {
      height = number;
    } else if (key == "--parity") {
      parity = number;
    } else if (key == "--men") {
      men = number;
    } else if (key == "--depth") {
      o.depth = static_cast<int>(number);
    } else if (key == "--iq") {
      o.iq = static_cast<int>(number);
    } else if (key == "--rand-state") {
      // Read again as unsigned, because a state above 2147483647 does not fit where long is 32
      // bits.
      o.rand_state = static_cast<uint32_t>(std::strtoul(value, nullptr, 0));
    } else {
      o.error = "unknown option " + key;
    }
    if (!o.error.empty()) return o;
  }
  apply_rule_defaults(o.settings, rules);
  if (width >= 0) o.settings.board_width = static_cast<int16_t>(width);
  if (height >= 0) o.settings.board_height = static_cast<int16_t>(height);
  if (parity >= 0) o.settings.corner_parity = static_cast<int16_t>(parity & 1);
  if (width < MIN_SIDE && width >= 0) o.error = "width out of range";
  if (width > MAX_SIDE || height > MAX_SIDE || (height >= 0 && height < MIN_SIDE)) {
    o.error = "size out of range";
  }
  // Worked out last, since the default number of men follows the final board size.
  o.settings.men_per_side = men >= 1 ? static_cast<int16_t>(men)
                                     : default_men(o.settings.board_width, o.settings.board_height);
  return o;
}

}  // namespace talven
