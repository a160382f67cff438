#pragma once

#include <cstdint>

namespace vellum {

// How many columns a terminal gives one character: the C library's wcwidth
// under a UTF-8 locale, without touching the process's locale. -1 for a
// character the terminal does not print (control characters); 0 for combining
// marks. Without any UTF-8 locale on the system, a rough table: East Asian
// wide and emoji ranges 2, everything else printable 1.
int32_t terminalColumns(char32_t codePoint);

}  // namespace vellum
