#pragma once
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "platform/font.h"
#include "platform/headless/virtual_host.h"
#include "platform/machine.h"

// A fresh machine on a virtual clock with the library attached for one
// program. Keys queued with type() reach the keyboard buffer one at a time,
// each once the previous one has been read.
struct ConsoleFixture {
    platform::VirtualHost host;
    platform::Machine machine;
    std::deque<std::pair<uint8_t, uint8_t>> keys;
    std::vector<platform::SpeakerEvent> speaker;

    explicit ConsoleFixture(console::Program p = console::Program::Talven, uint32_t start_second = 12 * 3600)
        : machine(host, start_second) {
        console::attach(machine, p);
        host.on_pump = [this] {
            if (!keys.empty() && !machine.key_waiting()) {
                machine.push_key(keys.front().first, keys.front().second);
                keys.pop_front();
            }
        };
        host.on_speaker = [this](const platform::SpeakerEvent& e) { speaker.push_back(e); };
    }

    void type(const std::string& s) {
        for (char c : s) keys.emplace_back(uint8_t(c), 0);
    }
    void press(uint8_t ascii, uint8_t scan) { keys.emplace_back(ascii, scan); }

    std::string row_text(int row, int column = 1, int length = 80) const {
        std::string s;
        for (int i = 0; i < length; ++i) s += char(machine.video.text_char(column - 1 + i, row - 1));
        return s;
    }
};
