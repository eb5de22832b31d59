// A program with the frame of one of the collection's programs around a
// stand-in title screen and game, for end-to-end scripts of the frame.
#include "console/console.h"
#include "platform/run.h"

namespace {

int wait_key() {
    int k;
    while ((k = console::poll_key()) == 0) console::idle();
    return k;
}

void title_screen() {
    console::set_cursor(1, 1);
    console::put_string("TITLE SCREEN");
    console::display.key = wait_key();
}

void play_game() {
    console::set_cursor(1, 2);
    console::put_string("GAME");
    console::display.key = wait_key();
}

}  // namespace

int main(int argc, char** argv) {
    return platform::run_program(argc, argv, FRAME_TITLE, [](platform::Machine& m) {
        console::attach(m, console::Program::FRAME_PROGRAM, FRAME_SECOND_BUILD);
        console::start_sequence();
        console::outer_loop(title_screen, play_game);
    });
}
