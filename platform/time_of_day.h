#pragma once
#include <ctime>
#include <string>

namespace platform {

// "HH:MM:SS", two digits each, 00:00:00 to 23:59:59: the second of the day
// in `seconds`. Anything else (a sign, a space, one digit, a longer field) is
// refused and leaves `seconds` as it was. The hosts' --time.
inline bool parse_time_of_day(const std::string& text, int& seconds) {
    if (text.size() != 8 || text[2] != ':' || text[5] != ':') return false;
    int field[3] = {};
    for (int i = 0; i < 3; ++i) {
        const char high = text[size_t(3 * i)], low = text[size_t(3 * i + 1)];
        if (high < '0' || high > '9' || low < '0' || low > '9') return false;
        field[i] = (high - '0') * 10 + (low - '0');
    }
    if (field[0] > 23 || field[1] > 59 || field[2] > 59) return false;
    seconds = field[0] * 3600 + field[1] * 60 + field[2];
    return true;
}

// The local clock's second of the day: the hosts' start time unless told.
inline int local_second_of_day() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
}

}  // namespace platform
