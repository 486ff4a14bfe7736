// The settings window: it shows the help card and nothing else.
#pragma once

#include "toolkit/form.h"

class FrmAyarlar : public toolkit::Form {
public:
    FrmAyarlar();
    toolkit::PictureBox Picture1;
};

// The settings window of this run.
FrmAyarlar& TheFrmAyarlar();
