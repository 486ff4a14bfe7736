// The viewer window for the Windows-side tests that work on it in this process.
#pragma once

#include "viewer/form1.h"

namespace tt {

// Shows the viewer once per process. Its timers are stopped so that no tour step changes the view under a
// test; nothing may then activate another window of this process, which would end it.
inline viewer::Form1& shown_viewer() {
    static viewer::Form1* form = [] {
        viewer::Form1& f = viewer::TheForm1();
        f.Show();
        f.Timer1.SetEnabled(false);
        f.Timer2.SetEnabled(false);
        return &f;
    }();
    return *form;
}

}  // namespace tt
