// The command line as the host passes it: which window starts, and what ends at once.
#include <gtest/gtest.h>

#include "harness.h"

using namespace e2e;

TEST(StartUp, TextsThatAreNoModeEndAtOnceWithoutAWindow) {
    for (const char* args : {"/x", "s", "/"}) {
        SCOPED_TRACE(args);
        Process p("morvalen.exe", args);
        ASSERT_TRUE(p.wait_exit(10000));
        EXPECT_TRUE(top_windows_of(p.pid()).empty() ||
                    wait_window(p.pid(), visible_form, 0) == nullptr);
    }
}
