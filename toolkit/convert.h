// Text and number services of the toolkit; platform-free.
#pragma once

#include <cstdint>
#include <string>

namespace toolkit {

// To the nearest whole number, a half to the even one; out of range is an overflow failure.
int16_t to_int16(double value);
int32_t to_int32(double value);

// The lenient reading of a number: blanks, tabs and line feeds are skipped wherever they stand,
// then an optional sign and decimal digits are taken up to the first other character; no digits give 0.
double lenient_val(const std::string& text);

std::string upper(const std::string& text);  // ASCII letters only; other bytes stay
std::string left(const std::string& text, size_t count);
std::string right(const std::string& text, size_t count);
std::string mid(const std::string& text, size_t start_1based);  // from a 1-based position to the end
std::string format_000(int64_t value);  // at least three digits, zeros in front

}  // namespace toolkit
