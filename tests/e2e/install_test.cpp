// Installing the saver file: the program's ".exe" copied into the system directory (as this 32-bit program
// sees it) under its name with ".scr"; a missing source is the toolkit's file error.
#include <gtest/gtest.h>

#include "harness.h"

using namespace e2e;

namespace {

const DWORD kWait = 15000;

std::string read_bytes(const std::wstring& path) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return std::string();
    std::string out;
    char buf[65536];
    DWORD got = 0;
    while (ReadFile(f, buf, sizeof buf, &got, nullptr) && got) out.append(buf, got);
    CloseHandle(f);
    return out;
}

// A copy of the probe under the given name in a folder of its own under the build folder; the folder and the
// copy go when the object goes.
class Copy {
public:
    Copy(const std::string& folder, const std::string& name) : folder_(folder), name_(name) {
        CreateDirectoryW(widen(build_dir() + "\\" + folder_).c_str(), nullptr);
        ok_ = CopyFileW(widen(build_dir() + "\\morvalen_probe.exe").c_str(), path().c_str(), FALSE) != 0;
    }
    ~Copy() {
        DeleteFileW(path().c_str());
        RemoveDirectoryW(widen(build_dir() + "\\" + folder_).c_str());
    }
    bool ok() const { return ok_; }
    std::string exe() const { return folder_ + "\\" + name_; }
    std::wstring path() const { return widen(build_dir() + "\\" + exe()); }

private:
    std::string folder_, name_;
    bool ok_ = false;
};

}  // namespace

TEST(Install, CopiesTheExeIntoTheSystemDirectoryAsScrReplacingAnOldOne) {
    const std::wstring target = system_directory() + L"\\Demo.scr";
    RestoreFile restore(target);
    Copy demo("install-demo", "Demo.exe");
    ASSERT_TRUE(demo.ok());
    const std::string program = read_bytes(demo.path());
    ASSERT_GT(program.size(), 100000u);
    for (bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "over an older file" : "fresh");
        if (existing)
            ASSERT_TRUE(write_file(target, "an older saver"));
        else
            DeleteFileW(target.c_str());
        ProbeRun probe(existing ? "install-again" : "install", "", {"MORVALEN_PROBE_SCENARIO=install"}, demo.exe());
        ASSERT_TRUE(probe.process().ends(kWait));
        const std::vector<std::string> events = probe.events();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events[0], "installed loaded=0") << "the viewer is not loaded";
        EXPECT_TRUE(read_bytes(target) == program) << "byte for byte";
    }
}

TEST(Install, RunAsScrWithoutItsExeTheCopyFailsWithTheToolkitsFileError) {
    const std::wstring target = system_directory() + L"\\Demo.scr";
    RestoreFile restore(target);
    DeleteFileW(target.c_str());
    Copy demo("install-scr", "Demo.scr");
    ASSERT_TRUE(demo.ok());
    ProbeRun probe("install-scr", "", {"MORVALEN_PROBE_SCENARIO=install"}, demo.exe());
    HWND box = wait_window(probe.pid(), dialog, kWait);
    ASSERT_NE(box, nullptr) << "no report";
    EXPECT_EQ(dialog_text(box), L"Run-time error '53':\n\nFile not found");
    press_ok(box);
    EXPECT_TRUE(probe.process().ends(kWait));
    EXPECT_FALSE(file_exists(target));
    for (const std::string& e : probe.events()) EXPECT_EQ(e.find("installed"), std::string::npos) << "the copy failed";
}
