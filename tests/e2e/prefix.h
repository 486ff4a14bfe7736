// Fixtures that put back what a test changes in the Wine prefix that every test shares: registry keys and
// values under HKCU, files (on C:, in the system directory), and the per-program DLL load order that lets a
// stand-in DLL (cmake/stand_in.cmake) load for one copy of the program.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace e2e {

// A registry key with all its values and subkeys, as it was when the object was made; put back (or removed,
// when it did not exist) when the object goes.
class RestoreKey {
public:
    RestoreKey(HKEY root, const std::wstring& subkey);
    ~RestoreKey();
    RestoreKey(const RestoreKey&) = delete;
    RestoreKey& operator=(const RestoreKey&) = delete;

    struct Tree;

private:
    HKEY root_;
    std::wstring subkey_;
    std::unique_ptr<Tree> saved_;  // null: the key did not exist
};

// One registry value, put back (or deleted) when the object goes; its key is left in place.
class RestoreValue {
public:
    RestoreValue(HKEY root, const std::wstring& subkey, const std::wstring& name);
    ~RestoreValue();
    RestoreValue(const RestoreValue&) = delete;
    RestoreValue& operator=(const RestoreValue&) = delete;

private:
    HKEY root_;
    std::wstring subkey_, name_;
    bool existed_ = false;
    DWORD type_ = 0;
    std::vector<BYTE> data_;
};

// A file: its bytes put back, or the file removed when there was none. A folder made in its place meanwhile is
// removed too, when empty.
class RestoreFile {
public:
    explicit RestoreFile(const std::wstring& path);
    ~RestoreFile();
    RestoreFile(const RestoreFile&) = delete;
    RestoreFile& operator=(const RestoreFile&) = delete;

private:
    std::wstring path_;
    bool existed_ = false;
    std::string bytes_;
};

// The system directory as a 32-bit program sees it (where Windows looks for password.cpl and the like).
std::wstring system_directory();

bool write_file(const std::wstring& path, const std::string& bytes);
bool file_exists(const std::wstring& path);

// A copy of a program with stand-in DLLs beside it, built by morvalen_stand_in(<copy> ...): while the object
// lives, Wine loads the named DLLs native-first for <copy>.exe (the registry entry is put back afterwards), and
// the stand-ins note their calls in a fresh file of their own.
class StandIn {
public:
    StandIn(const std::string& copy, const std::vector<std::wstring>& dlls);
    std::string exe() const;                   // for Process: "stand-ins\<copy>\<copy>.exe"
    std::string env() const;                   // "MORVALEN_STAND_IN_OUT=<file>", for the program's environment
    std::string record_file() const { return record_; }
    std::vector<std::string> calls() const;    // the noted lines so far
    std::vector<std::string> calls_of(const std::string& name) const;  // lines that start with "<name> "

private:
    std::string copy_, record_;
    RestoreKey key_;
};

// Splits "a b c" at blanks.
std::vector<std::string> words(const std::string& line);

}  // namespace e2e
