/*
 * Gathers the application's service pointers into one bundle and builds a command's context from
 * such a bundle, with the context's own measurer, counters and application object standing in for
 * null ones.
 */
#include "model/runcontext.h"

CRunServices RunServicesOf(CAppContext& app) {
    CRunServices services;
    services.output = app.GetOutputSink();
    services.settings = app.GetSettings();
    services.progress = app.GetProgress();
    services.prompts = app.GetPrompts();
    services.project = app.openProject;
    services.storage = app.projectStorage;
    services.measurer = app.textMeasurer;
    services.qaCounters = app.qaFindings;
    services.sizeToContentTolerance = app.sizeToContentTolerance;
    services.app = &app;
    return services;
}

CRunContext::CRunContext(const CRunServices& services)
    : m_services(services), m_measurer(services.measurer ? services.measurer : &m_fixedMeasurer),
      m_qaCounters(services.qaCounters ? services.qaCounters : &m_ownCounters),
      m_app(services.app ? services.app : &m_ownApp) {}

// The result may point at this context's own fallback members, so this context must outlive any
// other built from it.
CRunServices CRunContext::Services() const {
    CRunServices services = m_services;
    services.measurer = m_measurer;
    services.qaCounters = m_qaCounters;
    services.app = m_app;
    return services;
}
