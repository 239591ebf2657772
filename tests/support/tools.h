#pragma once
// Finding the outside tools (windres, wrestool, wine64, ...) the tests compare against.
#include <string>

// The path of a program on PATH, or "" when it is not installed.
std::string FindTool(const std::string& name);
