// Toolkit scenarios that end the process, watched from the end-to-end tests.
#include "probe.h"

#include "toolkit/app.h"

namespace probe {

int run_scenario(const std::string& name) {
    note("unknown scenario " + name);
    return 2;
}

}  // namespace probe
