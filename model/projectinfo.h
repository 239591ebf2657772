#pragma once
// What the model reads of the open project: its languages. The project registers itself while it is
// open (the application context holds it only as an opaque pointer).
#include "platform/core/win32types.h"

class CProjectInfo {
public:
    virtual ~CProjectInfo() = default;
    virtual LCID GetSourceLcid() const = 0;
    virtual LCID GetTargetLcid() const = 0;
};

// The open project, or null when none is open.
const CProjectInfo* GetOpenProjectInfo();
// Registers `project` (null: no project open); returns the previous registration.
const CProjectInfo* SetOpenProjectInfo(const CProjectInfo* project);
