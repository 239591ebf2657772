#pragma once
// The update records of a test built on a context of its application context (its output, settings,
// open project and storage), and the scopes that make a project, a storage object and a language list
// the application context's.
#include <utility>

#include "model/engines.h"
#include "model/languagelist.h"
#include "model/projectinfo.h"
#include "model/runcontext.h"
#include "model/update.h"
#include "platform/core/appcontext.h"
#include "tests/support/fakes.h"

// Holds a context of the application context in force when it is made; a base of the records below,
// made before them.
struct CAppRunHolder {
    CAppRun appRun;
};

// An update record in the context of the application context in force when it is made.
class CTestUpdateList : private CAppRunHolder, public CUpdateList {
public:
    CTestUpdateList() : CUpdateList(appRun) {}
};

class CTestUpdate : private CAppRunHolder, public CUpdate {
public:
    explicit CTestUpdate(ILeverageMemory* memory) : CUpdate(appRun, memory) {}
};

// Sets a field of the application context in force to a value for the object's lifetime.
template <class T> class CAppFieldScope {
public:
    CAppFieldScope(T CAppContext::*field, T value)
        : m_app(*AfxGetAppContext()), m_field(field), m_previous(std::exchange(m_app.*field, value)) {}
    ~CAppFieldScope() { m_app.*m_field = m_previous; }
    CAppFieldScope(const CAppFieldScope&) = delete;
    CAppFieldScope& operator=(const CAppFieldScope&) = delete;

private:
    CAppContext& m_app;
    T CAppContext::*m_field;
    T m_previous;
};

// Makes a project the application context's open project for the object's lifetime.
class COpenProjectScope : public CAppFieldScope<const CProjectInfo*> {
public:
    explicit COpenProjectScope(const CProjectInfo* project)
        : CAppFieldScope(&CAppContext::openProject, project) {}
};

// Makes a storage object the application context's project storage for the object's lifetime.
class CProjectStorageScope : public CAppFieldScope<IProjectStorage*> {
public:
    explicit CProjectStorageScope(IProjectStorage* storage)
        : CAppFieldScope(&CAppContext::projectStorage, storage) {}
};

// A language list, the built-in languages unless the test changes it, named as the language list of the
// application context in force when it is made, for the object's lifetime. (A CTestApp has a list of its
// own, empty until the test fills it.)
class CTestLanguageList : public CLanguageList {
public:
    CTestLanguageList() { LoadDefaults(); }

private:
    CAppFieldScope<CLanguageList*> m_named{&CAppContext::languages, this};
};
