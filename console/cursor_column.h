#pragma once

#include <cstdint>
#include <string_view>

namespace vellum {

// Where the cursor ends up after `bytes` were written from `column`, as far as
// a simple reading of them tells: text advances by its terminal width,
// carriage return, backspace and tab move as usual, and cursor positioning
// sequences set the column. Everything else leaves the column alone.
int32_t advanceColumn(int32_t column, std::string_view bytes);

// The same answer as advanceColumn, found by reading only what follows the
// last place in `bytes` that sets the column outright (an absolute cursor
// position or a carriage return), so a whole frame costs one row's work.
int32_t columnAfter(int32_t column, std::string_view bytes);

}  // namespace vellum
