#pragma once
// The entry points of the generated resource-script scanner (grammar/rcscanner.l), for the lexer only.
#include <cstddef>

class CRCLexer;

namespace rcscan {
// Returned by the scanner when too many unexpected characters ended the parse.
constexpr int kAbortToken = -100;

void* Create(CRCLexer* owner);
void Destroy(void* scanner);
// A scan buffer over `bytes`, which ends with two zero bytes that `size` counts.
void* NewBuffer(void* scanner, char* bytes, std::size_t size);
void DeleteBuffer(void* scanner, void* buffer);
void SwitchTo(void* scanner, void* buffer);
// Where the scanner keeps its start state (1 + 2 * its start condition, as BEGIN sets it), for the
// mode changes of the lexer, which are made without a call.
int* StartState(void* scanner);
// Makes the current buffer's scan go on at `at`, a place of it already scanned.
void Rewind(void* scanner, char* at);
// The next token number, 0 at the end of the current buffer.
int Scan(void* scanner);
// Scan, passing over the blanks before the token without the automaton where the mode allows.
int ScanAfterBlanks(void* scanner);
const char* Text(void* scanner);
std::size_t Length(void* scanner);
} // namespace rcscan
