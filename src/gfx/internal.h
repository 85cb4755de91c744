// What the gfx files share with each other and with nothing else.
#pragma once
#include <SDL.h>

namespace gfx {

// The last event taken from SDL's queue. Input and the frame wait share it, because the
// wait looks at whatever was taken last even when the queue is empty.
extern SDL_Event event;

}  // namespace gfx
