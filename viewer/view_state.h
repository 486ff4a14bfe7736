// The viewer's state, held by Form1 for the whole run; all zero when the window is created.
#pragma once

#include <cstdint>
#include <vector>

namespace viewer {

struct Vec3f {
    float x = 0, y = 0, z = 0;
};

struct ViewState {
    float RotX = 0;
    float RotY = 0;
    float RotZ = 0;
    float ViewScale = 0;
    int32_t FieldOfView = 0;
    Vec3f Eye;
    Vec3f Target;
    float LastCursorX = 0;
    float LastCursorY = 0;
    int16_t TourTick = 0;
    std::vector<uint32_t> TextureNames;  // empty until the texture load gives it two names
};

}  // namespace viewer
