#pragma once
// CRCResourceParser: the script parser whose reduce actions build resources in a resource store. Each
// production that carries resource content hands the text pieces of its right-hand-side elements to
// the store builder's callbacks; every other production runs the base parser's own action.
#include <array>
#include <string>

#include "parsing/script/rcparser.h"

class CStoreBuilder;

class CRCResourceParser : public CRCParser {
public:
    CRCResourceParser(const std::string& path, LCID language, CStoreBuilder& builder, bool reportLineBreaks);
    CRCResourceParser(std::unique_ptr<CRCInput> input, LCID language, CStoreBuilder& builder,
                      bool reportLineBreaks);
    ~CRCResourceParser() override = default;

    CRCElement* Reduce(int production, int length) override;
    void OnSyntaxError(CRCElement* lookahead, const std::vector<int>& expected, bool recoverable) override;
    void OnIf(int element) override;
    void OnElif(int element) override;
    void OnElse(int directive) override;
    void OnEndif(int directive) override;
    void OnIfdef(bool isIfdef, int element) override;
    bool AcceptInclude(const std::string& path) override;
    void OnMacroBodyText(const CTextPiece& piece, const std::string& macro) override;

    // When element `index` names a #define, its piece takes the value and the store's #define entry of
    // that name is marked used (and locked with `lock`); true then. Otherwise false.
    bool ResolveSymbol(int index, bool lock);
    // The base action with element 0's piece put back as it was before it.
    CRCElement* ReduceKeepingFirstPiece(int production, int length);

private:
    // Room for a flag per production of the grammar.
    static constexpr std::size_t kProductionSlots = 512;

    // The reduction of a production that has a building step, or of one met for the first time.
    CRCElement* ReduceBuilding(int production, int length);
    // The base parser's action, and the span of the right-hand side where it gives no element.
    CRCElement* ReduceBase(int production, int length);
    CTextPiece* P(int index) { return &GetElementPiece(index); }
    CRCElement* Joined(int length);
    CRCElement* EmptyElement();
    void CheckLineBreak();
    // Notes in the store whether the lines after the directive of element `index` are in a branch taken.
    void NoteConditionalLine(int index);
    // Puts the separators the lexer met before `next` (a menu part's first token, or the END of a popup
    // or of the menu) into the menu being built. The lexer may have read past the statement being
    // reduced: a separator after it waits for the statement it stands before.
    void TakeSeparators(const CTextPiece& next);

    CStoreBuilder& m_builder;
    bool m_reportLineBreaks;
    // The productions found to have no building step: most reductions of a script (expressions,
    // lists, statements) go straight to the base action, without the builder's state being set.
    std::array<bool, kProductionSlots> m_baseOnly{};
};
