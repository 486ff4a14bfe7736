// The application object of the window toolkit: title, paths, command line, screen, message boxes,
// the end of the program, and the failure model's reporting of failures that leave an event.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "toolkit/failure.h"

namespace toolkit {

std::wstring widen(const std::string& utf8);
std::string narrow(const std::wstring& wide);
// The toolkit's texts (UTF-8) to and from the system's ANSI code page, as the platform's -A routines take them.
std::string to_ansi(const std::string& text);
std::string from_ansi(const std::string& bytes);

namespace App {
std::string Title();
std::string Path();     // folder of the running program file, without a trailing backslash
std::string EXEName();  // the running program file's name without its extension
std::string Command();  // the command line without the program's path and the blanks behind it
void SetTaskVisible(bool visible);  // false takes the program off the list of programs to switch to
bool TaskVisible();
HINSTANCE Instance();
HWND Window();  // the hidden window that owns every form
}  // namespace App

// Ends the program at once: no further event of any window runs.
[[noreturn]] void End();

double TwipsPerPixelX();
double TwipsPerPixelY();
float ScreenWidth();   // twips
float ScreenHeight();  // twips

// Style 0: OK; 16: OK and the stop icon. The application title when no title is given.
int32_t MsgBox(const std::string& prompt, int32_t style = 0, const std::string& title = std::string());

// Reports a failure that left an event handler, then ends the program.
[[noreturn]] void report_failure(const Failure& failure);

// Events run one at a time: while one runs, events that messages would raise are dropped or deferred.
bool event_running();
namespace detail {
// Called first thing by End(); lets a test program see the state the program ends in.
void set_end_observer(void (*observer)());
void enter_event();
void leave_event();
[[noreturn]] void report_unknown();
}  // namespace detail

// Runs one event handler to its end; a failure that leaves it is reported and ends the program.
template <class F>
void run_event(F&& handler) {
    detail::enter_event();
    try {
        handler();
    } catch (const Failure& f) {
        report_failure(f);
    } catch (const std::bad_alloc&) {
        report_failure(Failure(kErrOutOfMemory));
    } catch (const std::length_error&) {
        report_failure(Failure(kErrOutOfMemory));
    } catch (...) {
        detail::report_unknown();
    }
    detail::leave_event();
}

// The program's entry: runs main_proc, then dispatches events until the last form is unloaded.
int run_program(void (*main_proc)());

}  // namespace toolkit
