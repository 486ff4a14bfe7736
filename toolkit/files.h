// File commands of the toolkit; each fails with the toolkit's file errors.
#pragma once

#include <windows.h>

#include <string>

#include "toolkit/byte_reader.h"

namespace toolkit {

void Kill(const std::string& path);   // delete a file
void MkDir(const std::string& path);
void RmDir(const std::string& path);  // only an empty folder
void FileCopy(const std::string& source, const std::string& target);

// A file opened for binary reading; bytes are read in turn from the start.
class BinaryFile : public ByteReader {
public:
    explicit BinaryFile(const std::string& path);  // file not found when missing
    ~BinaryFile() override;
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;
    size_t read(void* out, size_t n) override;
    uint64_t remaining() const override;
    uint64_t skip(uint64_t n) override;  // moves the file pointer; reads nothing
    void Close();

private:
    HANDLE handle_;
    uint64_t size_ = 0;
    uint64_t pos_ = 0;
};

}  // namespace toolkit
