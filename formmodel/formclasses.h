#pragma once
// The classes of the form model that an archive may create by name join the run-time class registry
// through this call from start-up and from the test programs (a static library's self-registering
// objects would be dropped by the linker).
void RegisterFormModelClasses();
