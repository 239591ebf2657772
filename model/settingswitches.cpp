#include "model/settingswitches.h"

#include "platform/core/appcontext.h"

bool IsSwitchOn(SettingSwitchId id) {
    CSettingsReader* settings = AfxGetAppContext()->GetSettings();
    return settings && settings->GetSwitch(id.group, id.index);
}

bool ReportNotMatching() {
    return IsSwitchOn(switches::Translating::ReportNotMatching);
}

bool OverwriteTranslations() {
    return IsSwitchOn(switches::Translating::OverwriteTranslations);
}
