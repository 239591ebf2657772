// A large script's text read from a file of its own: the pages the lexer passed are given back and still
// read as the text; nothing is left in the temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "parsing/script/rcinput.h"
#include "parsing/script/rcinputtext.h"
#include "parsing/script/rclexer.h"
#include "parsing/script/rctokensource.h"
#include "tests/support/fakes.h"
#include "tests/support/temporaryfolder.h"

namespace {

// A string table of `entries` lines in CRLF, and the same text as the lexer reads it (LF).
struct Script {
    std::string bytes, text;
};

Script MakeScript(int entries) {
    Script script;
    auto line = [&](const std::string& text) {
        script.bytes += text + "\r\n";
        script.text += text + "\n";
    };
    line("STRINGTABLE");
    line("BEGIN");
    for (int i = 0; i < entries; ++i)
        line("    " + std::to_string(1000 + i) + ", \"Text number " + std::to_string(i) +
             " of a long script\"");
    line("END");
    return script;
}

constexpr int kEntries = 40000; // about 1.9 MB

} // namespace

TEST(RCInputText, PassedPagesReadAsTheTextAndNoFileStays) {
    CTestApp app;
    CTempDir dir;
    const CTemporaryFolder temporary(dir.Path());
    std::string text(CRCInputText::kMappedBytes * 3, 'x');
    for (std::size_t i = 0; i < text.size(); i += 61)
        text[i] = '\n';
    text += std::string(2, '\0');
    const std::string expected = text;
    CRCInputText held(std::move(text));
    ASSERT_TRUE(held.IsMapped());
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    // The scanner's marks in the text go with the pages given back.
    for (std::size_t i = 0; i < held.Size() / 2; i += 4096)
        held.Data()[i] = '\0';
    held.ReleaseBefore(held.Data() + held.Size() - 2);
    EXPECT_TRUE(held.View() == expected);

    const std::string small = "A B\n" + std::string(2, '\0');
    CRCInputText inMemory{std::string(small)};
    EXPECT_FALSE(inMemory.IsMapped());
    inMemory.ReleaseBefore(inMemory.Data() + inMemory.Size());
    EXPECT_EQ(inMemory.View(), small);
}

TEST(RCInputText, ALongScriptReadsWholeAfterTheLexerPassedIt) {
    CTestApp app;
    CTempDir dir;
    const Script script = MakeScript(kEntries);
    ASSERT_GT(script.text.size(), CRCInputText::kMappedBytes);
    WriteFileBytes(dir.File("long.rc"), script.bytes);
    CAppRun run;
    CRCLexer lexer(run);
    std::unique_ptr<CRCInput> input = CRCInput::FromFile(dir.File("long.rc"));
    const CRCInput* read = input.get();
    CRCTokenSource source(lexer, std::move(input));
    int tokens = 0;
    while (source.Next())
        ++tokens;
    EXPECT_GT(tokens, 3 * kEntries); // number, comma and text of every entry
    EXPECT_TRUE(read->GetText() == script.text + std::string(2, '\0'));
}

// A large file is read piece by piece: a line end split between two pieces, a byte-order mark and a
// UTF-16 file read as the same text and lines as the whole bytes held in memory.
TEST(RCInputText, ALargeFileReadInPiecesIsTheTextOfItsBytes) {
    CTestApp app;
    CTempDir dir;
    const std::size_t piece = CRCInputText::kReadPieceBytes;
    // Lines of CRLF up to about 1.5 MB, with `at` the bytes put at the end of the first piece.
    auto lines = [&](const std::string& at, const std::string& head = std::string()) {
        std::string bytes = head;
        while (bytes.size() < CRCInputText::kMappedBytes + CRCInputText::kMappedBytes / 2)
            bytes += "    1000, \"Text of a long script\"\r\n";
        bytes.replace(piece - 1, at.size(), at);
        return bytes;
    };
    std::string wide = "\xFF\xFE";
    for (char c : lines("\r\n"))
        wide += std::string{c, '\0'};
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"a pair split between two pieces", lines("\r\n")},
        {"a lone carriage return ending a piece", lines("\rX")},
        {"two returns around the piece end", lines("\r\r\n")},
        {"a byte-order mark", lines("\r\n", "\xEF\xBB\xBF")},
        {"a last line without a line end", lines("\r\n") + "END"},
        {"a carriage return at the very end", lines("\r\n") + "END\r"},
        {"UTF-16", wide},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File("large.rc");
        WriteFileBytes(path, c.bytes);
        const std::unique_ptr<CRCInput> read = CRCInput::FromFile(path);
        const std::unique_ptr<CRCInput> held = CRCInput::FromScript(c.bytes, path);
        EXPECT_TRUE(read->GetText() == held->GetText());
        EXPECT_EQ(read->GetFileLineCount(), held->GetFileLineCount());
        EXPECT_EQ(read->HadByteOrderMark(), held->HadByteOrderMark());
        EXPECT_EQ(read->GetEncoding(), held->GetEncoding());
    }
    // The pair split between the pieces is one line end.
    const std::string split = lines("\r\n");
    WriteFileBytes(dir.File("split.rc"), split);
    const std::unique_ptr<CRCInput> input = CRCInput::FromFile(dir.File("split.rc"));
    const std::string_view text = input->GetText();
    EXPECT_EQ(text.size(),
              split.size() - static_cast<std::size_t>(std::count(split.begin(), split.end(), '\r')) + 2);
    EXPECT_EQ(text.find('\r'), std::string_view::npos);
}
