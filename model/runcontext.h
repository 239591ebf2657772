#pragma once
// The context of one command: everything a pass over scripts, modules or a project reaches beyond its
// own arguments. The place where a command starts (the shell, a tool, a test) builds one and hands it
// down by reference, so that a pass on a worker thread sees exactly what its command was given and
// nothing another part of the program installed meanwhile.
#include "model/engines.h"
#include "model/languagelist.h"
#include "model/projectinfo.h"
#include "model/qacounters.h"
#include "model/textmeasure.h"
#include "platform/core/appcontext.h"

// What a command is given; every member may stay empty. The services are not owned by the context.
struct CRunServices {
    COutputSink* output = nullptr;
    CSettingsReader* settings = nullptr;
    CProgressSink* progress = nullptr;
    CPrompts* prompts = nullptr;
    const CProjectInfo* project = nullptr; // the project's languages
    IProjectStorage* storage = nullptr;
    CTextMeasurer* measurer = nullptr; // null: fixed metrics
    CQaCounters* qaCounters = nullptr; // null: counters of the command's own
    int sizeToContentTolerance = 0;    // pixels
    // The application's hooks: the per-file progress dialog, worker passes, the parse run's state and
    // the current progress dialog (which a per-file dialog replaces while it is open). Null: the plain
    // defaults, with no user interface.
    CAppContext* app = nullptr;
};

// The services of a command the application starts: its panes, settings, progress and prompts, the
// open project's languages and storage, its measurer, QA counters and Size to Content tolerance, and
// the application's own hooks.
CRunServices RunServicesOf(CAppContext& app);

class CRunContext {
public:
    explicit CRunContext(const CRunServices& services = {});
    CRunContext(const CRunContext&) = delete;
    CRunContext& operator=(const CRunContext&) = delete;

    COutputSink* Output() const { return m_services.output; }
    CSettingsReader* Settings() const { return m_services.settings; }
    CProgressSink* Progress() const { return m_services.progress; }
    CPrompts* Prompts() const { return m_services.prompts; }
    const CProjectInfo* Project() const { return m_services.project; }
    // The project's languages; 0 without a project.
    LCID SourceLcid() const { return Project() ? Project()->GetSourceLcid() : 0; }
    LCID TargetLcid() const { return Project() ? Project()->GetTargetLcid() : 0; }
    IProjectStorage* Storage() const { return m_services.storage; }
    CTextMeasurer& Measurer() const { return *m_measurer; }
    CQaCounters& QaCounters() const { return *m_qaCounters; }
    int SizeToContentTolerance() const { return m_services.sizeToContentTolerance; }
    CAppContext& App() const { return *m_app; }
    // The application's file table.
    CFileTable& Files() const { return m_app->files; }
    // The user's language list that the application names (an empty one when it names none).
    const CLanguageList& Languages() const { return LanguagesOf(*m_app); }
    // The services through which another context reaches what this one does: the same measurer, counters
    // and application objects, this one's own among them.
    CRunServices Services() const;

private:
    CRunServices m_services;
    mutable CFixedTextMeasurer m_fixedMeasurer;
    mutable CQaCounters m_ownCounters;
    mutable CAppContext m_ownApp;
    CTextMeasurer* m_measurer;
    CQaCounters* m_qaCounters;
    CAppContext* m_app;
};
