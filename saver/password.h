// The screen-saver password as the platform keeps it: the change dialog, the check, and the switch in the
// registry, with the registry reader it uses.
#pragma once

#include <cstdint>
#include <string>

namespace EkranKoruYordam {

// Mode "/A": the platform's dialog for the screen-saver password over the window the command line names.
void ChangeSaverPassword();

// The platform's password check over the viewer window (loaded first when it is not); its answer's low 16 bits.
int16_t SaverPasswordOk();

// -1 when the user has the screen-saver password switched on, else 0.
int16_t SaverPasswordEnabled();

// A registry value as text; the empty text for every failure.
std::string RegValueText(int32_t root, const std::string& subkey, const std::string& valueName);

}  // namespace EkranKoruYordam
