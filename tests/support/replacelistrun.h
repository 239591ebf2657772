#pragma once
// The replacement lists of a regeneration in the context of the application context of a test.
#include <string>

#include "parsing/translate/replacelist.h"
#include "tests/support/apprun.h"

class CTestReplaceListSet : private CAppRunHolder, public CReplaceListSet {
public:
    CTestReplaceListSet(IScriptCopier* copier, std::string baseFolder)
        : CReplaceListSet(appRun, copier, std::move(baseFolder)) {}
};
