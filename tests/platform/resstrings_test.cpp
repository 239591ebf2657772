#include <gtest/gtest.h>

#include "platform/core/appcontext.h"
#include "platform/core/resstrings.h"
#include "tests/support/fakes.h"

TEST(StringTable, LoadsEntriesByNumber) {
    EXPECT_EQ(LoadResString(3161), "7-bit ASCII");
    EXPECT_EQ(LoadResString(3203), "Note: "); // trailing blank kept
    EXPECT_EQ(LoadResString(3662), "English (USA)");
    EXPECT_TRUE(LoadResString(1).empty());
    EXPECT_FALSE(HasResString(1));
}

TEST(StringTable, NoIdIsDefinedTwice) { EXPECT_TRUE(DuplicateResStringIds().empty()); }

TEST(AppContext, TestAppIsInstalledAndRestored) {
    CAppContext* before = AfxGetAppContext();
    {
        CTestApp app;
        EXPECT_EQ(AfxGetAppContext(), &app);
        EXPECT_EQ(AfxGetAppContext()->GetUserName(), "Tester");
    }
    EXPECT_EQ(AfxGetAppContext(), before);
}
