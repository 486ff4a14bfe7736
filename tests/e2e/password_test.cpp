// The password routines: "/a" hands the provider and the parent window to mpr's password change; the check
// goes to password.cpl over the viewer's window; both DLLs are bound when called, and a missing one is reported.
#include <gtest/gtest.h>

#include <sstream>

#include "harness.h"

using namespace e2e;

namespace {

const DWORD kWait = 15000;

// A box of the process with the toolkit's report, read, then closed with OK; the process must end with 0.
void expect_report_then_end(Process& p, const std::wstring& text) {
    HWND box = wait_window(p.pid(), dialog, kWait);
    ASSERT_NE(box, nullptr) << "no report";
    EXPECT_EQ(info(box).title, L"Morvalen");
    EXPECT_EQ(dialog_text(box), text);
    press_ok(box);
    EXPECT_TRUE(p.ends(kWait));
}

// Writes one DLL's load order into Wine's overrides for the executable named copy + ".exe", so
// other programs keep their own order. It must run before the process starts, because Wine reads
// the order when that process loads the DLL. A failed ASSERT leaves only this helper, not the
// calling test.
void set_dll_order(const std::string& copy, const wchar_t* dll, const wchar_t* order) {
    HKEY k = nullptr;
    const std::wstring key = L"Software\\Wine\\AppDefaults\\" + widen(copy) + L".exe\\DllOverrides";
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    // A REG_SZ size is in bytes and counts the terminating null, so an empty order is still
    // written as one wide character, 2 bytes.
    RegSetValueExW(k, dll, 0, REG_SZ, reinterpret_cast<const BYTE*>(order),
                   static_cast<DWORD>((lstrlenW(order) + 1) * sizeof(wchar_t)));
    RegCloseKey(k);
}

}  // namespace

TEST(PasswordChange, HandsTheProviderAndTheParentToMprAndEndsWithoutAWindow) {
    // The parent is read only after a blank: "/a:1234" gives 0. Blanks inside the number are
    // skipped, so "/A 12 34" gives 1234, and the switch letter may be in either case.
    const struct {
        const char* args;
        unsigned parent;
    } cases[] = {{"/a", 0}, {"/a:1234", 0}, {"/a 1234", 1234}, {"/A 12 34", 1234}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        // Built before the process, since the constructor sets the load order and clears the
        // record that calls() reads back.
        StandIn copy("morvalen-mpr", {L"mpr"});
        Process p(copy.exe(), c.args, {copy.env()});
        EXPECT_TRUE(ends_showing_nothing(p, kWait));
        std::ostringstream want;
        want << "PwdChangePasswordA provider=SCRSAVE parent=" << c.parent << " reserved=0,0";
        // Comparing the whole list also proves that the routine was called exactly once.
        EXPECT_EQ(copy.calls(), std::vector<std::string>{want.str()});
    }
}

TEST(PasswordChange, AnMprWithoutTheRoutineOrNoMprAtAllIsReported) {
    {
        SCOPED_TRACE("an mpr without PwdChangePasswordA");
        StandIn copy("morvalen-mprempty", {L"mpr"});
        Process p(copy.exe(), "/a 1234", {copy.env()});
        // Error 453 means that the DLL was found but lacks the routine; the block below gets 53
        // because the DLL itself cannot be loaded.
        expect_report_then_end(p, L"Run-time error '453':\n\nCan't find DLL entry point PwdChangePasswordA in mpr");
        EXPECT_TRUE(copy.calls().empty());
    }
    {
        SCOPED_TRACE("no mpr");
        // The same copy name as above, so the braces matter: the first StandIn is gone before this
        // one is built on the same registry key and record file.
        StandIn copy("morvalen-mprempty", {});
        set_dll_order("morvalen-mprempty", L"mpr", L"");  // neither the stand-in nor Wine's own
        Process p(copy.exe(), "/a 1234", {copy.env()});
        expect_report_then_end(p, L"Run-time error '53':\n\nFile not found: mpr");
    }
}

TEST(PasswordCheck, LoadsTheViewerFirstAndAnswersTheLow16BitsOfPasswordCpl) {
    const struct {
        const char* copy;
        const char* answer;
    } cases[] = {
        {"morvalen-pwcheck", "answer=9029"},        // 0x12345: its low 16 bits, 0x2345
        {"morvalen-pwcheck8000", "answer=-32768"},  // 0x18000: 0x8000 as a signed 16-bit number, not an overflow
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copy);
        StandIn copy(c.copy, {});
        ProbeRun probe("pwcheck", "", {copy.env(), "MORVALEN_PROBE_SCENARIO=password_ok"}, copy.exe());
        ASSERT_TRUE(probe.process().ends(kWait));
        const std::vector<std::string> events = probe.events();
        // Guards events[1] below; the first event comes from before the check, the second carries
        // its answer.
        ASSERT_GE(events.size(), 2u);
        EXPECT_EQ(events[0], "before loaded=0");
        const std::vector<std::string> answer = words(events[1]);
        ASSERT_EQ(answer.size(), 3u) << events[1];
        EXPECT_EQ(answer[0], c.answer);
        EXPECT_EQ(answer[1], "loaded=1");
        // The third word holds the window handle in decimal after its "=", while the record has it
        // in hexadecimal. A handle of 65658 is therefore looked for as "VerifyScreenSavePwd
        // 1007a".
        const unsigned long viewer = std::stoul(answer[2].substr(answer[2].find('=') + 1));
        ASSERT_NE(viewer, 0u);
        std::ostringstream want;
        want << "VerifyScreenSavePwd " << std::hex << viewer;
        EXPECT_EQ(copy.calls_of("VerifyScreenSavePwd"), std::vector<std::string>{want.str()})
            << "over the viewer's window";
    }
}

TEST(PasswordCheck, WithoutPasswordCplTheToolkitReportsIt) {
    ProbeRun probe("nocpl", "", {"MORVALEN_PROBE_SCENARIO=password_ok"});
    expect_report_then_end(probe.process(), L"Run-time error '53':\n\nFile not found: password.cpl");
    const std::vector<std::string> events = probe.events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0], "before loaded=0");
    // The error must cut the check short, so no event may carry an answer, not even a zero.
    for (const std::string& e : events) EXPECT_EQ(e.find("answer"), std::string::npos) << e;
}
