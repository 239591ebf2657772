#pragma once
// CRCMacroTable: the #define names that stand for parts of statements or whole resources, and the
// expansion of their uses into text the script lexer reads in place of the use.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// A stretch of one line of an expansion's text that stands as it is at a place of a script: an argument
// of a function-like macro as it was written at the use. Lines and columns count from 1, as the lexer's.
struct CRCExpansionSegment {
    int line = 0;                         // line of the expansion's text
    int column = 0, endColumn = 0;        // the columns it covers there, the end just past its last character
    int sourceLine = 0, sourceColumn = 0; // where its first character stands in the script
};

// The text a macro use expands to, and where its pieces come from.
struct CRCExpansion {
    std::string name; // the macro
    std::string text;
    int fileKey = 0;                // the file the use stands in
    int useLine = 0, useColumn = 0; // where the use begins there
    std::vector<CRCExpansionSegment> segments;

    // The script position of a token of the expansion on one line of it (`line`, from `column` to just
    // before `endColumn`): true with the position when one segment holds all of it.
    bool Map(int line, int column, int endColumn, int& sourceLine, int& sourceColumn) const;
};

class CRCMacroTable {
public:
    // How many characters one expansion may have: a use beyond it is not expanded.
    static constexpr std::size_t kMaxExpansionLength = 1 << 20;

    // A #define read: `name` with its value as written (its line ends escaped by backslashes as they
    // stand). `function` tells that a parameter list follows the name at once. The name is kept when it
    // is function-like or its value holds a word that only statements have (STYLE, BEGIN, VERSIONINFO);
    // any other definition of the name is forgotten.
    void Define(const std::string& name, const std::string& value, bool function);
    void Undefine(const std::string& name);
    bool Empty() const { return m_macros.empty(); }

    // The use of a kept macro whose name begins at `text` (the buffer ends at `end`): the end of the use
    // (the name, and the argument list of a function-like macro) with its expansion; null when the word
    // there is no use. The use stands at (`line`, `column`) of file `fileKey`.
    const char* FindUse(const char* text, const char* end, int line, int column, int fileKey,
                        CRCExpansion& expansion) const;

private:
    struct CMacro {
        bool function = false;
        std::vector<std::string> parameters;
        std::string body;
    };
    // One argument of a use as written, and where it begins.
    struct CArgument {
        std::string text;
        int line = 0, column = 0;
    };
    static bool IsStatementValue(const std::string& value);
    static const char* ReadArguments(const char* p, const char* end, int& line, int& column,
                                     std::vector<CArgument>& arguments);
    static void Expand(const CMacro& macro, const std::vector<CArgument>& arguments, CRCExpansion& expansion);

    std::unordered_map<std::string, CMacro> m_macros;
};
