#include "toolkit/convert.h"

#include <cmath>
#include <cstdio>

#include "toolkit/failure.h"

namespace toolkit {

namespace {

double round_half_even(double value) {
    double r = std::floor(value);
    double diff = value - r;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
    return r;
}

}  // namespace

int16_t to_int16(double value) {
    if (std::isnan(value)) throw Failure(kErrOverflow);
    double r = round_half_even(value);
    if (r < -32768.0 || r > 32767.0) throw Failure(kErrOverflow);
    return static_cast<int16_t>(r);
}

int32_t to_int32(double value) {
    if (std::isnan(value)) throw Failure(kErrOverflow);
    double r = round_half_even(value);
    if (r < -2147483648.0 || r > 2147483647.0) throw Failure(kErrOverflow);
    return static_cast<int32_t>(r);
}

double lenient_val(const std::string& text) {
    std::string kept;
    kept.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n') kept += c;
    size_t i = 0;
    bool negative = false;
    if (i < kept.size() && (kept[i] == '+' || kept[i] == '-')) negative = kept[i++] == '-';
    double value = 0;
    for (; i < kept.size() && kept[i] >= '0' && kept[i] <= '9'; ++i) value = value * 10 + (kept[i] - '0');
    return negative ? -value : value;
}

std::string upper(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string left(const std::string& text, size_t count) { return text.substr(0, count); }

std::string right(const std::string& text, size_t count) {
    return count >= text.size() ? text : text.substr(text.size() - count);
}

std::string mid(const std::string& text, size_t start_1based) {
    if (start_1based == 0) throw Failure(kErrInvalidCall);
    return start_1based > text.size() ? std::string() : text.substr(start_1based - 1);
}

std::string format_000(int64_t value) {
    char buf[32];
    // Through unsigned, so that the most negative value has a magnitude too.
    const unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    std::snprintf(buf, sizeof buf, value < 0 ? "-%03llu" : "%03llu", magnitude);
    return buf;
}

}  // namespace toolkit
