#pragma once
// CQAChecker: the quality checker of one QA run. It carries the run's switches (the model's CQA) and
// checks one pair of source and target texts: spaces, empty and unchanged translations, escapes,
// ampersands, quotes and at signs, double-byte hotkeys, printf-style variables and the length of a
// string-table entry. It also holds the 8-point fonts of the project's two languages, with which the
// dialog checks of the model measure control texts.
//
// Every finding goes to the QA Errors pane in the code page of the text it is about (the source's
// language for a finding about the source, the target's for the others), with the resource key and the
// caller's context text appended.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/engines.h"
#include "model/runcontext.h"
#include "model/textmeasure.h"

class CQAChecker : public CQA {
public:
    static constexpr int kMaxLength32Bit = 4096;
    static constexpr int kMaxLength16Bit = 256;
    static constexpr int kFontPointSize = 8;

    // The defaults, and the fonts of the context's project languages (of language 0 without a project).
    explicit CQAChecker(const CRunContext& context);
    CQAChecker(const CRunContext& context, LCID sourceLanguage, LCID targetLanguage);

    // Every switch as a run starts: all checks on except "same text", the length limit 4096, tolerance 0.
    void SetDefaults();

    void CheckText(const CResourceKey& key, const std::string& suffix, const CTextPiece& source,
                   const CTextPiece* target) override;
    void CheckVariables(const CResourceKey& key, const std::string& suffix, const CTextPiece& source,
                        const CTextPiece& target) override;
    void CheckLength(const CResourceKey& key, const std::string& suffix, const CTextPiece& source,
                     const CTextPiece* target, int limit) override;
    const CFontSpec* GetSourceFont() const override { return &m_sourceFont; }
    const CFontSpec* GetTargetFont() const override { return &m_targetFont; }

    // The normal 8-point font of a language from a language list; "MS Sans Serif" for a language the
    // list does not hold.
    static CFontSpec LanguageFont(const CLanguageList& languages, LCID language);
    // After a run: one QA Errors row for each resource kind whose findings in the context's counters
    // passed the pane's limit, telling how many were not shown. Returns the number of rows added.
    int ReportHiddenFindings() const;

private:
    // A finding about `key` with the suffix appended, in the code page of `language`.
    void Finding(const std::string& text, const std::string& suffix, const CResourceKey& key,
                 LCID language) const;
    void CheckSpaces(const CResourceKey& key, const std::string& suffix, const CTextPiece& source,
                     const CTextPiece& target);
    void CheckEmptyAndSame(const CResourceKey& key, const std::string& suffix, const CTextPiece& source,
                           const CTextPiece& target);
    void CheckMarks(const CResourceKey& key, const std::string& suffix, const CTextPiece& source,
                    const CTextPiece& target);

    CFontSpec m_sourceFont;
    CFontSpec m_targetFont;

public:
    // The marks of one text, as views into it, and after each single ampersand the character that
    // follows it (empty at the end of the text).
    struct CMarkViews {
        std::vector<std::string_view> marks;
        std::vector<std::string_view> hotkeys;
    };
    // Marks with their counts, in the order of their first occurrence.
    using CMarkCounts = std::vector<std::pair<std::string_view, int>>;

private:
    // The marks of the pair of texts in hand; their room is kept for the next pair.
    CMarkViews m_sourceWalk, m_targetWalk;
    CMarkCounts m_sourceCounts, m_targetCounts;
};

// The length of a resource-script string as the resource compiler stores it: bytes, an escape counting
// once and a doubled quote once; a double-byte character of `language` counts its two bytes and its
// second byte never starts an escape.
int RcStringLength(std::string_view text, LCID language);
