// Toolkit behaviour that ends a process or needs a second program: the probe's scenarios, watched from here.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "harness.h"

using namespace e2e;

namespace {

// Only the command test uses this path: it hands it to the probe in MORVALEN_PROBE_OUT and reads
// the same file back. Scenario takes its file from ProbeRun instead.
std::string out_file(const std::string& scenario) { return build_dir() + "\\scenario-" + scenario + ".txt"; }

// Reads the whole file anew on each call, so the result holds what had been written by then. A
// file that does not exist yet gives an empty list, which lets wait_note poll before the probe's
// first note.
std::vector<std::string> notes(const std::string& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Compares whole lines: "after tick 3" does not count as "tick 3".
bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Waits, bounded, until the notes hold the given line.
bool wait_note(const std::string& file, const std::string& line, DWORD timeout_ms) {
    // The unsigned difference stays right when the tick count wraps past zero. The condition comes
    // last, so the notes are read at least once even with a timeout of 0.
    const DWORD start = GetTickCount();
    do {
        if (has(notes(file), line)) return true;
        Sleep(20);
    } while (GetTickCount() - start < timeout_ms);
    return false;
}

// A snapshot without waiting; the failure test uses it to show that a single box is up.
std::vector<HWND> boxes_of(DWORD pid) {
    std::vector<HWND> out;
    for (HWND h : top_windows_of(pid))
        if (dialog(info(h))) out.push_back(h);
    return out;
}

// Picks a form by its exact title, since the two_forms scenario shows two that the visible_form
// test alone cannot tell apart. Gives null once the time is up, so callers assert on the result.
HWND find_form(DWORD pid, const std::wstring& title, DWORD timeout_ms) {
    const DWORD start = GetTickCount();
    do {
        for (HWND h : top_windows_of(pid)) {
            WindowInfo w = info(h);
            if (visible_form(w) && w.title == title) return h;
        }
        Sleep(20);
    } while (GetTickCount() - start < timeout_ms);
    return nullptr;
}

// Runs a probe scenario with its notes going to a fresh file.
struct Scenario {
    // Must stay the first member: members are initialised in the order of declaration, and the two
    // references below are taken from it.
    ProbeRun run;
    const std::string& file;
    Process& process;
    explicit Scenario(const std::string& name)
        : run("scenario-" + name, "", {"MORVALEN_PROBE_SCENARIO=" + name}),
          file(run.notes_file()),
          process(run.process()) {}
};

// A top-level window of this test program: "another program" for the probe.
struct OtherProgramWindow {
    HWND hwnd;
    OtherProgramWindow() {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"MorvalenE2EOther";
        // The result is not looked at: the class stays registered for the whole process, so a
        // second object's registration fails while its window can still be created.
        RegisterClassW(&wc);
        // Created without WS_VISIBLE, so it takes no part in the probe's start until activate()
        // shows it.
        hwnd = CreateWindowExW(0, wc.lpszClassName, L"Another program", WS_OVERLAPPEDWINDOW, 600, 500, 200, 150,
                               nullptr, nullptr, wc.hInstance, nullptr);
    }
    ~OtherProgramWindow() { DestroyWindow(hwnd); }
    // Until the switch has come through to the probe.
    void activate(Scenario& s) {
        ShowWindow(hwnd, SW_SHOW);
        SetForegroundWindow(hwnd);
        // This thread owns the window, so the messages of the switch are handled only while this
        // thread pumps.
        EXPECT_TRUE(pump_until([&] { return GetForegroundWindow() == hwnd; }, 5000));
        EXPECT_TRUE(s.run.sync());
    }
};

// Here too the wait pumps, because this program's own window may be the one losing the foreground.
void bring_to_front(Scenario& s, HWND form) {
    SetForegroundWindow(form);
    EXPECT_TRUE(pump_until([&] { return GetForegroundWindow() == form; }, 5000));
    EXPECT_TRUE(s.run.sync());
}

}  // namespace

TEST(ToolkitScenarios, DeactivateOnlyWhenAnotherWindowOfTheSameProgramBecomesActive) {
    Scenario s("two_forms");
    HWND a = find_form(s.process.pid(), L"Probe A", 10000);
    HWND b = find_form(s.process.pid(), L"Probe B", 10000);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // "activate B" is the last of the five start-up notes; waiting for it keeps the exact
    // comparison below from reading a list that is still growing.
    ASSERT_TRUE(wait_note(s.file, "activate B", 5000));
    ASSERT_TRUE(s.run.sync());
    const std::vector<std::string> shown = {"load A", "activate A", "load B", "deactivate A", "activate B"};
    EXPECT_EQ(notes(s.file), shown);

    OtherProgramWindow other;
    other.activate(s);
    // Without a real change of foreground window, the unchanged notes below would prove nothing.
    ASSERT_EQ(GetForegroundWindow(), other.hwnd);
    bring_to_front(s, b);  // back from the other program to the program's active window
    ASSERT_EQ(GetForegroundWindow(), b);
    EXPECT_EQ(notes(s.file), shown) << "neither leaving for another program nor coming back raises an event";

    // B was the program's active window on leaving and A is the one returned to, so this round
    // trip must add exactly one pair: "deactivate B", then "activate A".
    other.activate(s);
    bring_to_front(s, a);
    ASSERT_EQ(GetForegroundWindow(), a);
    std::vector<std::string> want = shown;
    want.insert(want.end(), {"deactivate B", "activate A"});
    EXPECT_EQ(notes(s.file), want);

    PostMessageW(a, WM_CLOSE, 0, 0);
    ASSERT_TRUE(wait_note(s.file, "unload A", 5000));
    EXPECT_FALSE(s.process.wait_exit(300)) << "B is still loaded";
    PostMessageW(b, WM_CLOSE, 0, 0);
    ASSERT_TRUE(s.process.ends(10000)) << "the last unload ends the program";
    std::vector<std::string> all = notes(s.file);
    // The wait above has already seen this line, so the iterator is not end() and stepping one
    // past it is valid. From there on no note may contain " A", the way the notes name that form.
    auto unload_a = std::find(all.begin(), all.end(), "unload A");
    for (auto it = unload_a + 1; it != all.end(); ++it) EXPECT_EQ(it->find(" A"), std::string::npos) << *it;
    EXPECT_TRUE(has(all, "unload B"));
    EXPECT_EQ(all.back(), "end cursor=0");
}

// Each case lets an error escape from an event, checks the program while the box stands, then
// closes the box and compares the notes from before and after.
TEST(ToolkitScenarios, FailureLeavingAnEventShowsOneBoxThenEndsTheProgram) {
    struct Case {
        const char* scenario;
        const wchar_t* text;
        const char* last_before;  // the last note before the box
        // Whole lines that must be missing while the box is up: the rest of the failed event and
        // the events that would have followed it.
        std::vector<std::string> never;
    };
    const Case cases[] = {
        {"timer_failure", L"Run-time error '6':\n\nOverflow", "tick 3", {"after tick 3", "tick 4"}},
        {"load_failure", L"Run-time error '53':\n\nFile not found", "load", {"after kill", "tick", "resize", "activate"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        Scenario s(c.scenario);
        HWND box = wait_window(s.process.pid(), dialog, 10000);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(info(box).title, L"Morvalen");
        EXPECT_EQ(dialog_text(box), c.text);
        EXPECT_TRUE(dialog_has_icon(box));

        // The box's message loop hands out timer messages: the probe's own timer, as fast as the form's,
        // ticks ten times behind it.
        ProbeState at_box, later;
        ASSERT_TRUE(s.run.state(at_box));
        ASSERT_TRUE(wait_until([&] { return s.run.state(later) && later.probe_ticks >= at_box.probe_ticks + 10; },
                               10000));
        EXPECT_TRUE(s.process.running()) << "the program waits for the box to be closed";
        EXPECT_EQ(boxes_of(s.process.pid()).size(), 1u);
        // Read only after the ten further probe ticks, so a form timer that still ran would have
        // had time to leave its note.
        std::vector<std::string> before = notes(s.file);
        ASSERT_FALSE(before.empty());
        EXPECT_EQ(before.back(), c.last_before);
        for (const std::string& n : c.never) EXPECT_FALSE(has(before, n)) << n;
        if (std::string(c.scenario) == "load_failure") {
            EXPECT_EQ(wait_window(s.process.pid(), visible_form, 0), nullptr) << "a form that failed to load is not shown";
        }

        press_ok(box);
        ASSERT_TRUE(s.process.ends(5000));
        std::vector<std::string> after = notes(s.file);
        // Exactly one note more, the closing one: no event handler left a note between the press
        // of OK and the end.
        ASSERT_EQ(after.size(), before.size() + 1);
        EXPECT_EQ(after.back(), "end cursor=0");
    }
}

TEST(ToolkitScenarios, CommandIsTheCommandLineWithoutTheProgramPath) {
    const std::wstring folder = L"C:\\Morvalen Test Dir";
    // Blanks in both the folder and the file name: the program path ends at its closing quote, not
    // at the first blank.
    const std::wstring copy = folder + L"\\probe copy.exe";
    CreateDirectoryW(folder.c_str(), nullptr);
    // FALSE lets the copy replace one left by an earlier run; for the same reason the folder may
    // already exist.
    ASSERT_TRUE(CopyFileW(widen(build_dir() + "\\morvalen_probe.exe").c_str(), copy.c_str(), FALSE));
    const std::wstring plain = widen(build_dir() + "\\morvalen_probe.exe");
    struct Case {
        // An empty application stands for the copy, which the loop fills in.
        std::wstring application, line;
        std::string command;
    };
    // Blanks and tabs between the path and the text are dropped, but those within and after the
    // text stay: three blanks and "/p  987 " give "/p  987 ". The last two cases have an unquoted
    // program name that differs from the application's full path.
    const Case cases[] = {
        {L"", L"\"" + copy + L"\" /c:1234", "/c:1234"},
        {L"", L"\"" + copy + L"\"   /p  987 ", "/p  987 "},
        {L"", L"\"" + copy + L"\"\t/s", "/s"},
        {L"", L"\"" + copy + L"\"", ""},
        {plain, L"morvalen_probe.exe /S", "/S"},
        {plain, L"morvalen_probe.exe", ""},
    };
    const std::string file = out_file("command");
    // Set in this process's own environment, from which the started probes inherit it.
    SetEnvironmentVariableA("MORVALEN_PROBE_SCENARIO", "command");
    SetEnvironmentVariableA("MORVALEN_PROBE_OUT", file.c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line.begin(), c.line.end()));
        // Otherwise the notes of the case before could pass for this one's.
        DeleteFileA(file.c_str());
        Process p(c.application.empty() ? copy : c.application, c.line);
        ASSERT_TRUE(p.ends(10000));
        const std::vector<std::string> got = notes(file);
        ASSERT_FALSE(got.empty());
        // The brackets make blanks at the end count, as in "command=[/p  987 ]".
        EXPECT_EQ(got.front(), "command=[" + c.command + "]");
    }
    // Null removes a variable, so programs started by later tests do not inherit it.
    SetEnvironmentVariableA("MORVALEN_PROBE_SCENARIO", nullptr);
    SetEnvironmentVariableA("MORVALEN_PROBE_OUT", nullptr);
    // The file goes first, since only an empty folder can be removed.
    DeleteFileW(copy.c_str());
    RemoveDirectoryW(folder.c_str());
}
