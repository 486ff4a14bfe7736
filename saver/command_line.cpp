/*
 * Splits the command line into a two-character mode and the number behind it. With "/p 1234",
 * SaverModeOf gives "/P", PreviewParentOf gives 1234 and ModeOf turns "/P" into Mode::Preview.
 */
#include "saver/command_line.h"

#include "toolkit/convert.h"

namespace EkranKoruYordam {

std::string SaverModeOf(const std::string& args) {
    std::string mode = toolkit::upper(toolkit::left(args, 2));
    return mode.empty() ? "/S" : mode;
}

int32_t PreviewParentOf(const std::string& args) {
    return toolkit::to_int32(toolkit::lenient_val(toolkit::mid(args, 3)));
}

// Compares exactly, so it needs SaverModeOf's upper-cased text; "/s" would give None.
Mode ModeOf(const std::string& saver_mode) {
    if (saver_mode == "/C") return Mode::Settings;
    if (saver_mode == "/S") return Mode::Run;
    if (saver_mode == "/P") return Mode::Preview;
    if (saver_mode == "/A") return Mode::Password;
    return Mode::None;
}

}  // namespace EkranKoruYordam
