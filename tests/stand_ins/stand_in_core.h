/* What the generated stubs of a stand-in DLL need: no platform header, whose declarations of the functions
 * stood in for would clash with the stubs' plain word arguments. */
#pragma once

#define STAND_IN_EXPORT __declspec(dllexport)
#define STAND_IN_STDCALL __stdcall

/* One line to the file that MORVALEN_STAND_IN_OUT names (nothing when it names none). */
void stand_in_note(const char* line);
/* "<name> <arg words in hex>" */
void stand_in_call(const char* name, const unsigned* args, int count);
/* Notes "unexpected <name>" and ends the process with 70. */
__declspec(noreturn) void stand_in_unexpected(const char* name);
