#include "toolkit/failure.h"

namespace toolkit {

std::string Failure::default_text(int32_t number) {
    switch (number) {
    case kErrInvalidCall: return "Invalid procedure call or argument";
    case kErrOverflow: return "Overflow";
    case kErrOutOfMemory: return "Out of memory";
    case kErrSubscriptOutOfRange: return "Subscript out of range";
    case kErrFileNotFound: return "File not found";
    case kErrFileAlreadyOpen: return "File already open";
    case kErrPathFileAccess: return "Path/File access error";
    case kErrPathNotFound: return "Path not found";
    case kErrObjectNotSet: return "Object variable or With block variable not set";
    case kErrInvalidPropertyValue: return "Invalid property value";
    case kErrEntryPointNotFound: return "Specified DLL function not found";
    case kErrInvalidPicture: return "Invalid picture";
    default: return "Application-defined or object-defined error";
    }
}

}  // namespace toolkit
