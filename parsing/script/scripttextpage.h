#pragma once
// CScriptTextPage: the texts of a script written in another code page than its language's (a UTF-8
// script, a "#pragma code_page") read into the language's page, in which the project keeps, shows and
// compares its texts.
#include "platform/core/win32types.h"

class CCodePageMap;
class CRunContext;
class CTextPiece;

class CScriptTextPage {
public:
    // Reports a text not valid in its page to the Parse Errors pane of `run`.
    CScriptTextPage(const CRunContext& run, LCID language);

    // Reads the text of `piece`, written in `pageInForce` (0: the language's page), into the language's
    // page. A text the language's page cannot hold whole keeps its bytes; one with bytes that are not
    // valid in `pageInForce` keeps them too, byte for byte, and is reported with its line. A text that
    // keeps its bytes is noted in `pages` (when given) with its page.
    void ToLanguagePage(CTextPiece& piece, int pageInForce, CCodePageMap* pages = nullptr) const {
        if (pageInForce != 0 && static_cast<UINT>(pageInForce) != m_languagePage) [[unlikely]]
            Convert(piece, static_cast<UINT>(pageInForce), pages);
    }
    UINT GetLanguagePage() const { return m_languagePage; }

private:
    void Convert(CTextPiece& piece, UINT pageInForce, CCodePageMap* pages) const;
    const CRunContext& m_run;
    UINT m_languagePage;
};
