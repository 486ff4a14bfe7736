// The screen-saver command line: SaverMode, the mode it selects, and PreviewParent. Whatever the host
// passes, the mode is at most two characters, upper-cased, "/S" only for an empty text or a text that
// begins so; and the handle either reads as the lenient reading of what follows the two characters or
// fails with the toolkit's overflow, nothing else.
#include <cstdint>
#include <string>

#include "saver/command_line.h"
#include "tests/fuzz/fuzz_check.h"
#include "toolkit/convert.h"
#include "toolkit/failure.h"

using namespace EkranKoruYordam;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string args(reinterpret_cast<const char*>(data), size);
    std::string mode;
    try {
        mode = SaverModeOf(args);
    } catch (const std::exception& e) {
        FUZZ_CHECK(false, "SaverModeOf threw %s", e.what());
    }
    std::string want = args.substr(0, 2);
    for (char& c : want)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (args.empty()) want = "/S";
    FUZZ_CHECK(mode == want, "mode \"%s\" for \"%s\"", mode.c_str(), want.c_str());

    const Mode m = ModeOf(mode);
    const Mode want_mode = mode == "/C"   ? Mode::Settings
                           : mode == "/S" ? Mode::Run
                           : mode == "/P" ? Mode::Preview
                           : mode == "/A" ? Mode::Password
                                          : Mode::None;
    FUZZ_CHECK(m == want_mode, "mode \"%s\" selects %d", mode.c_str(), static_cast<int>(m));

    const double number = toolkit::lenient_val(args.size() > 2 ? args.substr(2) : std::string());
    try {
        const int32_t parent = PreviewParentOf(args);
        FUZZ_CHECK(static_cast<double>(parent) == number, "handle %d for %.17g", parent, number);
    } catch (const toolkit::Failure& f) {
        FUZZ_CHECK(f.number() == toolkit::kErrOverflow, "PreviewParentOf failed with %d", f.number());
        FUZZ_CHECK(number < -2147483648.0 || number > 2147483647.0, "overflow for %.17g", number);
    } catch (const std::exception& e) {
        FUZZ_CHECK(false, "PreviewParentOf threw %s", e.what());
    }
    return 0;
}
