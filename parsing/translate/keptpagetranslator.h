#pragma once
// CKeptPageTranslator: the pseudo-translator of a store pass, standing in front of the project's one for
// the texts a parse kept in the code page in force because the language's page cannot hold them (a
// Chinese text in a UTF-8 script of an English project). Such a text is handed on in the target
// language's page when that page holds it, so that its accents go between whole characters and the
// writer converts the result into the page in force; a text the target's page cannot hold either is
// left as it is, with a Log line, instead of being accented byte by byte.
#include <string>

#include "model/engines.h"

class CCodePageMap;
class CRunContext;

class CKeptPageTranslator : public IPseudoTranslator {
public:
    // The Log lines go to `run`.
    CKeptPageTranslator(const CRunContext& run, IPseudoTranslator& inner, const CCodePageMap& pages,
                        LCID target);

    int GetIdNumber(const std::string& name) override;
    void Translate(CCodePageString& text) override;
    void TranslateCoordinates(CCoordinates& coordinates) override {
        m_inner.TranslateCoordinates(coordinates);
    }

private:
    const CRunContext& m_run;
    IPseudoTranslator& m_inner;
    const CCodePageMap& m_pages;
    LCID m_target;
    std::string m_fileName; // of the text being translated, as GetIdNumber was given it
    DWORD m_fileKey = 0;
};
