// The map of the cells the view has drawn in this game, shown over the frame.
#include <cmath>
#include <cstring>
#include <string>
#include <string>
#include <vector>
#include "lang/lang.h"
#include "player/player.h"
#include "render/passes.h"
#include "world/areas.h"
#include "world/world.h"

uint32_t seenbits[SEENWORDS];
bool recordseen = true;

void clearseen() { std::memset(seenbits, 0, sizeof seenbits); }

std::string seenbytes() {
  std::string bytes(SEENBYTES, '\0');
  for (int i = 0; i < MAPSIZE * MAPSIZE; i++)
    if ((seenbits[i >> 5] >> (i & 31)) & 1) bytes[i >> 3] = char(bytes[i >> 3] | (1 << (i & 7)));
  return bytes;
}

void setseen(const std::string& bytes) {
  clearseen();
  if (bytes.size() != size_t(SEENBYTES)) return;
  for (int i = 0; i < MAPSIZE * MAPSIZE; i++)
    if ((static_cast<unsigned char>(bytes[i >> 3]) >> (i & 7)) & 1) markseenat(i);
}

bool cellseen(int x, int y) {
  if (x < 0 || y < 0 || x >= MAPSIZE || y >= MAPSIZE) return false;
  const int i = x * MAPSIZE + y;
  return (seenbits[i >> 5] >> (i & 31)) & 1;
}

namespace {

// The panel, in logical pixels. A cell takes 2 to 6 pixels: the most that fit the seen
// area, and 2 (scrolled with the player) for an area too large for that.
const int PANELX0 = 10, PANELY0 = 10, PANELX1 = 309, PANELY1 = 229;
const int PANELW = PANELX1 - PANELX0 + 1, PANELH = PANELY1 - PANELY0 + 1;

const gfx::ColorRGB PANEL(12, 12, 14), EDGE(90, 90, 100), DOOR(235, 190, 60), ARROW(255, 255, 255);
const gfx::ColorRGB OPEN(40, 40, 44);  // a seen cell with neither wall nor floor

// The average colour of a texture; black for a slot with no image.
gfx::ColorRGB average(int t) {
  const uint32_t* p = texels(t);
  uint32_t r = 0, g = 0, b = 0;
  for (int i = 0; i < 1024; i++) {
    r += (p[i] >> 16) & 0xFF; g += (p[i] >> 8) & 0xFF; b += p[i] & 0xFF;
  }
  return gfx::ColorRGB(uint8_t(r / 1024), uint8_t(g / 1024), uint8_t(b / 1024));
}

gfx::ColorRGB scaled(gfx::ColorRGB c, int percent) {
  return gfx::ColorRGB(uint8_t(c.r * percent / 100), uint8_t(c.g * percent / 100),
                       uint8_t(c.b * percent / 100));
}

bool isdoor(int value) {
  return value >= 1 && value <= blockcount && std::strstr(blocks[value - 1].name, "door");
}

// Colours worked out once per drawing, for the values the visible cells hold.
struct Palette {
  bool wallknown[200] = {}, floorknown[200] = {};
  gfx::ColorRGB wallcol[200], floorcol[200];
  gfx::ColorRGB wallof(int v) {
    if (v < 1 || v > 200) return EDGE;
    if (!wallknown[v - 1]) {
      wallknown[v - 1] = true;
      wallcol[v - 1] = isdoor(v) ? DOOR : average(wall[v - 1].s(0));
    }
    return wallcol[v - 1];
  }
  gfx::ColorRGB floorof(int v) {
    if (v < 1 || v > 200) return OPEN;
    if (!floorknown[v - 1]) {
      floorknown[v - 1] = true;
      floorcol[v - 1] = scaled(average(v - 1), 45);  // floors stay darker than walls
    }
    return floorcol[v - 1];
  }
};

// The first cell of a span of `view` cells along one axis: the seen extent centred when it
// fits, else the player centred with the span kept on the extent; the player always inside.
int spanstart(int lo, int hi, int player, int view) {
  int start;
  if (hi - lo + 1 <= view) start = lo - (view - (hi - lo + 1)) / 2;
  else {
    start = player - view / 2;
    if (start < lo) start = lo;
    if (start > hi - view + 1) start = hi - view + 1;
  }
  if (start > player - 2) start = player - 2;
  if (start < player - view + 3) start = player - view + 3;
  return start;
}

}  // namespace

MapView automapview() {
  const int px = int(std::floor(posX)), py = int(std::floor(posY));
  int x0 = px, x1 = px, y0 = py, y1 = py;
  for (int x = 0; x < MAPSIZE; x++)
    for (int y = 0; y < MAPSIZE; y++)
      if (cellseen(x, y)) {
        if (x < x0) x0 = x;
        if (x > x1) x1 = x;
        if (y < y0) y0 = y;
        if (y > y1) y1 = y;
      }
  MapView v;
  v.cell = 2;
  for (int c = 6; c > 2; c--)
    if ((x1 - x0 + 1) * c <= PANELW && (y1 - y0 + 1) * c <= PANELH) {
      v.cell = c;
      break;
    }
  v.cellsx = PANELW / v.cell;
  v.cellsy = PANELH / v.cell;
  v.firstx = spanstart(x0, x1, px, v.cellsx);
  v.firsty = spanstart(y0, y1, py, v.cellsy);
  v.left = PANELX0;
  v.top = PANELY0;
  return v;
}

// North (-y) up and world x growing to the left, as the castle's plan is drawn: seen from
// above, the view's camera plane is the facing turned toward +y, so the player's left stays
// on the arrow's left.
double MapView::screenx(double wx) const { return left + (firstx + cellsx - wx) * cell; }
double MapView::screeny(double wy) const { return top + (wy - firsty) * cell; }

bool mapmarks = true;

namespace {

const gfx::ColorRGB GLINT(255, 236, 140), GLINTCORE(255, 255, 255), NAME(220, 214, 190),
    OUTLINE(0, 0, 0), COMPASS(200, 200, 210);

bool onpanel(int x, int y) { return x >= PANELX0 && x <= PANELX1 && y >= PANELY0 && y <= PANELY1; }

void dot(int x, int y, const gfx::ColorRGB& c) {
  if (onpanel(x, y)) gfx::drawRect(x, y, x, y, c);
}

// The 8 by 8 font's letters at logical pixel (x, y), with a dark edge so they read over any room.
void lettering(const std::string& text, int x, int y, const gfx::ColorRGB& colour) {
  for (int pass = 0; pass < 2; pass++)
    for (size_t i = 0; i < text.size(); i++) {
      const unsigned char ch = static_cast<unsigned char>(text[i]);
      for (int r = 0; r < 8; r++)
        for (int c = 0; c < 8; c++) {
          if (!gfx::font[ch][c][r]) continue;  // indexed [letter][column][row]
          const int px = x + int(i) * 8 + c, py = y + r;
          if (pass == 0) {
            for (int d = 0; d < 4; d++) dot(px + (d == 0) - (d == 1), py + (d == 2) - (d == 3), OUTLINE);
          } else {
            dot(px, py, colour);
          }
        }
    }
}

// A name over each named place with a seen cell, centred on it, none over another or off the
// panel: the smaller places come first in the table and keep their names.
void drawnames(const MapView& v) {
  struct Box { int x0, y0, x1, y1; };
  std::vector<Box> placed;
  for (int a = 0; a < AREACOUNT; a++) {
    const Area& area = areas[a];
    bool seen = false;
    for (int x = area.x0; x <= area.x1 && !seen; x++)
      for (int y = area.y0; y <= area.y1 && !seen; y++) seen = cellseen(x, y);
    if (!seen) continue;
    const std::string name = trfont("map", area.name);
    const int w = 8 * int(name.size());
    const int cx = int(v.screenx((area.x0 + area.x1 + 1) / 2.0));
    const int cy = int(v.screeny((area.y0 + area.y1 + 1) / 2.0));
    const Box b{cx - w / 2 - 1, cy - 5, cx - w / 2 + w, cy + 4};
    if (b.x0 < PANELX0 || b.x1 > PANELX1 || b.y0 < PANELY0 || b.y1 > PANELY1) continue;
    bool clear = true;
    for (const Box& o : placed)
      if (b.x0 <= o.x1 && o.x0 <= b.x1 && b.y0 <= o.y1 && o.y0 <= b.y1) clear = false;
    if (!clear) continue;
    placed.push_back(b);
    lettering(name, b.x0 + 1, b.y0 + 1, NAME);
  }
}

// A small four-pointed glint on a cell that matters now.
void drawglint(const MapView& v, int x, int y) {
  const int cx = int(v.screenx(x + 0.5)), cy = int(v.screeny(y + 0.5));
  for (int d = -2; d <= 2; d++) {
    dot(cx + d, cy, GLINT);
    dot(cx, cy + d, GLINT);
  }
  dot(cx, cy, GLINTCORE);
}

// North's mark in the panel's top right corner: an arrow up over the letter N.
void drawcompass() {
  const int x = PANELX1 - 10, y = PANELY0 + 3;
  for (int r = 0; r < 6; r++) dot(x + 3, y + r, COMPASS);
  for (int r = 1; r < 3; r++) {
    dot(x + 3 - r, y + r, COMPASS);
    dot(x + 3 + r, y + r, COMPASS);
  }
  lettering("N", x, y + 7, COMPASS);
}

}  // namespace

void drawautomap(const std::vector<MapMark>& marks) {
  const MapView v = automapview();
  gfx::drawRect(PANELX0 - 2, PANELY0 - 2, PANELX1 + 2, PANELY1 + 2, EDGE);
  gfx::drawRect(PANELX0 - 1, PANELY0 - 1, PANELX1 + 1, PANELY1 + 1, PANEL);
  Palette palette;
  for (int i = 0; i < v.cellsx; i++)
    for (int j = 0; j < v.cellsy; j++) {
      const int x = v.firstx + i, y = v.firsty + j;
      if (!cellseen(x, y)) continue;
      gfx::ColorRGB c;
      if (worldMap[x][y] > 0) c = palette.wallof(worldMap[x][y]);
      else if (floorMap[x][y] > 0) c = palette.floorof(floorMap[x][y]);
      else c = OPEN;
      const int sx = int(v.screenx(x + 1)), sy = int(v.screeny(y));
      gfx::drawRect(sx, sy, sx + v.cell - 1, sy + v.cell - 1, c);
    }
  drawnames(v);
  if (mapmarks)
    for (const MapMark& m : marks)
      if (cellseen(m.x, m.y)) drawglint(v, m.x, m.y);
  drawcompass();

  // The arrow: a long narrow head on a shaft, so its way reads at a glance; filled pixel by pixel.
  const double cx = v.screenx(posX), cy = v.screeny(posY);
  double dx = -dirX, dy = dirY;
  const double len = std::sqrt(dx * dx + dy * dy);
  if (!(len > 0)) return;
  dx /= len; dy /= len;
  auto inarrow = [&](double qx, double qy) {
    const double along = (qx - cx) * dx + (qy - cy) * dy;   // forward of the player's point
    const double across = std::fabs((qx - cx) * -dy + (qy - cy) * dx);
    if (along > 9 || along < -6) return false;
    if (along >= 1) return across <= 3.2 * (9 - along) / 8;  // the head, 8 long and 6 wide
    return across <= 1.0;                                     // the shaft behind it
  };
  for (int y = int(cy) - 10; y <= int(cy) + 10; y++)
    for (int x = int(cx) - 10; x <= int(cx) + 10; x++)
      if (inarrow(x + 0.5, y + 0.5)) dot(x, y, ARROW);
}
