#pragma once
// What the model reads of the open project. The application context holds the project only as an
// opaque pointer; the project layer installs a resolver that turns that pointer into this view.
#include "platform/core/win32types.h"

class CProject;

class CProjectInfo {
public:
    virtual ~CProjectInfo() = default;
    virtual LCID GetSourceLcid() const = 0;
    virtual LCID GetTargetLcid() const = 0;
};

using ProjectInfoResolver = const CProjectInfo* (*)(const CProject* project);

// Installs the resolver (null removes it); returns the previous one.
ProjectInfoResolver SetProjectInfoResolver(ProjectInfoResolver resolver);
// The open project of the current application context, or null when none is open (or no resolver is
// installed).
const CProjectInfo* GetOpenProjectInfo();
