// The storage interface, the tally record, the profile writer and the settings holder.
#include <gtest/gtest.h>

#include "model/languagelist.h"
#include "project/persistentstore.h"
#include "project/profilewriter.h"
#include "project/tallyrecord.h"
#include "shell/optionsdialog.h"
#include "tests/shell/shelltest.h"
#include "tests/support/apprun.h"

namespace {

// Touches no disk: a call only records the path it was given, so a test can tell that a call made
// through the base interface arrived here. Close is not overridden, which leaves the base's
// version to run.
class CMemoryStore : public CPersistentStore {
public:
    bool Open(const CRunContext&, std::string path) override {
        opened = path;
        // An empty path is the one failing case, and it is still recorded first, so a failed Open
        // replaces the path of an earlier successful one.
        return !path.empty();
    }
    bool Create(const CRunContext&, std::string path) override {
        created = path;
        return true;
    }
    std::string opened, created;
};

} // namespace

TEST(PersistentStore, CloseDefaultsToNothingAndOpenCreateReachTheStore) {
    std::unique_ptr<CPersistentStore> store = std::make_unique<CMemoryStore>();
    store->Close(); // the base's Close does nothing
    EXPECT_TRUE(store->Open(CAppRun(), "/p/a.loc"));
    EXPECT_FALSE(store->Open(CAppRun(), ""));
    EXPECT_TRUE(store->Create(CAppRun(), "/tmp/x.lev"));
    auto* mem = static_cast<CMemoryStore*>(store.get());
    EXPECT_EQ(mem->created, "/tmp/x.lev");
}

TEST(TallyRecord, AddSumsEveryCounterAndKeepsTheName) {
    CTallyRecord a, b;
    a.Name = "a.rc";
    b.Name = "b.rc";
    int v = 1;
    // v runs on across both records: a gets 1 to 8 and b gets 9 to 16, in the order listed. As no
    // two counters start equal, a mixed-up field shows in the sums.
    for (CTallyRecord* r : {&a, &b})
        for (std::int32_t* c : {&r->DialogsSimple, &r->DialogsMedium, &r->DialogsComplex, &r->MenusSimple,
                                &r->MenusMedium, &r->MenusComplex, &r->Strings1, &r->Strings2})
            *c = v++;
    a.Add(b);
    EXPECT_EQ(a.Name, "a.rc");
    EXPECT_EQ(a.DialogsSimple, 1 + 9);
    EXPECT_EQ(a.Strings2, 8 + 16);
    // Adding a record to itself doubles it.
    a.Add(a);
    EXPECT_EQ(a.DialogsSimple, 20);
    // MenusComplex is sixth in the list, so it held 6 and 14; the first Add made 20 and adding the
    // record to itself makes 40.
    EXPECT_EQ(a.MenusComplex, 2 * (6 + 14));
    EXPECT_EQ(a.Strings2, 48);
    EXPECT_EQ(a.Name, "a.rc");
}

TEST(ProfileWriter, WritesToTheApplicationProfile) {
    shelltest::ScopedRegistry reg;
    SetProfileName("Tramvik");
    CProfileWriter writer;
    EXPECT_TRUE(writer.WriteString("Find", "StrObj 0", "hello"));
    EXPECT_TRUE(writer.WriteInt("Find", "NumObjs", 1));
    // Read back through the free profile functions, not the writer, to show that both reach the
    // same profile.
    EXPECT_EQ(GetProfileString("Find", "StrObj 0"), "hello");
    EXPECT_EQ(GetProfileInt("Find", "NumObjs", 0), 1u);
}

TEST(OptionsHolder, DefaultsForMissingOrMalformedGroupsAndStoredValuesOtherwise) {
    shelltest::ScopedRegistry reg;
    SetProfileName("Tramvik");
    WriteProfileString("Options", "RC Parser", "00000");
    WriteProfileString("Options", "Translating", "1111"); // wrong length
    WriteProfileString("Options", "Binary Parser", "10"); // too short
    WriteProfileInt("Options", "Target LCID", 1031);
    COptionsDialog options("/opt/tramvik/");
    EXPECT_EQ(options.GetValue("RC Parser"), "00000");
    // Four stored flags do not fit the three of the default, so the whole default is used, not the
    // stored text cut to "111".
    EXPECT_EQ(options.GetValue("Translating"), "000");
    // Two flags, the report name, a bar and the folder, which is the constructor's argument
    // without its trailing slash.
    EXPECT_EQ(options.GetValue("Binary Parser"), "10Report.htm|/opt/tramvik");
    EXPECT_EQ(options.GetValue("Updating"), "01111111011");
    EXPECT_EQ(options.GetValue("Leverage"), "1111110110");
    EXPECT_EQ(options.GetValue("Source LCID"), "1033");
    EXPECT_EQ(options.GetValue("Target LCID"), "1031");
    EXPECT_EQ(options.GetValue("StatsDlgComp"), "11");
    EXPECT_EQ(options.GetBinaryReportName(), "Report.htm");
    WriteProfileString("Options", "Binary Parser", "11Summary|/tmp");
    EXPECT_EQ(options.GetBinaryReportName(), "Report.htm"); // the page holds what it loaded
    options.LoadAll();
    // The stored name was "Summary"; the extension is supplied on the way out.
    EXPECT_EQ(options.GetBinaryReportName(), "Summary.htm");
    EXPECT_TRUE(options.GetSwitch("RC Output", 8));
}

TEST(OptionsHolder, CreatingItWritesTheBuiltInLanguagesOnFirstStartAndReadsThemBack) {
    shelltest::ScopedRegistry reg;
    const CTestLanguageList languages; // the application's list, which the options load
    const std::string key = std::string(kMakerKey) + "\\Font Locales";
    // Must come before the first COptionsDialog, whose construction writes this key.
    EXPECT_FALSE(CRegistry::Instance().KeyExists(key));
    {
        COptionsDialog options;
        EXPECT_EQ(languages.GetCount(), 43u);
    }
    auto names = CRegistry::Instance().EnumValueNames(key);
    ASSERT_EQ(names.size(), 43u);
    // The value name is the language id in four hex digits: 0409 is 1033, the number Find takes
    // below. The face name is the last field.
    EXPECT_EQ(CRegistry::Instance().GetString(key, "0409").value_or(""), "00;EN-US;English (USA);Tahoma");
    // A changed face is read back on the next start.
    CRegistry::Instance().SetString(key, "0409", "00;EN-US;English (USA);DejaVu Sans");
    CRegistry::Instance().Reload();
    COptionsDialog again;
    ASSERT_NE(languages.Find(1033), nullptr);
    EXPECT_EQ(languages.Find(1033)->FaceName, "DejaVu Sans");
    // Loading again replaces the list; appending would give 86.
    EXPECT_EQ(languages.GetCount(), 43u);
}
