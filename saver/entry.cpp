/*
 * Hands the saver's Main to the toolkit's run_program, whose result becomes the exit code.
 */
#include <windows.h>

#include "saver/startup.h"
#include "toolkit/app.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return toolkit::run_program(EkranKoruYordam::Main); }
