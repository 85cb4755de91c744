// What every chapter file includes: the script's words and the calls its states make.
#pragma once
#include <cstddef>
#include "audio/audio.h"
#include "player/player.h"
#include "render/render.h"
#include "story/savepoint.h"
#include "story/script.h"
#include "world/sprites.h"
#include "world/world.h"

// A chapter's table from its rows, counted by the compiler:
//   const Chapter firstdaystates = chaptertable(rows);
template <std::size_t N> constexpr Chapter chaptertable(const StateRow (&rows)[N]) {
  return {rows, (int)N};
}
