#pragma once
// The keyboard indicators of an X display, apart from the Qt code: the X headers' macros clash with
// Qt's names.
typedef struct _XDisplay Display;

// The state of the keyboard indicator of that name ("Caps Lock", "Num Lock", "Scroll Lock"); off when
// the server has no such indicator.
bool IsX11IndicatorOn(Display* display, const char* name);
