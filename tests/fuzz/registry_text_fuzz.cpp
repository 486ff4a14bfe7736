// How a registry value reads as text, for any type, bytes and size the platform hands back: nothing leaves
// it but text, it never reads outside the 255-byte buffer (the buffer here is exactly that long, so the
// address sanitizer sees a byte too far), a REG_DWORD reads as the decimal text of its four bytes with at
// least three digits, and any other type as its bytes less one terminating zero. The root check takes
// exactly the seven predefined roots.
//
// Input: four bytes of root, four of type, four of size (little-endian), then the value's bytes; the rest of
// the buffer holds the blanks it is filled with before the query.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "saver/registry_text.h"
#include "tests/fuzz/fuzz_check.h"

using namespace EkranKoruYordam;

namespace {

uint32_t le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 12) return 0;
    const uint32_t root = le32(data), type = le32(data + 4), value_size = le32(data + 8);
    data += 12, size -= 12;

    const bool taken = RegRootTaken(static_cast<int32_t>(root));
    FUZZ_CHECK(taken == (root >= 0x80000000u && root <= 0x80000006u), "root 0x%08x taken: %d", root, taken);

    std::unique_ptr<uint8_t[]> buffer(new uint8_t[kRegBufferSize]);
    std::memset(buffer.get(), ' ', kRegBufferSize);
    std::memcpy(buffer.get(), data, size < kRegBufferSize ? size : kRegBufferSize);

    std::string text;
    try {
        text = RegBufferText(static_cast<int32_t>(type), buffer.get(), value_size);
    } catch (const std::exception& e) {
        FUZZ_CHECK(false, "RegBufferText threw %s", e.what());
    }

    if (value_size == 0) {
        FUZZ_CHECK(text.empty(), "size 0 gave \"%s\"", text.c_str());
        return 0;
    }
    if (static_cast<int32_t>(type) == kRegDword) {
        std::string want = std::to_string(le32(buffer.get()));
        if (want.size() < 3) want.insert(0, 3 - want.size(), '0');
        FUZZ_CHECK(text == want, "REG_DWORD gave \"%s\" for %s", text.c_str(), want.c_str());
        return 0;
    }
    const size_t held = value_size < kRegBufferSize ? value_size : kRegBufferSize;
    const size_t length = buffer[held - 1] == 0 ? held - 1 : held;
    FUZZ_CHECK(text == std::string(reinterpret_cast<const char*>(buffer.get()), length),
               "type %u, size %u: text of %zu bytes, not the %zu bytes of the value", type, value_size, text.size(),
               length);
    return 0;
}
