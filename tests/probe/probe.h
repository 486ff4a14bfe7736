#pragma once

#include <string>

namespace probe {
void note(const std::string& line);           // one line to the file MORVALEN_PROBE_OUT names
int run_scenario(const std::string& name);    // scenarios.cpp
}  // namespace probe
