// Routines bound at run time: found by name, or a failure that names the DLL or the routine.
#include <gtest/gtest.h>

#include <windows.h>

#include "toolkit/dll.h"
#include "toolkit/failure.h"

TEST(DllBinding, ARoutineIsFoundByItsNameInItsDll) {
    using GetTickCount_t = DWORD(WINAPI*)();
    auto tick = toolkit::dll_routine<GetTickCount_t>("kernel32", "GetTickCount");
    // Comparing addresses with the platform's own lookup rules out another routine that merely
    // happens to return a nonzero number.
    EXPECT_EQ(reinterpret_cast<FARPROC>(tick), GetProcAddress(GetModuleHandleW(L"kernel32"), "GetTickCount"));
    EXPECT_NE(tick(), 0u);
}

TEST(DllBinding, AMissingDllOrRoutineIsAFailureThatNamesIt) {
    // In the last row the DLL itself loads and only the routine is missing, so the number changes
    // from 53 to 453 and the text names both.
    const struct {
        const char* dll;
        const char* routine;
        int32_t number;
        const char* text;
    } cases[] = {
        {"morvalen-no-such.dll", "Anything", 53, "File not found: morvalen-no-such.dll"},
        {"password.cpl", "VerifyScreenSavePwd", 53, "File not found: password.cpl"},  // Wine has none
        {"kernel32", "NoSuchRoutine", 453, "Can't find DLL entry point NoSuchRoutine in kernel32"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            toolkit::dll_entry(c.dll, c.routine);
            // Reached only when dll_entry returns; the loop then still goes on to the remaining
            // rows.
            ADD_FAILURE() << "no failure";
        } catch (const toolkit::Failure& f) {
            EXPECT_EQ(f.number(), c.number);
            EXPECT_STREQ(f.what(), c.text);
        }
    }
}
