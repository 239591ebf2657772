#pragma once
// Which languages of a module an import reads (the project's parse setting, as the Select LCID to Parse
// dialog stores it).
enum class BinaryParseMode : int {
    AnyLanguage = 0,     // every language
    PrimaryLanguage = 1, // the primary language matches, whatever the sub-language
    ExactLanguage = 2,   // primary and sub-language match
};
