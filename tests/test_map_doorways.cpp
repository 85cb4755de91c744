// Walking at the castle's doors on the real map: a player roughly lined up reaches the door.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gfx/frameclock.h"
#include "gfx/gfx.h"
#include "player/player.h"
#include "story/game.h"
#include "world/world.h"

namespace {

const double FRAME = 1000.0 / 30;  // ms: frames are padded to 33 ms
const int FRAMES = 120;            // four seconds of holding the key

// A door, the direction from it to the side the player comes from, and how far out that side
// is open (cells from the door's centre to where a player would start to walk at it).
struct Doorway { const char* name; int door; int nx, ny; double out; };
const Doorway doorways[] = {
    {"front door from the garden", 0, 0, 1, 2.5},
    {"front door from the hall", 0, 0, -1, 2.5},
    {"library door", 1, 0, 1, 2.0},
    {"bedroom door", 2, 0, 1, 2.0},
    {"treasury door", 3, -1, 0, 2.0},
    {"torture chamber door", 4, 1, 0, 2.0},
    {"armory door", 5, 0, 1, 2.0},
    {"garden door", 6, 0, 1, 2.0},
    {"gate", 7, -1, 0, 2.0},
    {"kingdom door", 8, -1, 0, 2.0},
    {"lake door", 9, -1, 0, 2.0},
    {"final door", 10, 0, -1, 2.0},
};

class Doorways : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    gfx::screen(320, 240, false, "t");
  }
  void pose(double x, double y, double heading) { standat(x, y, heading); }
  // Holds forward from `side` across the door's line, heading straight along it or (with
  // `aim`) at the door's middle. Empty when the player went into the open door, or came to
  // rest against the shut one in the cell before it; else where the walk ended.
  std::string walkat(const Doorway& d, double side, bool aim, bool open) {
    loadmap("level1");
    auto [dx, dy] = game.getDoor(d.door);
    worldMap[dx][dy] = open ? 0 : game.doorTile(d.door, false);
    // The start: `out` cells from the door's centre, `side` across its line.
    double cx = dx + 0.5, cy = dy + 0.5;
    double sx = cx + d.nx * d.out - d.ny * side, sy = cy + d.ny * d.out + d.nx * side;
    double tx = cx - (aim ? 0 : d.ny * side), ty = cy + (aim ? 0 : d.nx * side);
    pose(sx, sy, std::atan2(-(ty - sy), -(tx - sx)));
    foldTime = 1000;
    ftime = 1000 + FRAME;
    gfx::releaseKeys();
    gfx::setKeyHeld(gfx::KEY_UP, true);
    double lastx = -1, lasty = -1;
    for (int f = 0; f < FRAMES; f++) {
      gameinput();
      if (open && (int)posX == dx && (int)posY == dy) return "";
      // At rest in the cell before the door, against its face.
      if (!open && posX == lastx && posY == lasty && (int)posX == dx + d.nx && (int)posY == dy + d.ny &&
          std::fabs((posX - cx) * d.nx + (posY - cy) * d.ny) < 1.1)
        return "";
      lastx = posX;
      lasty = posY;
    }
    char buf[120];
    snprintf(buf, sizeof buf, "from (%.2f, %.2f) ended at (%.2f, %.2f) heading %.2f%s", sx, sy, posX, posY,
             realdir, open ? ", not through it" : ", not at rest before it");
    return buf;
  }
};

TEST_F(Doorways, WalkingAtADoorFromALittleOffItsLineEndsAtIt) {
  for (const Doorway& d : doorways)
    for (bool open : {false, true})
      for (double side : {-0.3, 0.0, 0.3})
        for (bool aim : {false, true}) {
          SCOPED_TRACE(std::string(d.name) + (open ? ", open" : ", shut") + " side " + std::to_string(side) +
                       (aim ? " aimed at the centre" : " straight"));
          EXPECT_EQ("", walkat(d, side, aim, open));
        }
}

}  // namespace
