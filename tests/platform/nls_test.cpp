#include <gtest/gtest.h>

#include "platform/nls/nls.h"

TEST(Nls, LeadBytesOfTheDoubleBytePages) {
    EXPECT_TRUE(IsDBCSLeadByteEx(932, 0x82));
    EXPECT_FALSE(IsDBCSLeadByteEx(932, 0xA0));
    EXPECT_TRUE(IsDBCSLeadByteEx(932, 0xFC));
    EXPECT_FALSE(IsDBCSLeadByteEx(932, 0xFD));
    for (UINT cp : {936u, 949u, 950u}) {
        EXPECT_TRUE(IsDBCSLeadByteEx(cp, 0x81)) << cp;
        EXPECT_TRUE(IsDBCSLeadByteEx(cp, 0xFE)) << cp;
        EXPECT_FALSE(IsDBCSLeadByteEx(cp, 0xFF)) << cp;
        EXPECT_FALSE(IsDBCSLeadByteEx(cp, 0x80)) << cp;
    }
    for (UINT cp : {1252u, 1251u, 437u, 65001u})
        for (int b = 0; b < 256; ++b) ASSERT_FALSE(IsDBCSLeadByteEx(cp, BYTE(b))) << cp << " " << b;
}

TEST(Nls, SystemCodePageIsASettingWithDefault1252) {
    const UINT saved = nls::GetSystemCodePage();
    EXPECT_EQ(saved, 1252u);
    EXPECT_FALSE(IsDBCSLeadByte(0x82));
    nls::SetSystemCodePage(932);
    EXPECT_TRUE(IsDBCSLeadByte(0x82));
    EXPECT_TRUE(IsDBCSLeadByteEx(CP_ACP, 0x82));
    EXPECT_EQ(nls::ResolveCodePage(CP_ACP), 932u);
    nls::SetSystemCodePage(CP_ACP); // ignored: the system page cannot be "the system page"
    EXPECT_EQ(nls::GetSystemCodePage(), 932u);
    nls::SetSystemCodePage(saved);
}
