// How the screen-saver command line reads: the mode and the window handle behind it.
#pragma once

#include <cstdint>
#include <string>

namespace EkranKoruYordam {

// First two characters upper-cased; "/S" for an empty command line.
std::string SaverModeOf(const std::string& args);

// The handle behind the two mode characters, read leniently; outside 32 bits is an overflow failure.
int32_t PreviewParentOf(const std::string& args);

enum class Mode { Settings, Run, Preview, Password, None };
Mode ModeOf(const std::string& saver_mode);

}  // namespace EkranKoruYordam
