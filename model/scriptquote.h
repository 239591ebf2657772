#pragma once
// Typed texts as quoted resource-script strings. A translator types the body of a string as the editors
// show it (the text between the quotes, escapes as written); before it is stored it must stay one valid
// string of the script: a double quote that is not already doubled (or escaped by a backslash) is
// doubled, and a lone backslash at the end is doubled so that it does not escape the closing quote. The
// text is walked by characters of its language, so the second byte of a double-byte character is never
// taken for a quote or a backslash.
#include <string>

#include "platform/core/win32types.h"

// The body made safe (see above); a body that is valid already comes back unchanged.
std::string MakeScriptStringBody(const std::string& text, LCID lcid);
// The safe body enclosed in double quotes.
std::string QuoteScriptString(const std::string& text, LCID lcid);
