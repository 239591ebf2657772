/*
 * Copies an icon by parsing its bytes again and carrying over the validation result.
 */
#include "model/icon.h"

std::unique_ptr<CGraphic> CIcon::Clone() const {
    auto copy = std::make_unique<CIcon>(m_data);
    copy->m_valid = m_valid;
    copy->m_problem = m_problem;
    return copy;
}
