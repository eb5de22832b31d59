#pragma once
#include <functional>

namespace console {

void pause_space();
// The distribution notice, written from the cursor's position (row 1).
void show_notice_text();
void advert_page_1(int last);
void advert_page_2(int last);
// 1 when the user asked to see the pages again ("!"), 0 on ESC.
int order_form();

// What the board games draw around their help pages: any callable (a
// lambda may capture the game's state); an empty one draws nothing.
struct HelpDecoration {
    std::function<void()> draw_title_bitmaps;
    std::function<void()> draw_border_ring;
    std::function<void()> reload_board_bitmaps;
};

// Paged help: each page in graphics mode; the last one is the command
// summary.
void help_pages(const char* const* pages, int count, const HelpDecoration& decoration);

}  // namespace console
