// Where installing the saver copies from and to: platform-free, so the cases are tested natively.
#pragma once

#include <cstdint>
#include <string>

namespace EkranKoruYordam {

constexpr uint32_t kSystemDirectoryBuffer = 145;  // characters, the terminating zero included

// The system directory as GetSystemDirectoryA left it in a buffer of buffer_size characters, n being its answer.
// An answer of 0 (no path) or of buffer_size and more (the path did not fit) fails with "Path not found":
// a cut path must never become a copy's target.
std::string SystemDirectoryFrom(const char* buffer, uint32_t n, uint32_t buffer_size);

// The program's own file, always by its ".exe" name, whatever the running file's extension.
std::string SaverSourcePath(const std::string& program_folder, const std::string& program_name);
// The screen-saver file in the system directory.
std::string SaverTargetPath(const std::string& system_directory, const std::string& program_name);

}  // namespace EkranKoruYordam
