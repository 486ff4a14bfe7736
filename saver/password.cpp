#include "saver/password.h"

#include <windows.h>

#include <array>

#include "saver/command_line.h"
#include "saver/registry_text.h"
#include "saver/startup.h"
#include "toolkit/app.h"
#include "toolkit/convert.h"
#include "toolkit/dll.h"
#include "viewer/form1.h"

namespace EkranKoruYordam {

namespace {

// Bound when called: the program must start on a system that lacks either DLL.
using PwdChangePasswordA_t = DWORD(WINAPI*)(LPCSTR provider, HWND parent, DWORD reserved1, LPVOID reserved2);
using VerifyScreenSavePwd_t = BOOL(WINAPI*)(HWND hwnd);

}  // namespace

void ChangeSaverPassword() {
    PreviewParent = PreviewParentOf(toolkit::App::Command());
    auto change = toolkit::dll_routine<PwdChangePasswordA_t>("mpr", "PwdChangePasswordA");
    // Whether the password changed or the dialog was cancelled makes no difference here.
    change("SCRSAVE", reinterpret_cast<HWND>(static_cast<LONG_PTR>(PreviewParent)), 0, nullptr);
}

int16_t SaverPasswordOk() {
    viewer::Form1& form = viewer::TheForm1();
    if (!form.Loaded()) form.Load();  // its handle exists only once the viewer is loaded
    auto verify = toolkit::dll_routine<VerifyScreenSavePwd_t>("password.cpl", "VerifyScreenSavePwd");
    const BOOL answer = verify(form.hWnd());
    return static_cast<int16_t>(static_cast<uint32_t>(answer) & 0xFFFF);
}

int16_t SaverPasswordEnabled() {
    const std::string text = RegValueText(static_cast<int32_t>(0x80000001u), "Control Panel\\Desktop",
                                          "ScreenSaveUsePassword");
    return toolkit::lenient_val(text) != 0 ? -1 : 0;
}

std::string RegValueText(int32_t root, const std::string& subkey, const std::string& valueName) {
    if (!RegRootTaken(root)) return std::string();
    HKEY key = nullptr;
    const HKEY root_key = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<uint32_t>(root)));
    if (RegOpenKeyExA(root_key, toolkit::to_ansi(subkey).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return std::string();
    struct Closer {  // closed on every way out, a failed query and a failed allocation too
        HKEY key;
        ~Closer() { RegCloseKey(key); }
    } closer{key};
    std::array<uint8_t, kRegBufferSize> buffer;
    buffer.fill(' ');
    DWORD size = kRegBufferSize;
    DWORD type = 0;
    if (RegQueryValueExA(key, toolkit::to_ansi(valueName).c_str(), nullptr, &type, buffer.data(), &size) != ERROR_SUCCESS)
        return std::string();
    return toolkit::from_ansi(RegBufferText(static_cast<int32_t>(type), buffer.data(), size));
}

}  // namespace EkranKoruYordam
