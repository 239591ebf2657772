#pragma once
// The project's pseudo-translator in the context of the application context of a test.
#include "project/pseudotrans.h"
#include "tests/support/apprun.h"

class CTestPseudoTrans : private CAppRunHolder, public CPseudoTrans {
public:
    CTestPseudoTrans() : CPseudoTrans(appRun) {}
};
