/*
 * Calls two saver routines directly and notes the viewer form's state, so a test can read their
 * effect from the notes file.
 */
#include "saver_scenarios.h"

#include <windows.h>

#include <string>

#include "probe.h"
#include "saver/password.h"
#include "toolkit/app.h"
#include "viewer/form1.h"

namespace probe {

void password_ok() {
    viewer::Form1& form = viewer::TheForm1();
    note(std::string("before loaded=") + (form.Loaded() ? "1" : "0"));
    // Kept in a variable so that the call finishes before loaded and viewer are read below.
    const int16_t answer = EkranKoruYordam::SaverPasswordOk();
    note("answer=" + std::to_string(answer) + " loaded=" + (form.Loaded() ? "1" : "0") +
         " viewer=" + std::to_string(reinterpret_cast<uintptr_t>(form.hWnd())));
    toolkit::End();  // the viewer stays loaded, hidden: nothing else would end the run
}

void install() {
    viewer::TheForm1().ekran_koruyucu_yap();
    note(std::string("installed loaded=") + (viewer::TheForm1().Loaded() ? "1" : "0"));
}

}  // namespace probe
