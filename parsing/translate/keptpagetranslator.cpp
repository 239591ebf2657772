/*
 * Converts a text kept in another code page into the target language's page before the wrapped
 * translator sees it. GetIdNumber has to run before the texts of a file, since Translate looks up
 * the page by the file key it stores and the current line.
 */
#include "parsing/translate/keptpagetranslator.h"

#include "model/codepagestring.h"
#include "model/logging.h"
#include "model/runcontext.h"
#include "model/textpiece.h"
#include "parsing/script/codepagemap.h"
#include "parsing/script/parsemessages.h"
#include "platform/core/resstrings.h"
#include "platform/nls/textpage.h"
#include "resources/stringids.h"

CKeptPageTranslator::CKeptPageTranslator(const CRunContext& run, IPseudoTranslator& inner,
                                         const CCodePageMap& pages, LCID target)
    : IPseudoTranslator(run), m_run(run), m_inner(inner), m_pages(pages), m_target(target) {}

int CKeptPageTranslator::GetIdNumber(const std::string& name) {
    m_fileName = name;
    m_fileKey = m_run.Files().Find(name);
    return m_inner.GetIdNumber(name);
}

void CKeptPageTranslator::Translate(CCodePageString& text) {
    // The inner translator has its own copies of these fields, so they are handed on before either
    // call to it.
    m_inner.currentLine = currentLine;
    m_inner.currentFileNumber = currentFileNumber;
    m_inner.storeLanguage = storeLanguage;
    const int page = m_pages.KeptPageOn(m_fileKey, static_cast<std::uint32_t>(currentLine));
    const std::string bytes = text.GetText();
    // With page 0, or bytes that are not valid in the page, the text goes on unconverted.
    if (page == 0 || !nls::IsValidText(static_cast<UINT>(page), bytes)) {
        m_inner.Translate(text);
        return;
    }
    const LCID target = storeLanguage != 0 ? storeLanguage : m_target;
    const UINT targetPage = nls::TextCodePage(target);
    std::string converted;
    if (!nls::ConvertExactly(static_cast<UINT>(page), targetPage, bytes, converted)) {
        LogMessage(m_run, FormatParseText(LoadResString(IDS_TEXT_NOT_IN_TARGET_CODE_PAGE).c_str(),
                                          m_fileName.c_str(), static_cast<unsigned>(currentLine),
                                          static_cast<unsigned>(page), static_cast<unsigned>(targetPage)));
        return;
    }
    // The caller's text is replaced only after the inner call, and leaves in the target's page,
    // not the one it came in.
    CCodePageString inTargetPage(converted, target);
    m_inner.Translate(inTargetPage);
    text = inTargetPage;
}
