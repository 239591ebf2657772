#pragma once
// Small serialisable classes for the archive tests, registered by the test program's environment.
#include "platform/core/archive.h"

class CTestPoint : public CObject {
    DECLARE_SERIAL(CTestPoint)
public:
    LONG x = 0;
    LONG y = 0;
    void Serialize(CArchive& archive) override {
        if (archive.IsStoring())
            archive << x << y;
        else
            archive >> x >> y;
    }
};

class CTestOther : public CObject {
    DECLARE_SERIAL(CTestOther)
public:
    // Holds another object (null, a new one or a reference to one read before).
    CObject* inner = nullptr;
    bool ownsInner = false;
    ~CTestOther() override {
        if (ownsInner) delete inner;
    }
    void Serialize(CArchive& archive) override {
        if (archive.IsStoring()) {
            archive.WriteObject(inner);
            return;
        }
        inner = archive.ReadObject(nullptr);
        ownsInner = inner && !archive.LastReadWasReference();
    }
};

// A class whose schema is 0xFFFF (created only dynamically).
class CTestDynamic : public CObject {
    DECLARE_SERIAL(CTestDynamic)
};

void RegisterTestClasses();
