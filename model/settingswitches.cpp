#include "model/settingswitches.h"

#include "model/runcontext.h"
#include "platform/core/appcontext.h"

namespace {

bool IsSwitchOnIn(const CSettingsReader* settings, SettingSwitchId id) {
    return settings && settings->GetSwitch(id.group, id.index);
}

} // namespace

bool IsSwitchOn(SettingSwitchId id) {
    return IsSwitchOnIn(AfxGetAppContext()->GetSettings(), id);
}

bool IsSwitchOn(const CRunContext& run, SettingSwitchId id) {
    return IsSwitchOnIn(run.Settings(), id);
}

bool ReportNotMatching(const CRunContext& run) {
    return IsSwitchOn(run, switches::Translating::ReportNotMatching);
}

bool OverwriteTranslations(const CRunContext& run) {
    return IsSwitchOn(run, switches::Translating::OverwriteTranslations);
}
