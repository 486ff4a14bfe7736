// Runs a lighting preset's calls on the current OpenGL context.
#pragma once

#include <vector>

#include "viewer/lighting.h"

namespace viewer {

void run_gl_calls(const std::vector<GlCall>& calls);

}  // namespace viewer
