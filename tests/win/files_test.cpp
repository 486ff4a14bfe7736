// The toolkit's file commands on drive C:, their effects and their failure numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "toolkit/failure.h"
#include "toolkit/files.h"
#include "viewer/temp_bitmap.h"

namespace {

// SetUp and TearDown delete this folder with everything in it, so nothing worth keeping may be put
// there.
const std::string kRoot = "C:\\morvalen-files";

// Replaces whatever the file held. The ASSERT leaves only this helper, not the test that called
// it, but the test is still marked as failed.
void write(const std::string& path, const std::string& bytes) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
    DWORD n = 0;
    WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
    CloseHandle(h);
}

std::string contents(const std::string& path) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "<none>";
    char buf[256];
    DWORD n = 0;
    ReadFile(h, buf, sizeof buf, &n, nullptr);
    CloseHandle(h);
    return std::string(buf, n);
}

bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Works from the inside out, because RemoveDirectoryA takes only an empty folder. If the folder
// does not exist, the search and the removal both fail quietly, so a first run needs no special
// case.
void remove_tree(const std::string& dir) {
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::string name = fd.cFileName;
            // Without this the recursion would enter the same folder again through "." and climb
            // out of the tree through "..".
            if (name == "." || name == "..") continue;
            std::string p = dir + "\\" + name;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                remove_tree(p);
            } else {
                // DeleteFileA refuses a read-only file, and SetUp makes one (ro.txt), so the
                // attribute has to go first.
                SetFileAttributesA(p.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(p.c_str());
            }
        } while (FindNextFileA(h, &fd));
        // The search handle is closed before the folder is removed, since an open handle can keep
        // the folder in place.
        FindClose(h);
    }
    RemoveDirectoryA(dir.c_str());
}

// C:\morvalen-files with a.txt (ten bytes), full\x.txt, an empty folder and a read-only file.
class Files : public testing::Test {
protected:
    void SetUp() override {
        // Clears what an interrupted run may have left; otherwise creating the root would fail on
        // the next line but for a reason unrelated to the test.
        remove_tree(kRoot);
        ASSERT_TRUE(CreateDirectoryA(kRoot.c_str(), nullptr));
        CreateDirectoryA((kRoot + "\\full").c_str(), nullptr);
        CreateDirectoryA((kRoot + "\\empty").c_str(), nullptr);
        write(kRoot + "\\a.txt", "0123456789");
        write(kRoot + "\\full\\x.txt", "x");
        write(kRoot + "\\ro.txt", "r");
        SetFileAttributesA((kRoot + "\\ro.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    }
    void TearDown() override { remove_tree(kRoot); }

    // Turns a failure into its number so that a table row can compare it, with 0 for an operation
    // that went through. Exceptions of other types pass on to the test framework.
    static int failure_of(const std::function<void()>& f) {
        try {
            f();
        } catch (const toolkit::Failure& e) {
            return e.number();
        }
        return 0;
    }
};

}  // namespace

TEST_F(Files, FailuresCarryTheToolkitsFileErrors) {
    using namespace toolkit;
    const std::string r = kRoot + "\\";
    struct Case {
        const char* what;
        std::function<void()> op;
        int number;
    };
    // A missing last name and a missing folder before it are told apart: missing.txt gives
    // kErrFileNotFound, nowhere\a.txt gives kErrPathNotFound.
    const Case cases[] = {
        {"Kill a missing file", [&] { Kill(r + "missing.txt"); }, kErrFileNotFound},
        {"Kill in a missing folder", [&] { Kill(r + "nowhere\\a.txt"); }, kErrPathNotFound},
        {"Kill a folder", [&] { Kill(r + "empty"); }, kErrFileNotFound},
        {"Kill a read-only file", [&] { Kill(r + "ro.txt"); }, kErrPathFileAccess},
        {"MkDir where a folder is", [&] { MkDir(r + "full"); }, kErrPathFileAccess},
        {"MkDir where a file is", [&] { MkDir(r + "a.txt"); }, kErrPathFileAccess},
        {"MkDir in a missing folder", [&] { MkDir(r + "nowhere\\new"); }, kErrPathNotFound},
        {"RmDir a missing folder", [&] { RmDir(r + "missing"); }, kErrPathNotFound},
        {"RmDir a folder with a file", [&] { RmDir(r + "full"); }, kErrPathFileAccess},
        {"FileCopy from a missing file", [&] { FileCopy(r + "missing.txt", r + "b.txt"); }, kErrFileNotFound},
        {"FileCopy from a missing folder", [&] { FileCopy(r + "nowhere\\a.txt", r + "b.txt"); }, kErrPathNotFound},
        {"FileCopy into a missing folder", [&] { FileCopy(r + "a.txt", r + "nowhere\\b.txt"); }, kErrPathNotFound},
        {"open a missing file", [&] { BinaryFile f(r + "missing.txt"); }, kErrFileNotFound},
        {"open in a missing folder", [&] { BinaryFile f(r + "nowhere\\a.txt"); }, kErrPathNotFound},
        {"open a folder", [&] { BinaryFile f(r + "full"); }, kErrPathFileAccess},
    };
    // The rows share one tree, so an operation that wrongly succeeded could alter the ground for
    // later ones; the checks after the loop look for such traces.
    for (const Case& c : cases) EXPECT_EQ(failure_of(c.op), c.number) << c.what;
    // None of them changed anything.
    EXPECT_EQ(contents(r + "a.txt"), "0123456789");
    EXPECT_TRUE(exists(r + "ro.txt"));
    EXPECT_TRUE(exists(r + "full\\x.txt"));
    EXPECT_TRUE(exists(r + "empty"));
    EXPECT_FALSE(exists(r + "b.txt"));
    EXPECT_FALSE(exists(r + "nowhere"));
}

TEST_F(Files, KillMkDirRmDirAndFileCopyDoTheirWork) {
    using namespace toolkit;
    const std::string r = kRoot + "\\";
    Kill(r + "a.txt");
    EXPECT_FALSE(exists(r + "a.txt"));
    MkDir(r + "new");
    EXPECT_TRUE(GetFileAttributesA((r + "new").c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    RmDir(r + "new");
    EXPECT_FALSE(exists(r + "new"));
    RmDir(r + "empty");
    EXPECT_FALSE(exists(r + "empty"));
    FileCopy(r + "full\\x.txt", r + "copy.txt");
    EXPECT_EQ(contents(r + "copy.txt"), "x");
    write(r + "other.txt", "other");
    FileCopy(r + "other.txt", r + "copy.txt");  // over an existing file
    EXPECT_EQ(contents(r + "copy.txt"), "other");
}

TEST_F(Files, BytesAreReadInTurnWithAShortReadAtTheEnd) {
    toolkit::BinaryFile f(kRoot + "\\a.txt");
    EXPECT_EQ(f.remaining(), 10u);
    char buf[8] = {};
    struct Step {
        size_t ask, got;
        const char* bytes;
    };
    // Ten bytes read four at a time come as 4, 4, 2 and then 0: the end of the file shows as a
    // short count, not as a failure.
    for (const Step& s : {Step{4, 4, "0123"}, Step{4, 4, "4567"}, Step{4, 2, "89"}, Step{4, 0, ""}}) {
        SCOPED_TRACE(s.bytes);
        // Zeroed before each read, so bytes left from the step before cannot pass for newly read
        // ones.
        std::fill(std::begin(buf), std::end(buf), 0);
        EXPECT_EQ(f.read(buf, s.ask), s.got);
        EXPECT_EQ(std::string(buf, s.got), s.bytes);
    }
    EXPECT_EQ(f.remaining(), 0u);
    // The open BinaryFile is what blocks the Kill here; the same call goes through once Close has
    // run.
    EXPECT_EQ(failure_of([&] { toolkit::Kill(kRoot + "\\a.txt"); }), toolkit::kErrPathFileAccess) << "still open";
    f.Close();
    // After Close a read is a failure of its own, unlike a read at the end of the file, which
    // returns 0.
    EXPECT_EQ(failure_of([&] { f.read(buf, 1); }), 52);
    toolkit::Kill(kRoot + "\\a.txt");
    EXPECT_FALSE(exists(kRoot + "\\a.txt"));
}

// A temporary bitmap as another account could leave it: 8 bits per pixel, a colour table of 2^29
// entries and more, in a sparse file of 3 GiB. Read the way the texture load reads it, in the 32-bit
// program: nothing may escape the statement, and the table is stepped over in the file, not held.
TEST_F(Files, HostileTemporaryBitmapWithAHugeColourTableIsSteppedOver) {
    const std::string path = kRoot + "\\hostile.bmp";
    // Worked out in 64 bits: 3221225472 does not fit a signed 32-bit number.
    const uint64_t size = uint64_t{3} << 30;
    // At four bytes an entry, the first count makes a table of 2 GiB that ends inside the file and
    // leaves 1073741770 bytes. The other two tables would run past the end, so the reading must
    // stop there with 0 left.
    for (uint32_t clr_used : {0x20000000u, 0x2FFFFFFFu, 0xFFFFFFFFu}) {
        SCOPED_TRACE(clr_used);
        uint8_t header[54] = {'B', 'M'};
        // Stores a value low byte first, as the bitmap format has it. The calls below fill in
        // width, height, bits per pixel and the number of colours used.
        auto put = [&](size_t at, size_t width, uint32_t v) {
            for (size_t k = 0; k < width; ++k) header[at + k] = static_cast<uint8_t>(v >> (8 * k));
        };
        put(18, 4, 2048);
        put(22, 4, 2048);
        put(28, 2, 8);
        put(46, 4, clr_used);
        HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        DWORD n = 0;
        ASSERT_TRUE(WriteFile(h, header, sizeof header, &n, nullptr));
        LARGE_INTEGER end;
        end.QuadPart = static_cast<LONGLONG>(size);
        // The test writes only the 54 header bytes; moving the end of the file gives it the rest
        // of its length.
        ASSERT_TRUE(SetFilePointerEx(h, end, nullptr, FILE_BEGIN));
        ASSERT_TRUE(SetEndOfFile(h));
        CloseHandle(h);

        toolkit::BinaryFile file(path);
        ASSERT_EQ(file.remaining(), size);
        viewer::TempBitmap bmp;
        // Set only after the read has returned, which tells a completed read from one cut short
        // inside resume_next.
        bool finished = false;
        EXPECT_NO_THROW(toolkit::resume_next([&] {
            bmp = viewer::read_temp_bitmap(file);
            finished = true;
        }));
        EXPECT_TRUE(finished) << "the read itself must not fail";
        EXPECT_EQ(bmp.biClrUsed, clr_used);
        EXPECT_FALSE(bmp.uploadable);
        EXPECT_TRUE(bmp.pixels.empty());
        const uint64_t table = std::min<uint64_t>(uint64_t{clr_used} * 4, size - 54);
        EXPECT_EQ(file.remaining(), size - 54 - table) << "the reading stands behind the table";
        // Closed first, because the file cannot be deleted while it is held open, and the next
        // count needs the path free.
        file.Close();
        ASSERT_TRUE(DeleteFileA(path.c_str()));
    }
}
