#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/filetable.h"

// Two keys name the same file when their names end alike, whatever their folders, the kind of
// separator and the case of ASCII letters; a key without a name is the same file only as another one.
TEST(FileTable, TwoKeysNameTheSameFileByTheirNamesLastPart) {
    struct Case {
        std::string a, b;
        bool same;
    };
    const std::vector<Case> cases = {
        {"C:\\one\\app.rc", "/two/APP.RC", true}, {"app.rc", "sub/App.Rc", true},
        {"/a\\b/res.rc", "res.rc", true},         {"/a/app.rc", "/a/app.rc2", false},
        {"/app.rc/other.rc", "/x/app.rc", false}, {"/a/", "/b/", true},
    };
    CFileTable files;
    for (const Case& c : cases) {
        const DWORD a = files.KeyOf(c.a), b = files.KeyOf(c.b);
        EXPECT_EQ(files.HaveSameFileNamePart(a, b), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(files.HaveSameFileNamePart(b, a), c.same) << c.b << " / " << c.a;
    }
    const DWORD named = files.KeyOf("/a/app.rc");
    constexpr DWORD kNoFile = 0, kNeverRegistered = 1000;
    EXPECT_TRUE(files.HaveSameFileNamePart(kNoFile, kNeverRegistered));
    EXPECT_FALSE(files.HaveSameFileNamePart(kNoFile, named));
    EXPECT_FALSE(files.HaveSameFileNamePart(named, kNeverRegistered));
}
