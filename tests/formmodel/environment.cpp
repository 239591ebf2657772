// The test program's start-up: the classes an archive may create by name join the registry here.
#include <gtest/gtest.h>

#include "formmodel/formclasses.h"
#include "formmodel/formsettings.h"
#include "tests/formmodel/testclasses.h"

// The third argument is the schema number: 1, 0 and 0xFFFF, the last being the value MFC gives a
// class that is dynamic but not serializable.
IMPLEMENT_SERIAL(CTestPoint, RUNTIME_CLASS(CObject), 1)
IMPLEMENT_SERIAL(CTestOther, RUNTIME_CLASS(CObject), 0)
IMPLEMENT_SERIAL(CTestDynamic, RUNTIME_CLASS(CObject), 0xFFFF)

void RegisterTestClasses() {
    for (const CRuntimeClass* c :
         {RUNTIME_CLASS(CTestPoint), RUNTIME_CLASS(CTestOther), RUNTIME_CLASS(CTestDynamic)})
        CRuntimeClass::Register(c);
}

namespace {
class FormModelEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        RegisterFormModelClasses();
        RegisterTestClasses();
    }
    void TearDown() override { GetFormSettings()->ReleaseObjects(); }
};
// Runs during static initialisation, so the environment is in place before any test starts.
// Googletest takes ownership of the object, so nothing here deletes it.
const auto* const registered = ::testing::AddGlobalTestEnvironment(new FormModelEnvironment);
} // namespace
