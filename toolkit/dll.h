// Routines of a DLL bound when first called, never imported: a program that names a DLL the system lacks
// still starts, and the call fails with the toolkit's failure instead.
#pragma once

#include <windows.h>

#include <string>

namespace toolkit {

// The address of routine in dll (as LoadLibrary takes the name: "mpr", "password.cpl"); the DLL stays loaded.
// A DLL that cannot be loaded fails with "File not found: <dll>" (53), a routine it lacks with
// "Can't find DLL entry point <routine> in <dll>" (453).
FARPROC dll_entry(const std::string& dll, const std::string& routine);

// The same, as the routine's own function type.
template <class F>
F dll_routine(const std::string& dll, const std::string& routine) {
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(dll_entry(dll, routine)));
}

}  // namespace toolkit
