#pragma once

#include <string>

namespace probe {
void note(const std::string& line);           // one line to the file MORVALEN_PROBE_OUT names
int run_scenario(const std::string& name);    // scenarios.cpp
std::string state_line();                     // state.cpp: "state key=value ..."
unsigned timer_ticks();                       // ticks of the probe's own timer so far
}  // namespace probe
