/*
 * Records the screen's twips per pixel, reads the mode from the command line and starts the
 * viewer, the settings window, the preview pane or the password change. PreviewParent is set
 * before the preview form loads, so its load can already use the host's handle.
 */
#include "saver/startup.h"

#include <windows.h>

#include "saver/command_line.h"
#include "saver/password.h"
#include "saver/preview_form.h"
#include "saver/settings_form.h"
#include "toolkit/app.h"
#include "toolkit/convert.h"
#include "viewer/form1.h"

namespace EkranKoruYordam {

const char* const SaverTitle = "Morvalen Ekran Koruyucusu";

int32_t PreviewParent = 0;
int16_t TwipsPerPixelX = 0;
int16_t TwipsPerPixelY = 0;

int16_t NotAlreadyRunning(const std::string& caption) {
    return FindWindowA(nullptr, toolkit::to_ansi(caption).c_str()) == nullptr ? -1 : 0;
}

void Main() {
    TwipsPerPixelX = toolkit::to_int16(toolkit::TwipsPerPixelX());
    TwipsPerPixelY = toolkit::to_int16(toolkit::TwipsPerPixelY());
    const std::string args = toolkit::App::Command();
    const std::string saver_mode = SaverModeOf(args);
    switch (ModeOf(saver_mode)) {
    case Mode::Settings:
        TheFrmAyarlar().Show();
        break;
    case Mode::Run:
        // The search must run before the viewer exists, or it would find the viewer's own caption.
        // An open settings window bears the same caption and also stops the run.
        if (NotAlreadyRunning(SaverTitle) == 0) return;
        viewer::TheForm1().Show();
        break;
    case Mode::Preview:
        PreviewParent = PreviewParentOf(args);
        TheFrmÖnizleme().Load();
        break;
    case Mode::Password:
        ChangeSaverPassword();
        break;
    case Mode::None:
        break;
    }
}

}  // namespace EkranKoruYordam
