#pragma once
// What a board game's description must hold, for the games' own tests: the
// command-key string from the cursor keys on, the menu of 20-wide items and
// the shared commands it has and has not.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "boardshell/shell.h"
#include "vocab/keys.h"

namespace description_checks {

// Menu labels: the text between one "]" (or the start) and the next "[".
inline std::vector<std::string> labels_of(const char* items) {
    std::vector<std::string> out;
    std::string s(items);
    size_t start = 0;
    for (size_t open = s.find('['); open != std::string::npos; open = s.find('[', start)) {
        out.push_back(s.substr(start, open - start));
        start = s.find(']', open) + 1;
    }
    return out;
}

inline std::string menu_keys(const char* items) {
    std::string keys, s(items);
    for (size_t open = s.find('['); open != std::string::npos; open = s.find('[', open + 1)) keys += s[open + 1];
    return keys;
}

struct Menu {
    const char* keys;   // the key of each item; nullptr: no menu
    const char* fifth;  // the fifth item's label
    int count;
};

struct Codes {
    int side_sum, cursor_code, marker_value, marker_code;
    bool piece_codes;
};

struct Commands {
    uint32_t present, absent;  // SharedCommand bits
    int palette_key;
    bool ctrl_c_leaves;
};

struct Pinned {
    const char* keys;  // the command-key string
    Menu menu;
    Codes codes;
    Commands commands;
};

inline void expect_menu(const boardshell::GameDescription& d, const Menu& m) {
    EXPECT_EQ(d.menu_count, m.count);
    if (!m.keys) {
        EXPECT_EQ(d.menu_items, nullptr);
        return;
    }
    ASSERT_NE(d.menu_items, nullptr);
    EXPECT_EQ(menu_keys(d.menu_items), m.keys);
    const auto labels = labels_of(d.menu_items);
    ASSERT_EQ(int(labels.size()), d.menu_count);
    EXPECT_EQ(labels[4], m.fifth);
    for (const std::string& l : labels) EXPECT_LE(int(l.size()), 19) << l;
    EXPECT_EQ(labels.back(), " Q U I T     (ESC)");
}

inline void expect_pinned(const boardshell::GameDescription& d, const Pinned& p) {
    EXPECT_STREQ(d.command_keys, p.keys);
    EXPECT_EQ(std::strncmp(d.command_keys, vocab::CURSOR_KEYS, 16), 0);
    expect_menu(d, p.menu);
    EXPECT_EQ(d.side_sum, p.codes.side_sum);
    EXPECT_EQ(d.pictures.cursor_code, p.codes.cursor_code);
    EXPECT_EQ(d.marker_value, p.codes.marker_value);
    EXPECT_EQ(d.pictures.marker_code, p.codes.marker_code);
    EXPECT_EQ(d.pictures.piece_codes, p.codes.piece_codes);
    EXPECT_EQ(d.shared & p.commands.present, p.commands.present);
    EXPECT_EQ(d.shared & p.commands.absent, 0u);
    EXPECT_EQ(d.palette_key, p.commands.palette_key);
    EXPECT_EQ(d.ctrl_c_leaves, p.commands.ctrl_c_leaves);
}

}  // namespace description_checks
