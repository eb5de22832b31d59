#pragma once

namespace platform {

// The KeyboardEvent.code of every KeyId, in the enum's order, separated by
// single spaces ("-" for KeyId::Other): the page maps codes with it.
const char* key_code_names();

}  // namespace platform
