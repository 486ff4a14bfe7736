// The registry reader and the password switch against real values that the test writes under HKCU (and
// HKEY_CLASSES_ROOT), restoring what it changed, the user's own ScreenSaveUsePassword included.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "saver/password.h"

using EkranKoruYordam::RegValueText;
using EkranKoruYordam::SaverPasswordEnabled;

namespace {

const char kTestKey[] = "Software\\Morvalen Tests";
const char kDesktop[] = "Control Panel\\Desktop";
const char kSwitch[] = "ScreenSaveUsePassword";
const int32_t kHkcu = static_cast<int32_t>(0x80000001u);

// A value as it stood before the test, put back afterwards (or deleted when it was not there).
class SavedValue {
public:
    SavedValue(HKEY root, const char* subkey, const char* name) : root_(root), subkey_(subkey), name_(name) {
        HKEY k;
        if (RegOpenKeyExA(root_, subkey_.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return;
        DWORD size = 0;
        if (RegQueryValueExA(k, name_.c_str(), nullptr, &type_, nullptr, &size) == ERROR_SUCCESS) {
            data_.resize(size);
            existed_ = RegQueryValueExA(k, name_.c_str(), nullptr, &type_, data_.data(), &size) == ERROR_SUCCESS;
            data_.resize(size);
        }
        RegCloseKey(k);
    }
    ~SavedValue() {
        HKEY k;
        if (RegCreateKeyExA(root_, subkey_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr) != ERROR_SUCCESS)
            return;
        if (existed_)
            RegSetValueExA(k, name_.c_str(), 0, type_, data_.data(), static_cast<DWORD>(data_.size()));
        else
            RegDeleteValueA(k, name_.c_str());
        RegCloseKey(k);
    }

private:
    HKEY root_;
    std::string subkey_, name_;
    bool existed_ = false;
    DWORD type_ = 0;
    std::vector<BYTE> data_;
};

void put(HKEY root, const char* subkey, const char* name, DWORD type, const void* data, DWORD size) {
    HKEY k;
    ASSERT_EQ(RegCreateKeyExA(root, subkey, 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(k, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    RegCloseKey(k);
}
void put_dword(HKEY root, const char* subkey, const char* name, DWORD v) {
    put(root, subkey, name, REG_DWORD, &v, sizeof v);
}
void put_sz(HKEY root, const char* subkey, const char* name, const std::string& s) {
    put(root, subkey, name, REG_SZ, s.c_str(), static_cast<DWORD>(s.size() + 1));
}

// Keys of its own, made for the test and removed after it, whatever it found.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegDeleteKeyA(HKEY_CURRENT_USER, kTestKey);
        RegDeleteKeyA(HKEY_CLASSES_ROOT, "MorvalenTests");
    }
    void TearDown() override {
        RegDeleteKeyA(HKEY_CURRENT_USER, kTestKey);
        RegDeleteKeyA(HKEY_CLASSES_ROOT, "MorvalenTests");
    }
};

}  // namespace

TEST_F(RegistryTest, ValuesOfEachTypeReadAsText) {
    const struct {
        const char* name;
        DWORD value;
        const char* text;
    } dwords[] = {{"d0", 0, "000"},       {"d1", 1, "001"},
                  {"d7", 7, "007"},       {"d1234", 1234, "1234"},
                  {"d9s", 999999999, "999999999"}, {"dmax", 4294967295u, "4294967295"}};
    for (const auto& d : dwords) put_dword(HKEY_CURRENT_USER, kTestKey, d.name, d.value);
    const std::string s254(254, 'x'), s255(255, 'y');
    put_sz(HKEY_CURRENT_USER, kTestKey, "one", "1");
    put_sz(HKEY_CURRENT_USER, kTestKey, "empty", "");
    put_sz(HKEY_CURRENT_USER, kTestKey, "s254", s254);
    put_sz(HKEY_CURRENT_USER, kTestKey, "s255", s255);  // 256 bytes with its zero: too long for the buffer
    put(HKEY_CURRENT_USER, kTestKey, "nozero", REG_SZ, "abc", 3);
    const BYTE binary[] = {0x01, 0x7F, 0x41};
    put(HKEY_CURRENT_USER, kTestKey, "binary", REG_BINARY, binary, sizeof binary);
    put(HKEY_CURRENT_USER, kTestKey, "nothing", REG_BINARY, nullptr, 0);
    ASSERT_FALSE(HasFatalFailure());

    for (const auto& d : dwords) EXPECT_EQ(RegValueText(kHkcu, kTestKey, d.name), d.text) << d.name;
    const struct {
        const char* name;
        std::string text;
    } texts[] = {
        {"one", "1"},           {"empty", ""},        {"s254", s254}, {"s255", ""},
        {"nozero", "abc"},      {"binary", "\x01\x7F" "A"}, {"nothing", ""},
        {"no such value", ""},
    };
    for (const auto& t : texts) EXPECT_EQ(RegValueText(kHkcu, kTestKey, t.name), t.text) << t.name;
    EXPECT_EQ(RegValueText(kHkcu, "Software\\Morvalen Tests\\No Such Key", "one"), "");
}

TEST_F(RegistryTest, OnlyThePredefinedRootsAreRead) {
    put_sz(HKEY_CLASSES_ROOT, "MorvalenTests", "v", "classes");
    put_sz(HKEY_CURRENT_USER, kTestKey, "v", "user");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(RegValueText(static_cast<int32_t>(0x80000000u), "MorvalenTests", "v"), "classes");
    EXPECT_EQ(RegValueText(kHkcu, kTestKey, "v"), "user");
    // Not roots: nothing is read, also where the platform would resolve the key.
    EXPECT_EQ(RegValueText(0, kTestKey, "v"), "");
    EXPECT_EQ(RegValueText(static_cast<int32_t>(0x80000007u), kTestKey, "v"), "");
    EXPECT_EQ(RegValueText(static_cast<int32_t>(0x80000006u), "No Such Key", "v"), "");
}

TEST(PasswordSwitch, ReadsTheUsersScreenSaveUsePassword) {
    SavedValue saved(HKEY_CURRENT_USER, kDesktop, kSwitch);
    const struct {
        const char* name;
        DWORD type;  // 0: the value is deleted
        std::string sz;
        DWORD dword;
        int16_t enabled;
    } cases[] = {
        {"dword 1", REG_DWORD, "", 1, -1},
        {"dword 0", REG_DWORD, "", 0, 0},
        {"dword 999999999", REG_DWORD, "", 999999999, -1},
        {"string 1", REG_SZ, "1", 0, -1},
        {"string 000", REG_SZ, "000", 0, 0},
        {"string 0", REG_SZ, "0", 0, 0},
        {"string 2", REG_SZ, "2", 0, -1},
        {"string without digits", REG_SZ, "yes", 0, 0},
        {"empty string", REG_SZ, "", 0, 0},
        {"missing value", 0, "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.type == REG_DWORD) put_dword(HKEY_CURRENT_USER, kDesktop, kSwitch, c.dword);
        if (c.type == REG_SZ) put_sz(HKEY_CURRENT_USER, kDesktop, kSwitch, c.sz);
        if (c.type == 0) {
            HKEY k;
            ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kDesktop, 0, KEY_SET_VALUE, &k), ERROR_SUCCESS);
            RegDeleteValueA(k, kSwitch);
            RegCloseKey(k);
        }
        EXPECT_EQ(SaverPasswordEnabled(), c.enabled);
    }
}
