#include "toolkit/dll.h"

#include "toolkit/failure.h"

namespace toolkit {

FARPROC dll_entry(const std::string& dll, const std::string& routine) {
    // Never freed: the routine stays callable for the rest of the run, as a declared one would.
    HMODULE module = LoadLibraryA(dll.c_str());
    if (!module) throw Failure(kErrFileNotFound, "File not found: " + dll);
    FARPROC entry = GetProcAddress(module, routine.c_str());
    if (!entry) throw Failure(kErrEntryPointNotFound, "Can't find DLL entry point " + routine + " in " + dll);
    return entry;
}

}  // namespace toolkit
