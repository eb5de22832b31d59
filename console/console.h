#pragma once
// The console library: frame and display, drawing, text, input, time and
// sound, information screens.
#include "console/draw.h"
#include "console/frame.h"
#include "console/input.h"
#include "console/program.h"
#include "console/screens.h"
#include "console/text.h"
