// The texts read from a compiled resource file are those the compiler's own script of it shows.
#include <gtest/gtest.h>

#include <map>

#include "tests/parsing/compiledres.h"
#include "tests/parsing/windres_support.h"
#include "tests/support/fakes.h"
#include "tests/support/tools.h"

TEST(CompiledTexts, VersionValuesAndStringsOfAResFile) {
    const std::string windres = FindTool("x86_64-w64-mingw32-windres");
    if (windres.empty()) GTEST_SKIP() << "windres is not installed";
    CTempDir dir;
    std::string decompiled;
    // The round trip leaves windres.res in dir for the read below, so a failed compile has to end
    // the test here.
    ASSERT_TRUE(WindresRoundTrip(windres, FixturePath("preprocessor/appversion.rc"),
                                 FixturePath("preprocessor"), dir.Path(), decompiled))
        << decompiled;
    const auto texts = CompiledTexts(ReadFileBytes(dir.File("windres.res")));
    // Whole maps are compared, so an entry too many fails just as a missing one does. Both version
    // resources hold a FileDescription in block 040904b0; only the resource number in the key
    // keeps the two apart.
    const std::map<std::string, std::u16string> expected = {
        {"STRING 1", u"After the versions"},
        {"VERSION 1/040904b0/CompanyName", u"Example Company"},
        {"VERSION 1/040904b0/FileDescription", u"My Program"},
        {"VERSION 1/040904b0/InternalName", u"myprog"},
        {"VERSION 2/040904b0/FileDescription", u"Second Programs"},
    };
    EXPECT_EQ(texts, expected);
    EXPECT_TRUE(CompiledTexts("not a resource file").empty());
}
