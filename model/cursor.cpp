/*
 * Duplicates a cursor, carrying over its validity and recorded problem too.
 */
#include "model/cursor.h"

std::unique_ptr<CGraphic> CCursor::Clone() const {
    auto copy = std::make_unique<CCursor>(m_data);
    copy->m_valid = m_valid;
    copy->m_problem = m_problem;
    return copy;
}
