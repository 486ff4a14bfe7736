// How registry values read as text, and which roots are taken.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "saver/registry_text.h"

using namespace EkranKoruYordam;

namespace {

const int32_t kRegSz = 1, kRegBinary = 3, kRegExpandSz = 2;

// The buffer as the query leaves it: the value's bytes over the 255 blanks it was filled with.
std::string read(int32_t type, const std::string& value_bytes) {
    // The array starts with indeterminate bytes, so the fill has to come before the copy.
    std::array<uint8_t, kRegBufferSize> buffer;
    buffer.fill(' ');
    // The copy has no bound of its own: value_bytes must not be longer than kRegBufferSize. The
    // longest values used here are 255 bytes.
    std::copy(value_bytes.begin(), value_bytes.end(), buffer.begin());
    // The size passed is the value's, not the buffer's, so blanks that turn up in a result mean
    // the size was ignored.
    return RegBufferText(type, buffer.data(), static_cast<uint32_t>(value_bytes.size()));
}

// Lowest byte first: 1234 is 0x4D2 and becomes D2 04 00 00. The braces build the string from four
// chars, so zero bytes stay in it.
std::string dword(uint32_t v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                       static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
}

}  // namespace

TEST(RegistryText, ADwordGivesEveryDigitOfItsUnsignedValueInAtLeastThreeDigits) {
    const struct {
        uint32_t value;
        const char* text;
    } cases[] = {
        {0, "000"},           {1, "001"},          {7, "007"},
        {1234, "1234"},       {16777217, "16777217"},  // beyond single precision: still exact
        {999999999, "999999999"}, {4294967295u, "4294967295"},  // unsigned, never negative
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(read(kRegDword, dword(c.value)), c.text);
    }
}

// Values with a zero inside are built with an explicit length, because a plain literal would end
// at its first zero. The zero goes for binary values too, and a dword of size 0 gives empty text,
// not "000".
TEST(RegistryText, OtherTypesGiveTheirBytesLessOneTerminatingZero) {
    const std::string s254(254, 'x');
    const struct {
        const char* name;
        int32_t type;
        std::string bytes, text;
    } cases[] = {
        {"string \"1\"", kRegSz, std::string("1\0", 2), "1"},
        {"empty string", kRegSz, std::string("\0", 1), ""},
        {"254 characters and the zero", kRegSz, s254 + '\0', s254},
        {"255 characters without the zero", kRegSz, std::string(255, 'y'), std::string(255, 'y')},
        {"string without its zero keeps its last character", kRegSz, "abc", "abc"},
        {"only one zero goes", kRegSz, std::string("ab\0\0", 4), std::string("ab\0", 3)},
        {"expandable string", kRegExpandSz, std::string("%TEMP%\0", 7), "%TEMP%"},
        {"binary keeps its last byte", kRegBinary, std::string("\x01\x02\x03", 3), std::string("\x01\x02\x03", 3)},
        {"binary ending in zero", kRegBinary, std::string("\x05\0", 2), "\x05"},
        {"size 0", kRegSz, "", ""},
        {"size 0 binary", kRegBinary, "", ""},
        {"size 0 dword", kRegDword, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read(c.type, c.bytes), c.text);
    }
}

TEST(RegistryText, TheSevenPredefinedRootsAreTakenAndNothingElse) {
    // Counting in uint32_t keeps the range in order; the cast then turns 0x80000000 into the most
    // negative int32_t.
    for (uint32_t root = 0x80000000u; root <= 0x80000006u; ++root) EXPECT_TRUE(RegRootTaken(static_cast<int32_t>(root)));
    for (uint32_t root : {0u, 1u, 0x7FFFFFFFu, 0x80000007u, 0x80000010u, 0xFFFFFFFFu})
        EXPECT_FALSE(RegRootTaken(static_cast<int32_t>(root))) << std::hex << root;
}
