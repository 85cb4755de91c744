// A small closed world for pixel tests of the renderer, set up directly in the grids.
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include "gfx/gfx.h"
#include "player/player.h"
#include "render/render.h"
#include "shell/shell.h"
#include "story/game.h"
#include "world/sprites.h"
#include "world/textures.h"
#include "world/world.h"

// Marks pixels that nothing stored this frame.
const uint32_t UNTOUCHED = 0x336699;
// A backdrop value outside 0..2: the buffer keeps the frame, so tests can read it back.
const int KEEPFRAME = 9;

// Texel (tx, ty) of the pattern texture: its coordinates in red and green. Channels are
// multiples of 8, so the wall's halve-then-double at full light gives the texel back.
inline uint32_t patterntexel(int tx, int ty) { return (tx * 8u) << 16 | (ty * 8u) << 8 | 0x40u; }

class RenderWorld : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { gfx::screen(320, 240, false, "test"); }

  void SetUp() override {
    std::memset(worldMap, 0, sizeof worldMap);
    std::memset(floorMap, 0, sizeof floorMap);
    std::memset(ceillingMap, 0, sizeof ceillingMap);
    for (auto& t : texture) t.clear();
    for (auto& b : wall) b.set(0, 0);
    numsprites = 0;
    face(10.5, 10.5, -1, 0);
    lighting = 1.0f;
    shadows = 0;
    rendermode = 0;
    backdrop = KEEPFRAME;
    fadein = false;
    fadeblackness = 0;
    csbanners = 0;
    game.textboxon = false;
    game.prompttime = 0;
    game.gamemode = 0;
    ftime = foldTime = 0;
    clearbuffer();
  }

  static void clearbuffer() { for (auto& p : buffer) p = UNTOUCHED; }
  // Eye at (x, y) looking along (dx, dy) (unit length); the plane turns with the direction
  // as in the start pose, dir (-1, 0) with plane (0, 0.66).
  static void face(double x, double y, double dx, double dy) {
    posX = x; posY = y; dirX = dx; dirY = dy; planeX = dy * 0.66; planeY = -dx * 0.66;
  }
  static void solid(int t, uint32_t colour) { texture[t].assign(1024, colour); }
  static void pattern(int t) {
    texture[t].resize(1024);
    for (int ty = 0; ty < 32; ty++)
      for (int tx = 0; tx < 32; tx++) texture[t][ty * 32 + tx] = patterntexel(tx, ty);
  }
  // Wall value v shows texture xt on faces met across x grid lines, yt on the others.
  static void block(int v, int xt, int yt) { wall[v - 1].set(xt, yt); }
  // A room with walls of value v on the border of [x0, x1] by [y0, y1].
  static void room(int x0, int y0, int x1, int y1, int v) {
    for (int x = x0; x <= x1; x++) worldMap[x][y0] = worldMap[x][y1] = v;
    for (int y = y0; y <= y1; y++) worldMap[x0][y] = worldMap[x1][y] = v;
  }
  // The usual test room: walls of value v around (5, 5)-(30, 30), one colour on every face.
  static void plainroom(int v, uint32_t colour) {
    solid(v, colour);
    block(v, v, v);
    room(5, 5, 30, 30, v);
  }
  static void floors(int v) { for (auto& col : floorMap) for (int& c : col) c = v; }
  static void ceilings(int v) { for (auto& col : ceillingMap) for (int& c : col) c = v; }
  static void addsprite(double x, double y, int t) { sprite[numsprites++] = {x, y, t}; }
  static uint32_t at(int x, int y) { return buffer[x * SCREENH + y]; }
  // Logical pixel as shown on screen (the top-left of its 2 by 2 block).
  static uint32_t shown(int x, int y) { return gfx::pixelAt(2 * x, 2 * y); }
};
