/*
 * Checks that resource strings are found by number, that no number is used twice, and that a test
 * application takes the place of the current context only while it exists.
 */
#include <gtest/gtest.h>

#include "platform/core/appcontext.h"
#include "platform/core/resstrings.h"
#include "resources/stringids.h"
#include "tests/support/fakes.h"

// The names the build writes stand for the numbers of the tables.
static_assert(IDS_CODEPAGE_7_BIT_ASCII == 3161 && IDS_PREFIX_NOTE == 3203 &&
              IDS_LANGUAGE_ENGLISH_USA == 3662);

TEST(StringTable, LoadsEntriesByNumber) {
    constexpr unsigned kNoSuchId = 1;
    EXPECT_EQ(LoadResString(IDS_CODEPAGE_7_BIT_ASCII), "7-bit ASCII");
    EXPECT_EQ(LoadResString(IDS_PREFIX_NOTE), "Note: "); // trailing blank kept
    EXPECT_EQ(LoadResString(IDS_LANGUAGE_ENGLISH_USA), "English (USA)");
    EXPECT_TRUE(LoadResString(kNoSuchId).empty());
    // A missing string also loads as empty, so this call is what tells the two apart.
    EXPECT_FALSE(HasResString(kNoSuchId));
}

TEST(StringTable, NoIdIsDefinedTwice) {
    EXPECT_TRUE(DuplicateResStringIds().empty());
}

TEST(AppContext, TestAppIsInstalledAndRestored) {
    // Compared with the earlier context instead of null, so the test holds whatever was installed
    // before.
    CAppContext* before = AfxGetAppContext();
    {
        CTestApp app;
        EXPECT_EQ(AfxGetAppContext(), &app);
        EXPECT_EQ(AfxGetAppContext()->GetUserName(), "Tester");
    }
    EXPECT_EQ(AfxGetAppContext(), before);
}
