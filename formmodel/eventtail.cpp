/*
 * Writes and reads the tag text and event records by position alone, so both functions must keep
 * the same order.
 */
#include "formmodel/eventtail.h"

void WriteTagAndMouseEvents(CArchive& archive, const std::string& tagText, const MouseEventRecords& records) {
    archive.WriteString(tagText);
    archive << BYTE(1);
    for (CEquationValue* record : records)
        record->Serialize(archive);
    archive << BYTE(0);
}

void ReadTagAndMouseEvents(CArchive& archive, std::string& tagText, const MouseEventRecords& records) {
    tagText = archive.ReadString();
    BYTE present;
    archive >> present;
    if (present)
        for (CEquationValue* record : records)
            record->Serialize(archive);
    // Read to move the archive past the tail; the value is not checked.
    BYTE end;
    archive >> end;
}
