// The two timers of the viewer window: the tour and the quality notice.
#include "toolkit/app.h"
#include "viewer/form1.h"
#include "viewer/form_redraws.h"
#include "viewer/gl_declarations.h"
#include "viewer/tour.h"

namespace viewer {

void Form1::Timer1_Timer() {
    Picture1.SetFocus();
    tour_count(vs);
    // A switch to another program ends the saver here, without the clean exit's unhook and cursor.
    if (GLdeklarace::ActiveWindowChanged()) toolkit::End();
    FormRedraws redraws(*this);
    tour_step(vs, redraws);
}

void Form1::Timer2_Timer() {
    Foto_Orta_Mesaj.SetVisible(false);
    Foto_Dusuk_Mesaj.SetVisible(false);
    Timer2.SetEnabled(false);
    Timer1.SetEnabled(true);
    Picture1.SetFocus();
}

}  // namespace viewer
