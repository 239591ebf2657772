/*
 * Builds a message by loading a string table entry and filling its "%s" places from left to right.
 */
#include "platform/peresource/pemessages.h"

#include "platform/core/resstrings.h"

namespace peres {

std::string FormatPeMessage(unsigned id, std::initializer_list<std::string> args) {
    const std::string format = LoadResString(id);
    std::string out;
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
            // A place with no argument left becomes empty; surplus arguments are ignored.
            if (next != args.end()) out += *next++;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

} // namespace peres
