// The viewer window's two GL redraws, as the platform-free steps call them.
#pragma once

#include "viewer/form1.h"
#include "viewer/redraws.h"

namespace viewer {

class FormRedraws : public Redraws {
public:
    explicit FormRedraws(Form1& form) : form_(form) {}
    void FullRedraw() override { form_.FullRedraw(); }
    void QuickRedraw() override { form_.QuickRedraw(); }

private:
    Form1& form_;
};

}  // namespace viewer
