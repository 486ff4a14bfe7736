// Installing the program as a screen saver: its own file copied into the system directory as ".scr".
#include <windows.h>

#include "saver/install_paths.h"
#include "toolkit/app.h"
#include "toolkit/files.h"
#include "viewer/form1.h"

namespace viewer {

void Form1::ekran_koruyucu_yap() {
    using namespace EkranKoruYordam;
    char buffer[kSystemDirectoryBuffer] = {};
    const UINT n = GetSystemDirectoryA(buffer, kSystemDirectoryBuffer);
    // The platform answers in the ANSI code page; the toolkit's texts are UTF-8.
    const std::string system_directory = toolkit::from_ansi(SystemDirectoryFrom(buffer, n, kSystemDirectoryBuffer));
    // An existing saver file of that name is replaced: reinstalling brings the new file.
    toolkit::FileCopy(SaverSourcePath(toolkit::App::Path(), toolkit::App::EXEName()),
                      SaverTargetPath(system_directory, toolkit::App::EXEName()));
}

}  // namespace viewer
