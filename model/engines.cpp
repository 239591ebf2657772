/*
 * Passes a quality finding on to ReportQaError with the checker's own context.
 */
#include "model/engines.h"

#include "model/logging.h"
#include "model/runcontext.h"

void CQA::ReportFinding(const std::string& text, const CResourceKey& key, LCID language) const {
    ReportQaError(m_context, text, &key, language);
}
