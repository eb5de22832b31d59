#pragma once

namespace vocab {

// The display adapter the player chose at the prompt.
constexpr int ADAPTER_TEXT = -1;  // TORNIX's text-only board
constexpr int ADAPTER_CGA = 0;
constexpr int ADAPTER_EGA = 1;
constexpr int ADAPTER_VGA = 2;

}  // namespace vocab
