#include "project/ui/openproject.h"

#include "platform/core/appcontext.h"
#include "project/project.h"

CProject* OpenProjectOf(const CAppContext& app) {
    // The context shows the commands only the project's languages; the holder of the project gave it.
    return const_cast<CProject*>(dynamic_cast<const CProject*>(app.openProject));
}
