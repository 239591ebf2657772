#pragma once
// Helpers of the module parse and write-back shared with the COM object.
#include <string>
#include <vector>

#include "plugin/records/records.h"

namespace kestrum {
// Display name of a numeric resource type, nullptr when the table has none.
const char* FindResourceTypeName(unsigned type);
// A new record of the class for a numeric type (0: named type). The reduced parse keeps raw records
// for everything but images and groups.
CResourceWin32* CreateRecordForType(unsigned type, bool fullParse);
// A full parse of every listed module into new containers of `results` (emptied first); flags:
// PARSE_ANY_LANGUAGE, PARSE_IGNORE_SUBLANGUAGE.
void ParseFiles(CParseResults& results, const std::vector<std::string>& files, DWORD language,
                DWORD language2, DWORD flags);
// The reduced parse: icon and cursor images and groups only.
void ParseIconsAndCursors(CParseResults& results, const std::vector<std::string>& files);
// Writes every container's tree into its module; FALSE when an encoder aborted or a module could not
// be updated (`error` receives the last failure's text).
BOOL WriteRecordTrees(T_LST_RES_CONTAINER* list, std::string* error);
BOOL DeleteRecordResources(T_LST_RES_CONTAINER* list, std::string* error);
// A new empty record or list by class name (see IParse::CreateByName); never nullptr unless memory fails.
void* CreateObjectByName(const std::string& name);
} // namespace kestrum
