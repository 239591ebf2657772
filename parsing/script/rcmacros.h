#pragma once
// CRCMacroTable: the #define names that stand for parts of statements or whole resources, and the
// expansion of their uses into text the script lexer reads in place of the use.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// A stretch of one line of an expansion's text that stands as it is at a place of a script: an argument
// of a function-like macro as it was written at the use, or a quoted text of the macro's body as it
// stands in the #define. Lines and columns count from 1, as the lexer's.
struct CRCExpansionSegment {
    int line = 0;                         // line of the expansion's text
    int column = 0, endColumn = 0;        // the columns it covers there, the end just past its last character
    int sourceLine = 0, sourceColumn = 0; // where its first character stands in the script
    int fileKey = 0;                      // the file of a body text (an argument stands at the use)
    bool body = false;                    // a quoted text of the macro's body
};

// The text a macro use expands to, and where its pieces come from.
struct CRCExpansion {
    std::string name; // the macro
    std::string text;
    int fileKey = 0;                // the file the use stands in
    int useLine = 0, useColumn = 0; // where the use begins there
    std::vector<CRCExpansionSegment> segments;

    // The segment that holds all of a token of the expansion on one line of it (`line`, from `column`
    // to just before `endColumn`); null when none does.
    const CRCExpansionSegment* Find(int line, int column, int endColumn) const;
};

// Where a #define's value begins: its file and the line and column of its first character.
struct CRCMacroPlace {
    int fileKey = 0;
    int line = 0, column = 0;
};

class CRCMacroTable {
public:
    // How many characters one expansion may have: a use beyond it is not expanded.
    static constexpr std::size_t kMaxExpansionLength = 1 << 20;

    // A #define read: `name` with its value as written (its line ends escaped by backslashes as they
    // stand), which begins at `where`. `function` tells that a parameter list follows the name at once.
    // The name is kept when it is function-like or its value holds a word that only statements have
    // (STYLE, BEGIN, VERSIONINFO); any other definition of the name is forgotten.
    void Define(const std::string& name, const std::string& value, bool function,
                const CRCMacroPlace& where = {});
    void Undefine(const std::string& name);
    bool Empty() const { return m_macros.empty(); }
    // The #define map by which the arguments of a macro used inside another's body are expanded first.
    void SetDefines(const std::map<std::string, std::string>* defines) { m_defines = defines; }

    // The use of a kept macro whose name begins at `text` (the buffer ends at `end`): the end of the use
    // (the name, and the argument list of a function-like macro) with its expansion; null when the word
    // there is no use. The use stands at (`line`, `column`) of file `fileKey`.
    const char* FindUse(const char* text, const char* end, int line, int column, int fileKey,
                        CRCExpansion& expansion) const;

private:
    // A quoted text of a body on one line of its #define: where it lies in the body (the value with its
    // escaped line ends joined), and where it stands in the file.
    struct CBodyText {
        std::size_t offset = 0, length = 0;
        int line = 0, column = 0;
    };
    struct CMacro {
        bool function = false;
        std::vector<std::string> parameters;
        std::string body;
        int fileKey = 0;
        std::vector<CBodyText> texts; // in the order of the body
    };
    // One argument of a use as written, and where it begins.
    struct CArgument {
        std::string text;
        int line = 0, column = 0;
    };
    static bool IsStatementValue(const std::string& value);
    // The body's quoted texts that stand on one line of the #define; `places` tells where each character
    // of the body stands.
    static void FindBodyTexts(CMacro& macro, const std::vector<std::pair<int, int>>& places);
    static const char* ReadArguments(const char* p, const char* end, int& line, int& column,
                                     std::vector<CArgument>& arguments);
    void Expand(const CMacro& macro, const std::vector<CArgument>& arguments, CRCExpansion& expansion) const;
    // The text with each #define name that stands for a value replaced by it, as often as it takes.
    std::string ExpandNames(const std::string& text, int depth) const;
    // The name from `name` to `nameEnd` is a function-like macro, and an argument list follows it.
    bool IsFunctionUse(const char* name, const char* nameEnd, const char* end) const;

    static constexpr int kMaxNameDepth = 32;
    std::unordered_map<std::string, CMacro> m_macros;
    const std::map<std::string, std::string>* m_defines = nullptr;
};
