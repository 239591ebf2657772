/*
 * Looks up a switch by group and digit position in a settings store; without a store it reads as
 * off, and the context-based functions end in that same test.
 */
#include "model/settingswitches.h"

#include "model/runcontext.h"

bool IsSwitchOn(const CSettingsReader* settings, SettingSwitchId id) {
    return settings && settings->GetSwitch(id.group, id.index);
}

bool IsSwitchOn(const CRunContext& run, SettingSwitchId id) {
    return IsSwitchOn(run.Settings(), id);
}

bool ReportNotMatching(const CRunContext& run) {
    return IsSwitchOn(run, switches::Translating::ReportNotMatching);
}

bool OverwriteTranslations(const CRunContext& run) {
    return IsSwitchOn(run, switches::Translating::OverwriteTranslations);
}
