#pragma once

namespace console {

void pause_space();
// The distribution notice, written from the cursor's position (row 1).
void show_notice_text();
void advert_page_1(int last);
void advert_page_2(int last);
// 1 when the user asked to see the pages again ("!"), 0 on ESC.
int order_form();

}  // namespace console
