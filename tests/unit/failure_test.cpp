#include "toolkit/failure.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

// A routine that goes on with the next statement passes over the toolkit's failures, allocation
// failures among them, but lets any other fault of the program leave it.
TEST(ResumeNext, PassesOverToolkitAndAllocationFailuresOnly) {
    int next = 0;
    toolkit::resume_next([] { throw toolkit::Failure(toolkit::kErrPathNotFound); });
    ++next;
    toolkit::resume_next([] { throw std::bad_alloc(); });
    ++next;
    toolkit::resume_next([] {
        std::vector<uint32_t> table(SIZE_MAX / 2);  // more than a vector can ever hold: length_error
        table[0] = 1;
    });
    ++next;
    EXPECT_EQ(next, 3);
    EXPECT_THROW(toolkit::resume_next([] { throw std::out_of_range("a fault"); }), std::out_of_range);
    EXPECT_THROW(toolkit::resume_next([] { throw 42; }), int);
}

}  // namespace
