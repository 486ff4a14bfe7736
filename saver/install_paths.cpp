/*
 * Checks the system directory's length and joins folder and program name into the copy's source
 * and target paths.
 */
#include "saver/install_paths.h"

#include "toolkit/failure.h"

namespace EkranKoruYordam {

std::string SystemDirectoryFrom(const char* buffer, uint32_t n, uint32_t buffer_size) {
    // GetSystemDirectoryA returns the length without the terminating zero, or the needed size with
    // it when the buffer is too small. For 145, 144 still fits and 145 fails.
    if (n == 0 || n >= buffer_size)
        throw toolkit::Failure(toolkit::kErrPathNotFound,
                               "Path not found: the system directory does not fit in " +
                                   std::to_string(buffer_size - 1) + " characters");
    return std::string(buffer, n);
}

std::string SaverSourcePath(const std::string& program_folder, const std::string& program_name) {
    return program_folder + "\\" + program_name + ".exe";
}

std::string SaverTargetPath(const std::string& system_directory, const std::string& program_name) {
    return system_directory + "\\" + program_name + ".scr";
}

}  // namespace EkranKoruYordam
