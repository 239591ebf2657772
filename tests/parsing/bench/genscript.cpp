// Writes a large self-contained resource script for the store benchmark: 20,000 string-table entries,
// 500 dialogs of 14 controls and 200 menus of 36 items, with the #define lines of their identifiers.
// With a size factor n the resources are written n times, each copy in a language of its own (so that
// the identifiers stay within 16 bits and unique per language).
// Usage: bench_genscript <output.rc> [size factor, 1 to 64; default 1]
#include <cstdio>
#include <cstdlib>
#include <string>

// The script is written front to back in one pass: first the #define lines, once, then per copy a
// LANGUAGE line followed by the string tables, dialogs and menus. The copies share every name and
// number and differ only in their language.
int main(int argc, char** argv) {
    // The factor is read before the argument count is checked. Text that is no number makes atoi
    // return 0, which the range check below turns away together with 0 itself.
    const int factor = argc == 3 ? std::atoi(argv[2]) : 1;
    constexpr int kMaxFactor = 64;
    if (argc < 2 || argc > 3 || factor < 1 || factor > kMaxFactor) {
        std::fprintf(stderr, "usage: %s <output.rc> [size factor, 1 to %d]\n", argv[0], kMaxFactor);
        return 2;
    }
    // Binary mode keeps the "\r\n" that the line helper writes unchanged on every platform.
    FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    auto line = [&](const std::string& text) {
        std::fputs(text.c_str(), out);
        std::fputs("\r\n", out);
    };
    const int kStrings = 20000, kDialogs = 500, kControls = 14, kMenus = 200, kPopups = 4, kItemsPerPopup = 9;
    line("// Generated script for the resource store benchmark.");
    // The style names the script uses, so that it needs no header.
    const char* const styles[][2] = {{"DS_SETFONT", "0x40L"},
                                     {"DS_MODALFRAME", "0x80L"},
                                     {"WS_POPUP", "0x80000000L"},
                                     {"WS_CAPTION", "0x00C00000L"},
                                     {"WS_SYSMENU", "0x00080000L"},
                                     {"ES_AUTOHSCROLL", "0x0080L"},
                                     {"BS_AUTOCHECKBOX", "0x00000003L"},
                                     {"WS_TABSTOP", "0x00010000L"}};
    for (const auto& style : styles)
        line(std::string("#define ") + style[0] + " " + style[1]);
    // The number ranges stay apart: dialogs take 1000 to 1499, menus 3000 to 3199, controls 5000
    // to 5013. Raising a count far enough would run one range into the next.
    for (int d = 0; d < kDialogs; ++d)
        line("#define IDD_DIALOG" + std::to_string(d) + " " + std::to_string(1000 + d));
    for (int m = 0; m < kMenus; ++m)
        line("#define IDR_MENU" + std::to_string(m) + " " + std::to_string(3000 + m));
    for (int c = 0; c < kControls; ++c)
        line("#define IDC_CONTROL" + std::to_string(c) + " " + std::to_string(5000 + c));
    // A LANGUAGE line holds for the resources after it until the next one, so it has to come first
    // in each copy. Copy 0 takes 9, copies 1 to 8 take their own number, and from copy 9 on the
    // number is one higher, which skips the 9 already used: copy 9 gives 10, copy 63 gives 64.
    for (int copy = 0; copy < factor; ++copy) {
        line("");
        // Primary languages 1 (Arabic) onwards, each with its first sublanguage; English first.
        line("LANGUAGE " + std::to_string(copy == 0 ? 9 : copy < 9 ? copy : copy + 1) + ", 1");
        // Sixteen entries per table match the blocks in which Windows stores strings. As 10000 is
        // a multiple of 16, each table fills exactly one block. The numbers run from 10000 to
        // 29999.
        for (int s = 0; s < kStrings; s += 16) {
            line("STRINGTABLE");
            line("BEGIN");
            for (int i = s; i < s + 16 && i < kStrings; ++i)
                line("    " + std::to_string(10000 + i) + ", \"String number " + std::to_string(i) +
                     " of the benchmark script, with a few more words\"");
            line("END");
            line("");
        }
        for (int d = 0; d < kDialogs; ++d) {
            line("IDD_DIALOG" + std::to_string(d) + " DIALOGEX 0, 0, 320, 200");
            line("STYLE DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU");
            line("CAPTION \"Dialog " + std::to_string(d) + " settings\"");
            line("FONT 8, \"MS Shell Dlg\", 400, 0, 0x1");
            line("BEGIN");
            for (int c = 0; c < kControls; ++c) {
                const std::string id = "IDC_CONTROL" + std::to_string(c);
                // Rows are 13 units apart: the last control, number 13, starts at 176 and, being
                // 12 high, ends at 188, within the dialog's height of 200.
                const std::string y = std::to_string(7 + c * 13);
                switch (c % 4) {
                case 0:
                    line("    LTEXT           \"&Label " + std::to_string(c) + ":\"," + id + ",7," + y +
                         ",60,8");
                    break;
                case 1:
                    line("    EDITTEXT        " + id + ",70," + y + ",120,12,ES_AUTOHSCROLL");
                    break;
                case 2:
                    line("    CONTROL         \"Check box " + std::to_string(c) + "\"," + id +
                         ",\"Button\",BS_AUTOCHECKBOX | WS_TABSTOP,200," + y + ",100,10");
                    break;
                default:
                    line("    PUSHBUTTON      \"Button " + std::to_string(c) + "\"," + id + ",250," + y +
                         ",50,14");
                    break;
                }
            }
            line("END");
            line("");
        }
        for (int m = 0; m < kMenus; ++m) {
            line("IDR_MENU" + std::to_string(m) + " MENU");
            line("BEGIN");
            for (int p = 0; p < kPopups; ++p) {
                line("    POPUP \"&Popup " + std::to_string(p) + "\"");
                line("    BEGIN");
                // The item numbers leave room for 10 items per popup and 10 popups per menu, so
                // none repeats. The highest, 40000 + 19900 + 30 + 8 = 59938, still fits 16 bits.
                for (int i = 0; i < kItemsPerPopup; ++i)
                    line("        MENUITEM \"Item &" + std::to_string(i) + " of popup " + std::to_string(p) +
                         "\", " + std::to_string(40000 + m * 100 + p * 10 + i));
                line("    END");
            }
            line("END");
            line("");
        }
    }
    // Closing writes out what is still buffered, so a failure there, such as a full disk, shows in
    // the exit status.
    return std::fclose(out) == 0 ? 0 : 1;
}
