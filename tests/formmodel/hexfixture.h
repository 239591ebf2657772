#pragma once
// Annotated hex fixtures: pairs of hex digits are bytes, "quoted text" stands for its bytes, and '#'
// starts a comment that runs to the end of the line.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/win32types.h"

std::vector<BYTE> ParseAnnotatedHex(std::string_view text);
// A fixture of tests/fixtures/forms by file name.
std::vector<BYTE> LoadFormFixture(const std::string& name);
std::string HexOf(const std::vector<BYTE>& bytes);
// The parts one after the other.
std::vector<BYTE> JoinBytes(std::initializer_list<std::vector<BYTE>> parts);
