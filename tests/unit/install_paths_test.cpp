// Where installing the saver copies from and to.
#include <gtest/gtest.h>

#include <string>

#include "saver/install_paths.h"
#include "toolkit/failure.h"

using namespace EkranKoruYordam;

TEST(InstallPaths, TheExeBesideTheProgramGoesToTheSystemDirectoryAsScr) {
    EXPECT_EQ(SaverSourcePath("D:\\Apps", "Demo"), "D:\\Apps\\Demo.exe");
    EXPECT_EQ(SaverTargetPath("C:\\WINDOWS\\system32", "Demo"), "C:\\WINDOWS\\system32\\Demo.scr");
}

TEST(InstallPaths, TheSystemDirectoryIsWhatFitsInTheBufferOrAFailure) {
    const std::string dir = "C:\\WINDOWS\\system32";
    std::string buffer = dir + std::string(kSystemDirectoryBuffer - dir.size(), '\0');
    EXPECT_EQ(SystemDirectoryFrom(buffer.data(), static_cast<uint32_t>(dir.size()), kSystemDirectoryBuffer), dir);

    const std::string longest(kSystemDirectoryBuffer - 1, 'a');  // 144 characters and the zero: fits
    EXPECT_EQ(SystemDirectoryFrom(longest.c_str(), 144, kSystemDirectoryBuffer), longest);

    // 0 is a failed call; 145 and more is the size the platform needs, the buffer holding nothing usable.
    for (uint32_t n : {0u, 145u, 300u}) {
        SCOPED_TRACE(n);
        try {
            SystemDirectoryFrom(buffer.data(), n, kSystemDirectoryBuffer);
            ADD_FAILURE() << "no failure";
        } catch (const toolkit::Failure& f) {
            EXPECT_EQ(f.number(), toolkit::kErrPathNotFound);
            EXPECT_NE(std::string(f.what()).find("system directory"), std::string::npos) << f.what();
        }
    }
}
