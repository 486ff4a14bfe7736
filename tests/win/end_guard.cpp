// Inside this test program an end of the program is never a pass. toolkit::End() exits with 0, which ctest would
// count as one, so a test in which the viewer's clean exit ran, the last form unloaded or a failure box ended the
// program would pass without its checks. Here End() fails the test instead. A test that means to see the program
// end runs it as a process of its own (tests/e2e and the probe's scenarios) and checks that end there.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>

#include "toolkit/app.h"

namespace {

void end_fails_the_test() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::fprintf(stderr, "FAILED: toolkit::End() ended the test program%s%s%s\n", test ? " in " : "",
                 test ? test->test_suite_name() : "", test ? (std::string(".") + test->name()).c_str() : "");
    std::fflush(stderr);
    ExitProcess(3);
}

const bool g_installed = [] {
    toolkit::detail::set_end_observer(end_fails_the_test);
    return true;
}();

}  // namespace
