// The lenient reading of a number and the conversions to 16 and 32 bits. Whatever the text or the value,
// only the toolkit's overflow failure may leave them; a result is the nearest whole number (a half to the
// even one) and lies in range; overflow comes exactly when that nearest number is out of range.
//
// Input: eight bytes of a double for the conversions alone, then the text for the reading.
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "tests/fuzz/fuzz_check.h"
#include "toolkit/convert.h"
#include "toolkit/failure.h"

namespace {

// Converts with the toolkit and checks the outcome against rint (round to nearest, ties to even).
template <class Int>
void check_conversion(double v, Int (*convert)(double), double lo, double hi, const char* name) {
    const double nearest = std::rint(v);
    const bool in_range = !std::isnan(v) && nearest >= lo && nearest <= hi;
    try {
        const Int got = convert(v);
        FUZZ_CHECK(in_range && static_cast<double>(got) == nearest, "%s(%.17g) gave %lld", name, v,
                   static_cast<long long>(got));
    } catch (const toolkit::Failure& f) {
        FUZZ_CHECK(f.number() == toolkit::kErrOverflow, "%s(%.17g) failed with %d", name, v, f.number());
        FUZZ_CHECK(!in_range, "%s(%.17g) overflowed, though %.17g fits", name, v, nearest);
    } catch (const std::exception& e) {
        FUZZ_CHECK(false, "%s(%.17g) threw %s", name, v, e.what());
    }
}

void check_both(double v) {
    check_conversion<int16_t>(v, toolkit::to_int16, -32768.0, 32767.0, "to_int16");
    check_conversion<int32_t>(v, toolkit::to_int32, -2147483648.0, 2147483647.0, "to_int32");
}

// The value the lenient reading must give while it is exact in a double: blanks, tabs and line feeds
// dropped wherever they stand, an optional sign, then the digits up to the first other character.
bool expected_reading(const std::string& text, double& out) {
    std::string kept;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n') kept += c;
    size_t i = 0;
    const bool negative = !kept.empty() && kept[0] == '-';
    if (!kept.empty() && (kept[0] == '-' || kept[0] == '+')) ++i;
    uint64_t value = 0;
    for (; i < kept.size() && kept[i] >= '0' && kept[i] <= '9'; ++i) {
        value = value * 10 + static_cast<uint64_t>(kept[i] - '0');
        if (value > (uint64_t{1} << 53)) return false;  // past exact doubles: only "large" is known
    }
    out = negative ? -static_cast<double>(value) : static_cast<double>(value);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FUZZ_CHECK(std::fegetround() == FE_TONEAREST, "rounding mode changed");
    if (size >= 8) {
        double v;
        std::memcpy(&v, data, 8);
        check_both(v);
        data += 8, size -= 8;
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    double read = 0;
    try {
        read = toolkit::lenient_val(text);
    } catch (const std::exception& e) {
        FUZZ_CHECK(false, "lenient_val threw %s", e.what());
    }
    FUZZ_CHECK(!std::isnan(read) && read == std::floor(read), "lenient_val gave %.17g", read);
    double want = 0;
    if (expected_reading(text, want)) FUZZ_CHECK(read == want, "lenient_val gave %.17g for %.17g", read, want);
    else FUZZ_CHECK(std::fabs(read) >= 9007199254740992.0, "lenient_val gave %.17g for a long number", read);
    check_both(read);
    return 0;
}
