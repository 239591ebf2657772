#pragma once
// Command ids of the main menu's project commands (Quality Assurance and Statistics are in mainframe.h).
#include "platform/core/win32types.h"

enum : UINT {
    ID_FILE_OPEN = 57601,
    ID_FILE_CLOSE = 57602,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_PRINT_SETUP = 57606,
    ID_ADD_TO_PROJECT = 33003,
    ID_REMOVE_FROM_PROJECT = 33004,
    ID_ALIGN_MULTIPLE = 33008,
    ID_ALIGN_SINGLE = 33009,
    ID_GLOSSARY_EXPORT = 33010,
    ID_IMPORT_COORDINATES = 33011,
    ID_LEVERAGE = 33013,
    ID_PSEUDO_TRANSLATE = 33014,
    ID_REGENERATE = 33016,
    ID_RESET_TRANSLATIONS = 33017,
    ID_UPDATE = 33019,
    ID_OPTIONS = 33028,
    ID_FILTER_SETTINGS = 33033,
    ID_PROJECT_INFO = 33036,
};
