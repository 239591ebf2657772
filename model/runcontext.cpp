#include "model/runcontext.h"

CRunContext::CRunContext(const CRunServices& services)
    : m_services(services), m_measurer(services.measurer ? services.measurer : &m_fixedMeasurer),
      m_qaCounters(services.qaCounters ? services.qaCounters : &m_ownCounters) {}
