#pragma once
#include "console/profile.h"

namespace console {

// The profile of the program the library serves (set by attach).
const Profile& profile();
inline Program program() { return profile().program; }

}  // namespace console
