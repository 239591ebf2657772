/*
 * Runs CReplaceListSet against scripts copied into temporary folders and compares what it writes
 * byte for byte with text built by hand. The usual path is the same: copy a fixture, add the
 * script to the set, register pieces with AddReplacement, call WriteFiles, then read the output
 * folder and the log. Registration judges a piece by its position, while errors in the script's
 * text show up during writing. WriteFiles returns the number of complete copies, so a script that
 * fails lowers the count without stopping the others. Further tests cover containment of output
 * paths, reading through a storage copier, and building a translated script with windres.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "model/coordinates.h"
#include "model/textpiece.h"
#include "parsing/translate/replacelist.h"
#include "tests/parsing/regen_support.h"
#include "tests/support/fakes.h"

namespace fs = std::filesystem;
using namespace regentest;

namespace {

// Every script-like file below `root`.
std::vector<std::string> ScriptsBelow(const std::string& root) {
    // The error_code overload makes a missing folder give an empty list instead of an exception,
    // and the caller turns that empty list into a test failure.
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file()) continue;
        std::string ext = e.path().extension().string();
        // The extension is lowered before the comparison, so "MAIN.RC" is picked up like
        // "main.rc".
        std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
        if (ext == ".rc" || ext == ".h" || ext == ".dlg" || ext == ".mnu" || ext == ".str" || ext == ".ver" ||
            ext == ".rc2")
            out.push_back(e.path().generic_string());
    }
    // Directory iteration has no specified order; sorting makes the scripts get registered in the
    // same order on each run.
    std::sort(out.begin(), out.end());
    return out;
}

// Copies the whole tree below `root` with no replacement registered and expects the same bytes
// back. `root` must not end in a slash, because the relative path is cut off by length. The ASSERT
// checks leave just this function, not the test that called it.
void ExpectIdenticalCopies(const std::string& root) {
    CTestApp app;
    CTempDir out;
    std::vector<std::string> scripts = ScriptsBelow(root);
    // Without this check an empty or mistyped folder would pass, since both loops below would have
    // nothing to do.
    ASSERT_FALSE(scripts.empty()) << root;
    CAppRun run;
    CReplaceListSet set(run, nullptr, root);
    for (const auto& s : scripts)
        set.AddFile(s);
    EXPECT_EQ(set.WriteFiles(out.Path()), static_cast<int>(scripts.size()));
    for (const auto& s : scripts) {
        // The extra 1 skips the slash after the root: with root "/f" and script
        // "/f/regen/main.rc", substr(3) gives "regen/main.rc", which is the path expected below
        // the output folder.
        const std::string copy = out.Path() + "/" + s.substr(root.size() + 1);
        ASSERT_TRUE(fs::exists(copy)) << copy;
        EXPECT_EQ(ReadFileBytes(copy), ReadFileBytes(s)) << s;
    }
    EXPECT_EQ(app.output.Texts(OutputPane::Log).back(), std::to_string(scripts.size()) + " file(s) created.");
}

} // namespace

TEST(ReplaceListTest, WithoutTranslationsEveryScriptIsCopiedByteForByte) {
    // The canonical form of a path ending in a slash can keep that slash, which would put the
    // substr offset in ExpectIdenticalCopies one character too far. The size check keeps a bare
    // "/" from being emptied.
    std::string fixtures = fs::weakly_canonical(FixturePath("")).generic_string();
    while (fixtures.size() > 1 && fixtures.back() == '/')
        fixtures.pop_back();
    ExpectIdenticalCopies(fixtures);
#ifdef TRAMVIK_CORPUS_DIR
    if (fs::is_directory(TRAMVIK_CORPUS_DIR))
        ExpectIdenticalCopies(fs::weakly_canonical(TRAMVIK_CORPUS_DIR).generic_string());
#endif
}

TEST(ReplaceListTest, ReplacesExactlyTheTranslatedSpans) {
    CTestApp app;
    CTempDir dir;
    const std::string src = CopyFixture("regen/main.rc", dir.Path() + "/src/main.rc");
    // Taken before anything is written, so the expected text does not depend on what WriteFiles
    // does to the source.
    const std::string original = ReadFileBytes(src);
    CAppRun run;
    CReplaceListSet set(run, nullptr, dir.Path() + "/src");
    set.AddFile(src);
    // Registered out of file order: the writer puts them in order.
    EXPECT_TRUE(set.AddReplacement(Span(src, "\"Goodbye\""), Text("\"Auf Wiedersehen\"")));
    EXPECT_TRUE(set.AddReplacement(Span(src, "\"About Sample\""), Text("\"Info\"")));
    // Replacements are not limited to quoted texts; a run of numbers is replaced by its position
    // in the same way.
    EXPECT_TRUE(set.AddReplacement(Span(src, "129,7,50,14"), Text("120,7,59,14")));
    // A span that ends where the next one begins: both are replaced.
    EXPECT_TRUE(set.AddReplacement(Span(src, "\"&Open...\""), Text("\"&Öffnen...\"")));
    EXPECT_TRUE(set.AddReplacement(Span(src, ",                  ID_FILE_OPEN"), Text(", ID_FILE_OPEN")));
    // Unchanged texts and pieces without a position register nothing.
    EXPECT_FALSE(set.AddReplacement(Span(src, "\"Hello\""), Text("\"Hello\"")));
    CTextPiece unplaced = Text("\"x\"");
    EXPECT_FALSE(set.AddReplacement(unplaced, Text("\"y\"")));
    // Five of the seven calls above registered something: three separate spans and the two that
    // touch each other. The unchanged "Hello" and the piece without a position left no entry
    // behind.
    EXPECT_EQ(set.FindList(src)->GetCount(), 5u);

    EXPECT_EQ(set.WriteFiles(dir.Path() + "/out"), 1);
    // The expected text is made by plain search and replace on the first occurrence, the one Span
    // takes by default. The two touching spans are replaced as one string here, so a byte lost or
    // doubled at their border would show.
    std::string expected = original;
    for (auto [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"\"Goodbye\"", "\"Auf Wiedersehen\""},
             {"\"About Sample\"", "\"Info\""},
             {"129,7,50,14", "120,7,59,14"},
             {"\"&Open...\",                  ID_FILE_OPEN", "\"&Öffnen...\", ID_FILE_OPEN"}})
        expected.replace(expected.find(from), from.size(), to);
    EXPECT_EQ(ReadFileBytes(dir.Path() + "/out/main.rc"), expected);
    // One script: the "Creating file" line and no count line.
    EXPECT_EQ(app.output.Texts(OutputPane::Log),
              std::vector<std::string>{"Creating file: " + dir.Path() + "/out/main.rc"});
}

TEST(ReplaceListTest, ALongRestAfterTheLastTranslationIsCopiedWhole) {
    CTestApp app;
    CTempDir dir;
    // Far more lines after the only translated text than the writer copies at a time; the last line has
    // no line end.
    std::string original = "STRINGTABLE\r\nBEGIN\r\n";
    for (int i = 0; i < 10000; ++i)
        original += "    " + std::to_string(i + 1) + ", \"Text " + std::to_string(i) + "\"\r\n";
    original += "END";
    fs::create_directories(dir.Path() + "/src");
    const std::string src = dir.Path() + "/src/long.rc";
    WriteFileBytes(src, original);
    CAppRun run;
    CReplaceListSet set(run, nullptr, dir.Path() + "/src");
    set.AddFile(src);
    EXPECT_TRUE(set.AddReplacement(Span(src, "\"Text 0\""), Text("\"Erster Text\"")));
    EXPECT_EQ(set.WriteFiles(dir.Path() + "/out"), 1);
    std::string expected = original;
    // 8 is the length of "Text 0" including its two quotes.
    expected.replace(expected.find("\"Text 0\""), 8, "\"Erster Text\"");
    EXPECT_EQ(ReadFileBytes(dir.Path() + "/out/long.rc"), expected);
}

TEST(ReplaceListTest, OneSpanTwoTranslationsInsertionsAndOverlaps) {
    CTestApp app;
    CTempDir dir;
    const std::string a = CopyFixture("regen/main.rc", dir.Path() + "/src/a.rc");
    const std::string b = CopyFixture("regen/plain_lf.rc", dir.Path() + "/src/b.rc");
    CAppRun run;
    // The base folder ends in a slash here, unlike in the tests above; the outputs must still land
    // directly in the output folder.
    CReplaceListSet set(run, nullptr, dir.Path() + "/src/");
    set.AddFile(a);
    set.AddFile(b);
    // The same span twice: with the same translation silently, with another one logged; the first stays.
    EXPECT_TRUE(set.AddReplacement(Span(a, "\"Hello\""), Text("\"Hallo\"")));
    EXPECT_FALSE(set.AddReplacement(Span(a, "\"Hello\""), Text("\"Hallo\"")));
    // Checked before the differing translation is registered, because afterwards the log would no
    // longer show that the identical repeat was silent.
    EXPECT_TRUE(app.output.Texts(OutputPane::Log).empty());
    EXPECT_FALSE(set.AddReplacement(Span(a, "\"Hello\""), Text("\"Servus\"")));
    EXPECT_EQ(app.output.Texts(OutputPane::Log),
              std::vector<std::string>{
                  "Duplicate translations! \"Hello\" is translated as \"Hallo\" and \"Servus\".\n"});
    // A zero-length insertion registered after the text that begins at its point goes in front of it.
    CTextPiece caption = Span(a, "\"About Sample\"");
    EXPECT_TRUE(set.AddReplacement(caption, Text("\"Info\"")));
    CTextPiece insertion = caption;
    // The copy of the caption piece keeps its file key, so the insertion belongs to the same
    // script. Emptying the text and setting the end offset to the start offset turns it into a
    // point in front of the opening quote.
    insertion.SetText(std::string());
    insertion.SetPosition(caption.GetStartLine(), caption.GetStartLine(), caption.GetStartOffset(),
                          caption.GetStartOffset());
    EXPECT_TRUE(set.AddReplacement(insertion, Text("L")));
    // Two overlapping spans in b.rc: the copy stops at the second, the other script is written.
    CTextPiece one = Span(b, "1 \"One\"");
    // This span lies inside the one before it: `1 "One"` contains `"One"`. Registration accepts
    // both, since their positions differ; the overlap is found when the file is written.
    CTextPiece inner = Span(b, "\"One\"");
    EXPECT_TRUE(set.AddReplacement(one, Text("1 \"Eins\"")));
    EXPECT_TRUE(set.AddReplacement(inner, Text("\"Uno\"")));

    // Drops the duplicate message logged above, so that the size and indexes of the log checked
    // below count the writer's lines alone.
    app.output.rows.clear();
    EXPECT_EQ(set.WriteFiles(dir.Path() + "/out"), 1); // b.rc was written with errors: not counted
    std::string expected = ReadFileBytes(a);
    expected.replace(expected.find("\"Hello\""), 7, "\"Hallo\"");
    // 14 is the length of "About Sample" with its quotes. The insertion and the replacement meet
    // at one point and give L"Info", which would read "Info"L if they were applied in the wrong
    // order.
    expected.replace(expected.find("\"About Sample\""), 14, "L\"Info\"");
    EXPECT_EQ(ReadFileBytes(dir.Path() + "/out/a.rc"), expected);
    // The first replacement is complete, and nothing follows it: the writer has already read past
    // `"One"` when the inner span asks for it, so the rest of the script is missing from this
    // copy.
    EXPECT_EQ(ReadFileBytes(dir.Path() + "/out/b.rc"), "STRINGTABLE\nBEGIN\n\t1 \"Eins\"");
    auto log = app.output.Texts(OutputPane::Log);
    ASSERT_EQ(log.size(), 2u); // two "Creating file" lines and no count: only one copy is complete
    EXPECT_EQ(log[0], "Creating file: " + dir.Path() + "/out/a.rc");
    EXPECT_EQ(log[1], "Creating file: " + dir.Path() + "/out/b.rc");
    EXPECT_FALSE(app.output.Texts(OutputPane::ParseErrors).empty()); // the reader's report
}

// Pieces registered in another order than the file's (a store is walked kind by kind) come out in the
// file's, those of one line among themselves too; a second translation of a span is refused wherever
// the span stands, also on lines past any ordinary script's end.
TEST(ReplaceListTest, PiecesComeInFileOrderAndEachSpanOnce) {
    CTestApp app;
    CTempDir dir;
    const std::string a = CopyFixture("regen/plain_lf.rc", dir.Path() + "/src/a.rc");
    CAppRun run;
    CReplaceListSet set(run, nullptr, dir.Path() + "/src");
    // Far beyond the fixture's last line. Registration does not need the line to exist, which lets
    // the test reach large line numbers without a large file.
    constexpr int kFar = 5'000'000;
    struct Case {
        int line, start, end;
        const char* text;
        bool taken;
    } cases[] = {
        {kFar + 2, 1, 3, "f2", true}, {3, 5, 7, "c2", true}, {kFar, 1, 3, "f1", true},
        {3, 1, 3, "c1", true},        {1, 1, 3, "a1", true}, {3, 5, 7, "c2", false},
        {kFar, 1, 3, "f1", false},    {3, 5, 5, "c0", true}, {2, 1, 3, "b1", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(set.AddReplacement(At(a, c.line, c.start, c.line, c.end, "x"), Text(c.text)), c.taken)
            << c.text;
    std::vector<std::string> order;
    // The translation serves as a label for the piece: its letter and digit name the line and the
    // place expected within it.
    for (const auto& piece : set.FindList(a)->GetPieces())
        order.push_back(piece->GetTranslation().GetText());
    EXPECT_EQ(order, (std::vector<std::string>{"a1", "b1", "c1", "c0", "c2", "f1", "f2"}));
    // One more after the order was made takes its place in it.
    EXPECT_TRUE(set.AddReplacement(At(a, 2, 5, 2, 6, "x"), Text("b2")));
    // Reading the pieces has put them in order by now, and the lookup for repeated spans must
    // still work afterwards.
    EXPECT_FALSE(set.AddReplacement(At(a, 3, 1, 3, 3, "x"), Text("c1")));
    order.clear();
    for (const auto& piece : set.FindList(a)->GetPieces())
        order.push_back(piece->GetTranslation().GetText());
    EXPECT_EQ(order, (std::vector<std::string>{"a1", "b1", "b2", "c1", "c0", "c2", "f1", "f2"}));
}

TEST(ReplaceListTest, PositionsTheReaderCannotReachAreFailures) {
    CTestApp app;
    CTempDir dir;
    // Three identical scripts, with the failing one in the middle, show that the failure neither
    // undoes the first copy nor keeps the third from being written.
    const std::string a = CopyFixture("regen/plain_lf.rc", dir.Path() + "/src/a.rc");
    const std::string b = CopyFixture("regen/plain_lf.rc", dir.Path() + "/src/b.rc");
    const std::string c = CopyFixture("regen/plain_lf.rc", dir.Path() + "/src/c.rc");
    CAppRun run;
    CReplaceListSet set(run, nullptr, dir.Path() + "/src");
    for (const auto& s : {a, b, c})
        set.AddFile(s);
    EXPECT_TRUE(set.AddReplacement(At(b, 40, 1, 40, 3, "ab"), Text("cd")));
    EXPECT_EQ(set.WriteFiles(dir.Path() + "/out"), 2);
    // The count line gives the complete copies, 2, and not the 3 scripts in the set.
    EXPECT_EQ(app.output.Texts(OutputPane::Log).back(), "2 file(s) created.");
}

TEST(ReplaceListTest, OutputsStayInsideTheOutputFolderAndNeverReplaceASource) {
    CTestApp app;
    CTempDir dir;
    const std::string src = CopyFixture("regen/main.rc", dir.Path() + "/prj/src/main.rc");
    const std::string inc = CopyFixture("regen/regen.h", dir.Path() + "/prj/common/regen.h");
    // Kept as the reference for the checks below that the source still has its first contents
    // after each attempt to write.
    const std::string original = ReadFileBytes(src);

    // An include reached through "..": it lies outside the base folder and is not written anywhere.
    {
        CAppRun run;
        CReplaceListSet set(run, nullptr, dir.Path() + "/prj/src");
        set.AddFile(src);
        // The ".." stays in the path on purpose. Resolved, it names prj/common/regen.h, which is
        // beside the base folder prj/src and not below it.
        set.AddFile(dir.Path() + "/prj/src/../common/regen.h");
        EXPECT_EQ(set.WriteFiles(dir.Path() + "/out"), 1);
        // One prompt for the one file refused; the ASSERT also protects the access to shown[0] on
        // the next line.
        ASSERT_EQ(app.fakePrompts.shown.size(), 1u);
        EXPECT_NE(app.fakePrompts.shown[0].find("It will not be translated."), std::string::npos);
        // Simply joining the relative part to the output folder would give out/../common/regen.h,
        // which is this folder.
        EXPECT_FALSE(fs::exists(dir.Path() + "/common"));
        EXPECT_TRUE(fs::exists(dir.Path() + "/out/main.rc"));
    }
    // The output folder is the source folder spelt otherwise: nothing is written over a source.
    fs::create_symlink(dir.Path() + "/prj", dir.Path() + "/link");
    // Six spellings of one folder: plain, with a trailing slash, with "." and doubled slashes,
    // through "..", through the symbolic link, and ending in ".". Comparing the strings would
    // catch the first at best, so the folders have to be compared after they are resolved.
    for (const std::string& out :
         {dir.Path() + "/prj/src", dir.Path() + "/prj/src/", dir.Path() + "/prj/./src//",
          dir.Path() + "/prj/common/../src", dir.Path() + "/link/src", dir.Path() + "/prj/src/."}) {
        SCOPED_TRACE(out);
        // A new run and set for each spelling, so that neither a registered replacement nor an
        // earlier refusal carries over to the next.
        CAppRun run;
        CReplaceListSet set(run, nullptr, dir.Path() + "/prj/src/");
        set.AddFile(src);
        // A real translation is registered so that a write over the source would change its bytes
        // and fail the comparison below.
        EXPECT_TRUE(set.AddReplacement(Span(src, "\"Hello\""), Text("\"Hallo\"")));
        EXPECT_EQ(set.WriteFiles(out), 0);
        EXPECT_EQ(ReadFileBytes(src), original);
    }
    // A base folder given through the link and an output folder inside the source tree still work.
    {
        // The base goes through the link while the script is named by its real path. They match
        // only once both are resolved; otherwise the script would count as lying outside the base.
        CAppRun run;
        CReplaceListSet set(run, nullptr, dir.Path() + "/link/src");
        set.AddFile(src);
        EXPECT_TRUE(set.AddReplacement(Span(src, "\"Hello\""), Text("\"Hallo\"")));
        // The output folder is below the source folder, but out/main.rc is another file than
        // main.rc, so nothing is overwritten and the copy is allowed.
        EXPECT_EQ(set.WriteFiles(dir.Path() + "/prj/src/out/"), 1);
        EXPECT_NE(ReadFileBytes(dir.Path() + "/prj/src/out/main.rc").find("\"Hallo\""), std::string::npos);
        EXPECT_EQ(ReadFileBytes(src), original);
    }
    EXPECT_EQ(ReadFileBytes(inc), ReadFileBytes(FixturePath("regen/regen.h")));
    // A symbolic link inside the output folder that points back at the sources is not followed out.
    {
        // The script's path below its base is sub/main.rc, and out2/sub is a link to prj/src.
        // Following the link would make out2/sub/main.rc the same file as prj/src/main.rc, so no
        // copy is made.
        fs::create_directories(dir.Path() + "/out2");
        fs::create_directory_symlink(dir.Path() + "/prj/src", dir.Path() + "/out2/sub");
        const std::string nested = CopyFixture("regen/main.rc", dir.Path() + "/prj2/sub/main.rc");
        CAppRun run;
        CReplaceListSet set(run, nullptr, dir.Path() + "/prj2");
        set.AddFile(nested);
        EXPECT_EQ(set.WriteFiles(dir.Path() + "/out2"), 0);
        EXPECT_EQ(ReadFileBytes(src), original);
    }
}

TEST(ReplaceListTest, ReadsThroughTheStorageCopyAndSkipsFailedCopies) {
    struct Copier : IScriptCopier {
        std::vector<std::string> copied;
        bool CopyFile(const std::string& from, const std::string& to) override {
            // Recorded before the failure is decided, so the list also holds the target of the
            // copy that fails.
            copied.push_back(to);
            if (from.find("bad") != std::string::npos) return false;
            // By default copy_file fails when the target exists; the option allows for a temporary
            // file already created under that name.
            fs::copy_file(from, to, fs::copy_options::overwrite_existing);
            return true;
        }
    } copier;
    CTestApp app;
    CTempDir dir;
    const std::string good = CopyFixture("regen/main.rc", dir.Path() + "/src/good.rc");
    const std::string bad = CopyFixture("regen/main.rc", dir.Path() + "/src/bad.rc");
    CAppRun run;
    // With a copier given, the set reads each script from the copy the copier makes, where the
    // other tests pass null and read the script itself.
    CReplaceListSet set(run, &copier, dir.Path() + "/src");
    set.AddFile(good);
    set.AddFile(bad);
    EXPECT_TRUE(set.AddReplacement(Span(good, "\"Hello\""), Text("\"Hallo\"")));
    // good.rc is written although the copy of bad.rc failed. The failed one leaves no output file
    // at all, not even an empty one.
    EXPECT_EQ(set.WriteFiles(dir.Path() + "/out"), 1);
    EXPECT_FALSE(fs::exists(dir.Path() + "/out/bad.rc"));
    EXPECT_NE(ReadFileBytes(dir.Path() + "/out/good.rc").find("\"Hallo\""), std::string::npos);
    ASSERT_EQ(copier.copied.size(), 2u);
    for (const auto& t : copier.copied)
        EXPECT_FALSE(fs::exists(t)) << t; // temporary files are gone
    // Input and output naming one file are refused.
    CReplaceList list(run, good);
    // The two spellings name one file, so the check has to resolve the ".." first. The message
    // shows the name as it was given for the input.
    EXPECT_FALSE(list.WriteTranslatedFile(good, dir.Path() + "/src/../src/good.rc"));
    EXPECT_EQ(app.output.Texts(OutputPane::Log).back(),
              "Same filename (" + good + ") specified for both Input and Output!\n");
}

TEST(ReplaceListTest, OutputPathsAreCanonicalAndContained) {
    CTempDir dir;
    struct Case {
        std::string source, base, out, expected;
    } cases[] = {
        {"/p/src/a.rc", "/p/src", "/o", "/o/a.rc"},
        {"/p/src/Res/Main.rc", "/p/src/", "/o//x/../", "/o/Res/Main.rc"},
        {"/p/SRC/a.rc", "/p/src", "/o", "/o/a.rc"}, // base folder spelt in another case
        {"/p/src/../a.rc", "/p/src", "/o", ""},
        {"/p/other/a.rc", "/p/src", "/o", ""},
        {"/p/src", "/p/src", "/o", ""},
        {"\\p\\src\\b.rc", "/p/src", "/o", "/o/b.rc"},
    };
    // No file is created for these cases; the paths are resolved by name. An empty expected path
    // means refusal: the source is beside the base, above it, or the base folder itself. In the
    // second case "/o//x/../" shrinks to "/o", and the subfolder "Res" keeps its spelling.
    for (const auto& c : cases) {
        // Puts a path below the temporary folder after turning backslashes into slashes:
        // "\p\src\b.rc" becomes the folder followed by "/p/src/b.rc".
        auto rooted = [&](const std::string& p) {
            std::string s = p;
            std::replace(s.begin(), s.end(), '\\', '/');
            return dir.Path() + s;
        };
        // The result is canonical, so the temporary folder is resolved in the expected path too;
        // it may itself be reached through a symbolic link.
        EXPECT_EQ(MakeContainedOutputPath(rooted(c.source), rooted(c.base), rooted(c.out)),
                  c.expected.empty() ? "" : fs::weakly_canonical(dir.Path()).generic_string() + c.expected)
            << c.source;
    }
}

namespace {

// Runs a command line (no user input in it), returning its standard output; -1 in `status` when it
// could not be started.
std::string RunCommand(const std::string& command, int& status) {
    std::string out;
    // popen hands the command to a shell, which is why callers can use redirections, "cd" and "&&"
    // in it.
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        status = -1;
        return out;
    }
    char buffer[4096];
    size_t n;
    // Reads until the command closes its output. Closing the pipe earlier could end a command that
    // still has text to write, and spoil its status.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    // pclose waits for the command and returns its wait status. It is 0 after a normal exit with
    // code 0, the one value callers take as success.
    status = pclose(pipe);
    return out;
}

} // namespace

TEST(ReplaceListTest, TranslatedScriptCompilesAndShowsExactlyTheTargets) {
    int status = 0;
    // The output is thrown away, as only the status counts: the shell reports a missing program
    // with a nonzero status, and the test is then skipped.
    RunCommand("x86_64-w64-mingw32-windres --version >/dev/null 2>&1", status);
    if (status != 0) GTEST_SKIP() << "x86_64-w64-mingw32-windres is not installed";
    CTestApp app;
    CTempDir dir;
    const std::string src = CopyFixture("regen/main.rc", dir.Path() + "/src/main.rc");
    // The header is put in the set as well, because the script is compiled inside the output
    // folder and must find what it includes there.
    const std::string inc = CopyFixture("regen/regen.h", dir.Path() + "/src/regen.h");
    CAppRun run;
    CReplaceListSet set(run, nullptr, dir.Path() + "/src");
    set.AddFile(src);
    set.AddFile(inc);
    const std::pair<std::string, std::string> targets[] = {
        {"\"About Sample\"", "\"Info zu Beispiel\""},
        {"129,7,50,14", "120,9,59,15"},
        {"\"Sample Version 1.0\"", "\"Beispiel Version 1.0\""},
        {"\"&File\"", "\"&Datei\""},
        {"\"E&xit\"", "\"&Beenden\""},
        {"\"Hello\"", "\"Hallo\""},
        {"\"Goodbye\"", "\"Auf Wiedersehen\""},
    };
    for (const auto& [from, to] : targets)
        EXPECT_TRUE(set.AddReplacement(Span(src, from), Text(to)));
    // The header has no replacement but is written and counted all the same. An ASSERT, since
    // compiling an incomplete folder would only give misleading errors.
    ASSERT_EQ(set.WriteFiles(dir.Path() + "/out"), 2);

    const std::string res = dir.Path() + "/out/main.res";
    // The change of folder makes the relative names resolve in the output folder, so the compiler
    // works on the written copies and not on the sources.
    RunCommand("cd '" + dir.Path() + "/out' && x86_64-w64-mingw32-windres -i main.rc -O res -o main.res 2>&1",
               status);
    ASSERT_EQ(status, 0);
    const std::string decompiled =
        RunCommand("x86_64-w64-mingw32-windres -i '" + res + "' -O rc 2>&1", status);
    ASSERT_EQ(status, 0) << decompiled;
    for (const auto& [from, to] : targets) {
        // The coordinates are printed in the tool's own spacing, "120, 9, 59, 15", so they are
        // skipped here and checked after the loop.
        if (from[0] != '"') continue;
        // The quotes are cut off first: "Hallo" in quotes has 7 characters, and substr(1, 5)
        // leaves the bare word.
        EXPECT_NE(decompiled.find(to.substr(1, to.size() - 2)), std::string::npos) << to;
        EXPECT_EQ(decompiled.find(from), std::string::npos) << from;
    }
    EXPECT_NE(decompiled.find("120, 9, 59, 15"), std::string::npos) << decompiled;
    // Texts not translated are there as in the source.
    EXPECT_NE(decompiled.find("\"OK\""), std::string::npos);
    EXPECT_NE(decompiled.find("\"&Open...\""), std::string::npos);
}

TEST(ReplaceListTest, TranslatedCoordinatesReplaceTheWholeSet) {
    CTestApp app;
    CTempDir dir;
    const std::string src = CopyFixture("regen/main.rc", dir.Path() + "/src/main.rc");
    const std::string original = ReadFileBytes(src);
    // "0, 0, 186, 95" of the dialog: values at offsets +0, +3, +6, +11.
    const CTextPiece all = Span(src, "0, 0, 186, 95");
    const int line = static_cast<int>(all.GetStartLine()), s = static_cast<int>(all.GetStartOffset());
    // Makes fresh coordinates for each block, because SetTranslated changes them. End offsets are
    // exclusive: "186" covers s + 6 up to s + 9, and the whole set is 13 characters long.
    auto coords = [&] {
        return CTransCoord(At(src, line, s, line, s + 1, "0"), At(src, line, s + 3, line, s + 4, "0"),
                           At(src, line, s + 6, line, s + 9, "186"),
                           At(src, line, s + 11, line, s + 13, "95"));
    };
    // Untranslated coordinates register their span, but the copy keeps the blanks of the source.
    {
        CTransCoord c = coords();
        CAppRun run;
        CReplaceListSet set(run, nullptr, dir.Path() + "/src");
        set.AddFile(src);
        c.AddReplacement(set);
        EXPECT_EQ(set.WriteFiles(dir.Path() + "/out1"), 1);
        EXPECT_EQ(ReadFileBytes(dir.Path() + "/out1/main.rc"), original);
    }
    // Translated ones replace the whole "x, y, w, h" text.
    {
        CTransCoord c = coords();
        // Blanks within the values are dropped, and an empty translation keeps the source value:
        // "4", " 2", "2 10" and "" become 4,2,210,95. The blanks after the commas go too, as the
        // whole span is rewritten.
        c.SetTranslated(CCoordinates(Text("4"), Text(" 2"), Text("2 10"), Text("")));
        CAppRun run;
        CReplaceListSet set(run, nullptr, dir.Path() + "/src");
        set.AddFile(src);
        EXPECT_TRUE(c.AddReplacement(set));
        EXPECT_EQ(set.WriteFiles(dir.Path() + "/out2"), 1);
        std::string expected = original;
        expected.replace(expected.find("0, 0, 186, 95"), 13, "4,2,210,95");
        EXPECT_EQ(ReadFileBytes(dir.Path() + "/out2/main.rc"), expected);
    }
}
