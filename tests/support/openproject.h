#pragma once
// A project a test holds open as the user interface holds its open project: while it lives, the
// application context installed when it is made names it as the open project and its storage object
// as the project storage, so that the contexts built from that application context reach both.
#include "project/project.h"
#include "tests/support/apprun.h"

class COpenTestProject : public CProject {
private:
    COpenProjectScope m_open{this};
    CProjectStorageScope m_storage{&GetDatabase()};
};
