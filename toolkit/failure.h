// The toolkit's one failure type and the three ways a routine treats failures:
// pass them up (plain code), go on with the next statement (resume_next), or handle them (try/catch).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

namespace toolkit {

// Error numbers the program can meet; the texts are the toolkit's report wording.
enum ErrorNumber : int32_t {
    kErrInvalidCall = 5,
    kErrOverflow = 6,
    kErrOutOfMemory = 7,
    kErrSubscriptOutOfRange = 9,
    kErrFileNotFound = 53,
    kErrFileAlreadyOpen = 55,
    kErrPathFileAccess = 75,
    kErrPathNotFound = 76,
    kErrObjectNotSet = 91,
    kErrInvalidPropertyValue = 380,
    kErrEntryPointNotFound = 453,
    kErrInvalidPicture = 481,
};

class Failure : public std::runtime_error {
public:
    Failure(int32_t number, std::string text) : std::runtime_error(text), number_(number) {}
    explicit Failure(int32_t number) : Failure(number, default_text(number)) {}
    int32_t number() const { return number_; }
    static std::string default_text(int32_t number);

private:
    int32_t number_;
};

// Runs one statement of a routine that carries on past a failing statement. Only the toolkit's own
// failures are passed over: its Failure, and an allocation that fails, which the toolkit reports as
// "Out of memory" (a container asked for more than it can ever hold throws length_error rather than
// bad_alloc). Anything else is a fault in the program and leaves the routine.
template <class F>
void resume_next(F&& statement) {
    try {
        std::forward<F>(statement)();
    } catch (const Failure&) {
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
}

}  // namespace toolkit
