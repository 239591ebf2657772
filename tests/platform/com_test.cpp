// COM stand-in: GUID text forms, initialisation, creation failures.
#include <gtest/gtest.h>

#include "platform/com/com.h"

namespace {

// The last eight bytes are split in the text form: the first two make the fourth group, 0123, and
// the other six the last group, 456789ABCDEF.
constexpr GUID kSample = {0x12345678, 0x9ABC, 0xDEF0, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};

TEST(ComGuid, TextFormRoundTrip) {
    EXPECT_EQ(GuidToString(kSample), "{12345678-9ABC-DEF0-0123-456789ABCDEF}");
    EXPECT_EQ(GuidToString(IID_IUnknown), "{00000000-0000-0000-C000-000000000046}");
    auto g = GuidFromString("{12345678-9abc-def0-0123-456789abcdef}");
    ASSERT_TRUE(g);
    EXPECT_EQ(*g, kSample);
    // Each text breaks one rule: empty, no braces, a G among the hex digits, a plus where a dash
    // belongs, one digit too many.
    for (const char* bad :
         {"", "12345678-9ABC-DEF0-0123-456789ABCDEF", "{12345678-9ABC-DEF0-0123-456789ABCDEG}",
          "{12345678-9ABC-DEF0-0123+456789ABCDEF}", "{12345678-9ABC-DEF0-0123-456789ABCDEF0}"})
        EXPECT_FALSE(GuidFromString(bad)) << bad;
    CLSID c;
    EXPECT_EQ(CLSIDFromString("{nope}", &c), CO_E_CLASSSTRING);
    std::string s;
    EXPECT_EQ(StringFromCLSID(kSample, s), S_OK);
    EXPECT_EQ(s, GuidToString(kSample));
}

TEST(ComInit, CountsPerThreadAndChecksMode) {
    // Starts out non-null, so the null check after the failed creation proves that the call
    // cleared it.
    void* p = &p;
    EXPECT_EQ(CoCreateInstance(kSample, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &p),
              CO_E_NOTINITIALIZED);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
    // The refused mode change adds nothing to the thread's count, so two CoUninitialize calls
    // balance the S_OK and the S_FALSE above.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    EXPECT_EQ(CoCreateInstance(kSample, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, &p), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CoCreateInstance(kSample, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, nullptr), E_POINTER);
    CoUninitialize();
    CoUninitialize();
}

} // namespace
