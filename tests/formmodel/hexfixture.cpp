/*
 * Turns readable fixture text into the bytes an archive would hold, and bytes back into text for
 * comparison. The same parser serves text written inside a test and text loaded from a file, and
 * it throws on malformed input, so a broken fixture cannot pass for a short record. HexOf output
 * is plain hex pairs, so a failed comparison shows the differing bytes.
 */
#include "tests/formmodel/hexfixture.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/support/fakes.h"

std::vector<BYTE> ParseAnnotatedHex(std::string_view text) {
    std::vector<BYTE> bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '#') {
            // Stops on the newline, or at the end of the text for a comment on the last line.
            while (i < text.size() && text[i] != '\n')
                ++i;
        } else if (c == '"') {
            const std::size_t end = text.find('"', i + 1);
            if (end == std::string_view::npos) throw std::runtime_error("unterminated quote in fixture");
            // Quoted text is copied as it stands, with no escapes, so a # or a hex digit inside it
            // is data.
            bytes.insert(bytes.end(), text.begin() + i + 1, text.begin() + end);
            i = end;
        } else if (std::isxdigit(static_cast<unsigned char>(c))) {
            // The two digits must be adjacent: "0B" is one byte, "0 B" throws.
            if (i + 1 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])))
                throw std::runtime_error("odd hex digit in fixture");
            bytes.push_back(BYTE(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
            ++i;
        } else if (!std::isspace(static_cast<unsigned char>(c))) {
            throw std::runtime_error(std::string("unexpected character in fixture: ") + c);
        }
    }
    return bytes;
}

std::vector<BYTE> LoadFormFixture(const std::string& name) {
    const std::string path = FixturePath("forms/" + name);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open fixture " + path);
    std::stringstream text;
    text << in.rdbuf();
    return ParseAnnotatedHex(text.str());
}

std::string HexOf(const std::vector<BYTE>& bytes) {
    std::string text;
    // Two digits, a space and the terminator.
    char pair[4];
    for (BYTE b : bytes) {
        std::snprintf(pair, sizeof pair, "%02X ", unsigned(b));
        text += pair;
    }
    return text;
}

std::vector<BYTE> JoinBytes(std::initializer_list<std::vector<BYTE>> parts) {
    std::vector<BYTE> all;
    for (const std::vector<BYTE>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}
