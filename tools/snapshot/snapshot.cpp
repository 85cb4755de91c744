// Renders one frame of the castle from a given pose into a PNG, with no window.
// Usage: snapshot out.png x y angle [room ...]   (run from the repository root)
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "player/player.h"
#include "render/render.h"
#include "world/sprites.h"
#include "world/textures.h"
#include "world/world.h"

namespace {

const int PHYSW = 640, PHYSH = 480;

bool number(const char* s, double& out) {
  char* end;
  out = std::strtod(s, &end);
  return end != s && *end == '\0' && std::isfinite(out);
}

// Heading a faces (-cos a, -sin a); set directly so no sound is needed.
void standat(double x, double y, double a) {
  posX = x;
  posY = y;
  realdir = radfix(a);
  dirX = -std::cos(a);
  dirY = -std::sin(a);
  planeX = -0.66 * std::sin(a);
  planeY = 0.66 * std::cos(a);
}

bool savescreen(const std::string& path) {
  std::vector<unsigned char> rgba(PHYSW * PHYSH * 4);
  for (int y = 0; y < PHYSH; y++)
    for (int x = 0; x < PHYSW; x++) {
      uint32_t p = gfx::pixelAt(x, y);
      unsigned char* o = &rgba[(y * PHYSW + x) * 4];
      o[0] = p >> 16 & 0xFF;
      o[1] = p >> 8 & 0xFF;
      o[2] = p & 0xFF;
      o[3] = 255;
    }
  return gfx::savePNG(path, rgba, PHYSW, PHYSH);
}

}  // namespace

int main(int argc, char** argv) {
  double x, y, a;
  if (argc < 5 || !number(argv[2], x) || !number(argv[3], y) || !number(argv[4], a)) {
    std::printf("usage: snapshot out.png x y angle [room ...]\n");
    return 2;
  }
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  gfx::screen(SCREENW, SCREENH, false, "Orlena snapshot");
  // Prints the texture numbers as the game does; the last one names a failure.
  if (loadtextures()) {
    std::fprintf(stderr, "snapshot: the textures under data/graphics/ did not load\n");
    return 1;
  }
  loadmap("level1");
  numsprites = 0;
  for (int i = 5; i < argc; i++) addroom(argv[i]);
  standat(x, y, a);
  backdrop = 1;
  rendermode = 0;
  // The first frame lays the backdrop into the buffer; the second shows it where the world is open.
  gamerender();
  gamerender();
  if (savescreen(argv[1])) {
    std::fprintf(stderr, "snapshot: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
