#pragma once
// What the model reads of a project: its languages. A command's context carries the project it works
// on; the application context holds the open one as an opaque pointer.
#include "platform/core/win32types.h"

class CProjectInfo {
public:
    virtual ~CProjectInfo() = default;
    virtual LCID GetSourceLcid() const = 0;
    virtual LCID GetTargetLcid() const = 0;
};
