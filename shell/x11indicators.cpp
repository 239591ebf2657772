/*
 * Asks XKB for a named indicator's state.
 */
#include "shell/x11indicators.h"

#ifdef TRAMVIK_HAVE_X11
#include <X11/XKBlib.h>

bool IsX11IndicatorOn(Display* display, const char* name) {
    Bool on = False;
    // True looks up without creating, so an unknown name gives None.
    const Atom atom = XInternAtom(display, name, True);
    if (atom == None || !XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr)) return false;
    return on == True;
}
#endif
