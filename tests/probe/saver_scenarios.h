// Routines of the saver that no command-line mode reaches, run as probe scenarios (saver_scenarios.cpp).
#pragma once

namespace probe {
void password_ok();  // SaverPasswordOk, noting the viewer's state before and after and the answer
void install();      // Form1's install copy
}  // namespace probe
