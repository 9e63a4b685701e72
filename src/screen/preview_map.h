#pragma once
// Which area painted a cell of the miniature: the same walk over the
// preview elements that painting makes, with the text position moving as
// the text screen moves it.

#include <optional>

// The area whose piece covers (row, column), or none outside the miniature.
// Never area 9, which has no piece.
std::optional<int> areaAt(int row, int column);
