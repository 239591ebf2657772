/*
 * Builds a command's run context from the application context, which must be installed.
 */
#include "shell/commandcontext.h"

CRunContext CommandContext() {
    return CRunContext(RunServicesOf(*AfxGetAppContext()));
}
