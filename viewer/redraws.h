// The two ways the viewer redraws, as the platform-free steps over ViewState call them. Form1 draws with GL;
// native tests record the calls.
#pragma once

namespace viewer {

class Redraws {
public:
    virtual void FullRedraw() = 0;   // model-view, projection and a paint that recompiles the sphere's list
    virtual void QuickRedraw() = 0;  // model-view, the sphere's list replayed, buffers swapped

protected:
    ~Redraws() = default;
};

}  // namespace viewer
