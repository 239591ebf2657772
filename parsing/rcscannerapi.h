#pragma once
// The entry points of the generated resource-script scanner (grammar/rcscanner.l), for the lexer only.
#include <cstddef>

class CRCLexer;

// The generated scanner itself (Scan without the extra call): the next token number, 0 at the end
// of the current buffer.
int rcscan_lex(void* scanner);

namespace rcscan {
// Returned by the scanner when too many unexpected characters ended the parse.
constexpr int kAbortToken = -100;

void* Create(CRCLexer* owner);
void Destroy(void* scanner);
// A scan buffer over `bytes`, which ends with two zero bytes that `size` counts.
void* NewBuffer(void* scanner, char* bytes, std::size_t size);
void DeleteBuffer(void* scanner, void* buffer);
void SwitchTo(void* scanner, void* buffer);
void SetMode(void* scanner, int mode);
// The next token number, 0 at the end of the current buffer.
int Scan(void* scanner);
const char* Text(void* scanner);
std::size_t Length(void* scanner);
} // namespace rcscan
