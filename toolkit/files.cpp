/*
 * Wraps Win32 file calls and turns their failures into Failure exceptions with the toolkit's error
 * codes. The free functions each do one job on a path, widened for the wide-character API.
 * BinaryFile owns a handle from construction until Close or destruction and moves forward only:
 * read and skip both advance pos_, and remaining is worked out from pos_ and the size taken at
 * opening.
 */
#include "toolkit/files.h"

#include "toolkit/app.h"
#include "toolkit/failure.h"

namespace toolkit {

namespace {

// Callers pass GetLastError() straight after the failed call, before another API call can replace
// it. Codes not listed, such as a sharing violation, become the general access error.
[[noreturn]] void fail_for(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND: throw Failure(kErrFileNotFound);
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME: throw Failure(kErrPathNotFound);
    default: throw Failure(kErrPathFileAccess);
    }
}

}  // namespace

void Kill(const std::string& path) {
    DWORD attrs = GetFileAttributesW(widen(path).c_str());
    if (attrs == INVALID_FILE_ATTRIBUTES) fail_for(GetLastError());  // a missing folder is "path not found"
    // DeleteFileW would refuse a folder with an access error; testing first makes it "file not
    // found".
    if (attrs & FILE_ATTRIBUTE_DIRECTORY) throw Failure(kErrFileNotFound);
    if (!DeleteFileW(widen(path).c_str())) throw Failure(kErrPathFileAccess);
}

void MkDir(const std::string& path) {
    if (!CreateDirectoryW(widen(path).c_str(), nullptr)) {
        DWORD e = GetLastError();
        if (e == ERROR_PATH_NOT_FOUND) throw Failure(kErrPathNotFound);
        throw Failure(kErrPathFileAccess);  // already there, or no right to make it
    }
}

void RmDir(const std::string& path) {
    if (!RemoveDirectoryW(widen(path).c_str())) {
        DWORD e = GetLastError();
        if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) throw Failure(kErrPathNotFound);
        throw Failure(kErrPathFileAccess);  // not empty, or in use
    }
}

void FileCopy(const std::string& source, const std::string& target) {
    // FALSE lets the copy replace an existing target.
    if (!CopyFileW(widen(source).c_str(), widen(target).c_str(), FALSE)) fail_for(GetLastError());
}

BinaryFile::BinaryFile(const std::string& path) {
    handle_ = CreateFileW(widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE) fail_for(GetLastError());
    LARGE_INTEGER size;
    if (GetFileSizeEx(handle_, &size)) size_ = static_cast<uint64_t>(size.QuadPart);
}

BinaryFile::~BinaryFile() { Close(); }

void BinaryFile::Close() {
    // The reset handle makes a second Close do nothing, so the destructor may follow an explicit
    // Close.
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
}

size_t BinaryFile::read(void* out, size_t n) {
    if (handle_ == INVALID_HANDLE_VALUE) throw Failure(52, "Bad file name or number");
    size_t done = 0;
    auto* p = static_cast<uint8_t*>(out);
    while (done < n) {
        // ReadFile counts in a DWORD, so large reads go in pieces of at most 16 MiB: 40 MiB is
        // read as 16, 16 and 8.
        DWORD chunk = static_cast<DWORD>(n - done > (1u << 24) ? (1u << 24) : n - done), got = 0;
        if (!ReadFile(handle_, p + done, chunk, &got, nullptr)) throw Failure(kErrPathFileAccess);
        // Zero bytes means the end of the file; the caller gets a short count, not a failure.
        if (got == 0) break;
        done += got;
    }
    pos_ += done;
    return done;
}

uint64_t BinaryFile::skip(uint64_t n) {
    if (handle_ == INVALID_HANDLE_VALUE) throw Failure(52, "Bad file name or number");
    // Windows lets a file pointer go past the end, so the step is clamped: at 90 of 100 bytes,
    // skip(25) moves 10 and returns 10.
    const uint64_t take = n < remaining() ? n : remaining();
    LARGE_INTEGER by;
    by.QuadPart = static_cast<LONGLONG>(take);
    if (take && !SetFilePointerEx(handle_, by, nullptr, FILE_CURRENT)) throw Failure(kErrPathFileAccess);
    pos_ += take;
    return take;
}

uint64_t BinaryFile::remaining() const { return pos_ < size_ ? size_ - pos_ : 0; }

}  // namespace toolkit
