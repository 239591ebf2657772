#pragma once
// What the form model asks of the form view that holds its objects, and of the view's variable server.
// The form views implement the view side; nothing in this system provides a variable server.
#include <string>

#include "platform/core/win32types.h"

class CHyperBaseOb;

// One variable of a form's variable server.
class IFormVariable {
public:
    virtual ~IFormVariable() = default;
    // One type bit: 1 bool, 2 double, 4 dword, 8 long, 16 string.
    virtual DWORD GetTypeCode() const = 0;
    // The value read out as an integer by the variable's own type (asked for types 1, 4 and 8 only).
    virtual LONG GetInteger() const = 0;
    virtual double GetDouble() const = 0;
    virtual std::string GetText(const char* format) const = 0;
};

// The run-time side of a form: its variables and commands.
class IVariableServer {
public:
    virtual ~IVariableServer() = default;
    // The variable with that identifier (form-local identifiers counted from `localBase`), or null.
    virtual IFormVariable* FindVariable(LONG identifier, LONG localBase) = 0;
    virtual std::string GetVariableName(LONG identifier) = 0;
    // The name of a command from the server's command-name map; FALSE when the map does not hold it.
    virtual BOOL FindCommandName(UINT command, std::string& name) = 0;
    virtual void RunCommand(UINT command, CHyperBaseOb* owner) = 0;
};

// The form view as the objects of a form see it.
class IFormView {
public:
    virtual ~IFormView() = default;
    // The variable server attached to the view, or null (always null in this system).
    virtual IVariableServer* GetVariableServer() const = 0;
    virtual CHyperBaseOb* GetViewDocumentObject() const = 0;
    // The frame object of the view's frame, or null when the view has no frame.
    virtual CHyperBaseOb* GetViewFrameObject() const = 0;
    // The base number of the form's local variables (held by the form's frame object).
    virtual LONG GetLocalVariableBase() const = 0;
};
