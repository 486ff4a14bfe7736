/*
 * Saves registry keys, registry values and files when a guard object is built and puts them back
 * when it goes, and prepares copies of the program that load replacement DLLs under Wine. A guard
 * reads the old state in its constructor, so it must be built before the test's first change;
 * where it found nothing, its destructor deletes what is there. A StandIn writes the load order
 * for its copy, and its env() must be handed to the process so that the record lands in the file
 * that calls() reads. Errors while restoring are not reported.
 */
#include "prefix.h"

#include <fstream>
#include <sstream>

#include "harness.h"

namespace e2e {

// ---- registry ----

struct RestoreKey::Tree {
    // The type and the raw bytes are kept uninterpreted, so strings, numbers and binary data go
    // back alike.
    struct Value {
        DWORD type = 0;
        std::vector<BYTE> data;
    };
    std::map<std::wstring, Value> values;
    // Held by pointer because Tree is still incomplete at this point.
    std::map<std::wstring, std::unique_ptr<Tree>> keys;
};

namespace {

// Copies a key and, by recursion, its subkeys into memory. The result is never null: a key that
// cannot be queried gives an empty tree, so a null saved_ means only that the key could not be
// opened.
std::unique_ptr<RestoreKey::Tree> read_tree(HKEY key) {
    auto tree = std::make_unique<RestoreKey::Tree>();
    DWORD subkeys = 0, values = 0, max_key = 0, max_name = 0, max_data = 0;
    if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, &max_key, nullptr, &values, &max_name, &max_data,
                         nullptr, nullptr) != ERROR_SUCCESS)
        return tree;
    for (DWORD i = 0; i < values; ++i) {
        // The reported maximum leaves out the terminating null, which the enumeration needs room
        // for: a longest name of 5 characters needs 6, and the buffer gets 7.
        std::vector<wchar_t> name(max_name + 2);
        std::vector<BYTE> data(max_data + 2);
        // Set afresh for each value, because the call replaces both capacities with the lengths it
        // actually used.
        DWORD name_len = static_cast<DWORD>(name.size()), data_len = static_cast<DWORD>(data.size()), type = 0;
        if (RegEnumValueW(key, i, name.data(), &name_len, nullptr, &type, data.data(), &data_len) != ERROR_SUCCESS)
            continue;
        data.resize(data_len);
        tree->values[std::wstring(name.data(), name_len)] = {type, data};
    }
    for (DWORD i = 0; i < subkeys; ++i) {
        std::vector<wchar_t> name(max_key + 2);
        DWORD len = static_cast<DWORD>(name.size());
        if (RegEnumKeyExW(key, i, name.data(), &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) continue;
        const std::wstring sub(name.data(), len);
        HKEY child = nullptr;
        if (RegOpenKeyExW(key, sub.c_str(), 0, KEY_READ, &child) == ERROR_SUCCESS) {
            tree->keys[sub] = read_tree(child);
            RegCloseKey(child);
        }
    }
    return tree;
}

// Works depth first, since RegDeleteKeyW refuses a key that still has subkeys. A key that does not
// exist is simply passed over.
void delete_tree(HKEY root, const std::wstring& subkey) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, subkey.c_str(), 0, KEY_READ | KEY_WRITE, &key) != ERROR_SUCCESS) return;
    for (;;) {
        // Registry key names have at most 255 characters, so this holds any of them with its null.
        wchar_t name[256];
        DWORD len = 256;
        if (RegEnumKeyExW(key, 0, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        delete_tree(key, name);
    }
    RegCloseKey(key);
    RegDeleteKeyW(root, subkey.c_str());
}

// Creates the key if needed and sets the saved values, but removes nothing, so a caller wanting
// the exact old state must delete the key first. Subkeys are written relative to the open parent,
// which therefore stays open until they are done.
void write_tree(HKEY root, const std::wstring& subkey, const RestoreKey::Tree& tree) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(root, subkey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    for (const auto& [name, v] : tree.values)
        RegSetValueExW(key, name.c_str(), 0, v.type, v.data.data(), static_cast<DWORD>(v.data.size()));
    for (const auto& [name, sub] : tree.keys) write_tree(key, name, *sub);
    RegCloseKey(key);
}

}  // namespace

RestoreKey::RestoreKey(HKEY root, const std::wstring& subkey) : root_(root), subkey_(subkey) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, subkey.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
        saved_ = read_tree(key);
        RegCloseKey(key);
    }
}

RestoreKey::~RestoreKey() {
    // Deleting first gets rid of values and subkeys added since the constructor ran; a key that
    // was absent then stays deleted.
    delete_tree(root_, subkey_);
    if (saved_) write_tree(root_, subkey_, *saved_);
}

RestoreValue::RestoreValue(HKEY root, const std::wstring& subkey, const std::wstring& name)
    : root_(root), subkey_(subkey), name_(name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, subkey.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return;
    DWORD size = 0;
    // The first query gets only the type and size, the second the data. A value of zero bytes
    // still counts as existing and is written back empty.
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type_, nullptr, &size) == ERROR_SUCCESS) {
        data_.resize(size);
        existed_ = RegQueryValueExW(key, name.c_str(), nullptr, &type_, data_.data(), &size) == ERROR_SUCCESS;
        data_.resize(size);
    }
    RegCloseKey(key);
}

// Touches this one value only; the key and its other values stay as they are now.
RestoreValue::~RestoreValue() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root_, subkey_.c_str(), 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
    if (existed_)
        RegSetValueExW(key, name_.c_str(), 0, type_, data_.data(), static_cast<DWORD>(data_.size()));
    else
        RegDeleteValueW(key, name_.c_str());
    RegCloseKey(key);
}

// ---- files ----

bool file_exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Replaces any old content and returns true only if every byte was written. The folder must
// already exist.
bool write_file(const std::wstring& path, const std::string& bytes) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    CloseHandle(f);
    return ok;
}

RestoreFile::RestoreFile(const std::wstring& path) : path_(path) {
    const DWORD attr = GetFileAttributesW(path.c_str());
    if (attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY)) {
        HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (f != INVALID_HANDLE_VALUE) {
            // Set once the file opens, whatever its length, so an empty file is put back as an
            // empty file rather than deleted. A folder at the path is not saved.
            existed_ = true;
            char buf[65536];
            DWORD got = 0;
            while (ReadFile(f, buf, sizeof buf, &got, nullptr) && got > 0) bytes_.append(buf, got);
            CloseHandle(f);
        }
    }
}

RestoreFile::~RestoreFile() {
    const DWORD attr = GetFileAttributesW(path_.c_str());
    // A folder now standing at the path would block the file, so it goes first; RemoveDirectoryW
    // removes it only if it is empty.
    if (attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY)) RemoveDirectoryW(path_.c_str());
    if (existed_) {
        // CREATE_ALWAYS in write_file fails on a read-only or hidden file, so the attributes are
        // cleared beforehand.
        SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
        write_file(path_, bytes_);
    } else {
        // DeleteFileW likewise refuses a read-only file.
        SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(path_.c_str());
    }
}

std::wstring system_directory() {
    wchar_t buf[MAX_PATH];
    UINT n = GetSystemDirectoryW(buf, MAX_PATH);
    return std::wstring(buf, n);
}

// ---- stand-ins ----

namespace {
const wchar_t kAppDefaults[] = L"Software\\Wine\\AppDefaults\\";
}

// key_ is built on the copy's AppDefaults key before the body writes below it. An empty dlls list
// creates the DllOverrides key without any order in it.
StandIn::StandIn(const std::string& copy, const std::vector<std::wstring>& dlls)
    : copy_(copy),
      record_(build_dir() + "\\stand-in-" + copy + ".txt"),
      key_(HKEY_CURRENT_USER, kAppDefaults + widen(copy) + L".exe") {
    // A record left by an earlier run would otherwise show up in calls().
    DeleteFileA(record_.c_str());
    HKEY k = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, (kAppDefaults + widen(copy) + L".exe\\DllOverrides").c_str(), 0, nullptr, 0,
                        KEY_SET_VALUE, nullptr, &k, nullptr) == ERROR_SUCCESS) {
        // Wine tries a native DLL first and falls back to its own. Being an array, order has a
        // sizeof that covers the null: 15 wide characters, 30 bytes.
        const wchar_t order[] = L"native,builtin";
        for (const std::wstring& dll : dlls)
            RegSetValueExW(k, dll.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(order), sizeof order);
        RegCloseKey(k);
    }
}

std::string StandIn::exe() const { return "stand-ins\\" + copy_ + "\\" + copy_ + ".exe"; }
std::string StandIn::env() const { return "MORVALEN_STAND_IN_OUT=" + record_; }

// Reads the file anew on each call, one entry a line; a missing file gives an empty list, just as
// no calls do.
std::vector<std::string> StandIn::calls() const {
    std::vector<std::string> lines;
    std::ifstream in(record_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The name must be the whole line or be followed by a space, so "VerifyScreenSavePwd 1007a"
// matches that name but a longer routine name starting the same way does not.
std::vector<std::string> StandIn::calls_of(const std::string& name) const {
    std::vector<std::string> out;
    for (const std::string& line : calls())
        if (line.compare(0, name.size() + 1, name + " ") == 0 || line == name) out.push_back(line);
    return out;
}

// Splits at runs of whitespace, so no word is empty and a blank line gives no words.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream s(line);
    for (std::string w; s >> w;) out.push_back(w);
    return out;
}

}  // namespace e2e
