#include "saver/registry_text.h"

#include "toolkit/convert.h"

namespace EkranKoruYordam {

bool RegRootTaken(int32_t root) {
    // As signed numbers every root from 0x80000000 up is negative: the upper bound alone decides.
    return root <= static_cast<int32_t>(0x80000006u);
}

std::string RegBufferText(int32_t type, const uint8_t* buffer, uint32_t size) {
    if (size == 0) return std::string();
    if (size > kRegBufferSize) size = kRegBufferSize;  // never beyond the buffer, whatever the platform said
    if (type == kRegDword) {
        // The four bytes of the buffer, first byte lowest, as one unsigned number, every digit of it.
        const uint32_t value = static_cast<uint32_t>(buffer[0]) | static_cast<uint32_t>(buffer[1]) << 8 |
                               static_cast<uint32_t>(buffer[2]) << 16 | static_cast<uint32_t>(buffer[3]) << 24;
        return toolkit::format_000(value);
    }
    const uint32_t length = buffer[size - 1] == 0 ? size - 1 : size;
    return std::string(reinterpret_cast<const char*>(buffer), length);
}

}  // namespace EkranKoruYordam
