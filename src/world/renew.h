// A global built again as a fresh program builds it: destroyed, zeroed as the program's
// zero-filled memory was, and constructed. Assigning a fresh value would keep a string's or
// a vector's memory; this leaves it byte for byte as it was before the first game.
#pragma once
#include <cstring>
#include <new>

template <class T>
void renew(T& global) {
  global.~T();
  std::memset(static_cast<void*>(&global), 0, sizeof global);
  new (&global) T();
}
