// How a registry value reads as text: platform-free, so the cases are tested natively.
#pragma once

#include <cstdint>
#include <string>

namespace EkranKoruYordam {

constexpr int32_t kRegDword = 4;
constexpr uint32_t kRegBufferSize = 255;  // bytes; a longer value is not read

// True for the seven predefined roots 0x80000000 (HKEY_CLASSES_ROOT) to 0x80000006 (HKEY_DYN_DATA).
bool RegRootTaken(int32_t root);

// The text of a value read into a buffer: a REG_DWORD as the whole decimal text of its unsigned 32-bit value
// in the format "000"; any other type as its bytes (ANSI text) less one terminating zero; size 0 the empty text.
// buffer holds kRegBufferSize bytes, size is the value's size in bytes as the query gave it back.
std::string RegBufferText(int32_t type, const uint8_t* buffer, uint32_t size);

}  // namespace EkranKoruYordam
