// Tables that pair the values of one enum with another's, one row per value of the first in
// its order, so a lookup is rows[value]. Checked when compiled: reordering either enum, or a
// row left out, stops the build instead of pairing the wrong values.
#pragma once
#include <cstddef>

template <class Row, size_t N>
constexpr bool rowsinorder(const Row (&rows)[N]) {
  for (size_t i = 0; i < N; i++)
    if (static_cast<size_t>(rows[i].from) != i) return false;
  return true;
}
