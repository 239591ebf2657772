#include "project/persistentstore.h"

#include "platform/registry/profile.h"

void CTallyRecord::Add(const CTallyRecord& other) {
    // Read every counter before writing, so that adding a record to itself doubles it.
    const CTallyRecord o = other;
    DialogsSimple += o.DialogsSimple;
    DialogsMedium += o.DialogsMedium;
    DialogsComplex += o.DialogsComplex;
    MenusSimple += o.MenusSimple;
    MenusMedium += o.MenusMedium;
    MenusComplex += o.MenusComplex;
    Strings1 += o.Strings1;
    Strings2 += o.Strings2;
}

bool CProfileWriter::WriteString(std::string_view section, std::string_view entry, std::string_view value) {
    return WriteProfileString(section, entry, value);
}

bool CProfileWriter::WriteInt(std::string_view section, std::string_view entry, int value) {
    return WriteProfileInt(section, entry, value);
}
