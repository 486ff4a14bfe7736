/*
 * Records calls as lines in a file that is opened and closed for each line, so earlier lines are
 * already written when stand_in_unexpected ends the process.
 */
#include "stand_in.h"

#include <stdio.h>

void stand_in_note(const char* line) {
    char path[MAX_PATH];
    DWORD n = GetEnvironmentVariableA("MORVALEN_STAND_IN_OUT", path, sizeof path);
    if (n == 0 || n >= sizeof path) return;
    HANDLE f = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, NULL);
    if (f == INVALID_HANDLE_VALUE) return;
    DWORD written;
    WriteFile(f, line, lstrlenA(line), &written, NULL);
    WriteFile(f, "\n", 1, &written, NULL);
    CloseHandle(f);
}

void stand_in_call(const char* name, const unsigned* args, int count) {
    char line[512];
    int at = snprintf(line, sizeof line, "%s", name);
    /* snprintf returns the length it wanted, so at can pass 512 on a cut; the test stops the loop
       before the remaining size goes negative. */
    for (int i = 0; i < count && at > 0 && at < (int)sizeof line; ++i)
        at += snprintf(line + at, sizeof line - at, " %x", args[i]);
    stand_in_note(line);
}

void stand_in_unexpected(const char* name) {
    char line[128];
    snprintf(line, sizeof line, "unexpected %s", name);
    stand_in_note(line);
    ExitProcess(70);
}
