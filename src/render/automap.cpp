// The map of the cells the view has drawn in this chapter, shown over the frame.
#include <cmath>
#include <cstring>
#include <string>
#include "player/player.h"
#include "render/passes.h"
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

// World x grows to the right and world y upward on the panel: the view's camera plane points
// to the screen's right, so this keeps what is on the player's left on the arrow's left.
double MapView::screenx(double wx) const { return left + (wx - firstx) * cell; }
double MapView::screeny(double wy) const { return top + (firsty + cellsy - wy) * cell; }

void drawautomap() {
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
      const int sx = int(v.screenx(x)), sy = int(v.screeny(y + 1));
      gfx::drawRect(sx, sy, sx + v.cell - 1, sy + v.cell - 1, c);
    }

  // The arrow: a triangle from the player's point along the facing, filled pixel by pixel.
  const double cx = v.screenx(posX), cy = v.screeny(posY);
  double dx = dirX, dy = -dirY;
  const double len = std::sqrt(dx * dx + dy * dy);
  if (!(len > 0)) return;
  dx /= len; dy /= len;
  const double tipx = cx + 6 * dx, tipy = cy + 6 * dy;
  const double ax = cx - 4 * dx - 4 * dy, ay = cy - 4 * dy + 4 * dx;
  const double bx = cx - 4 * dx + 4 * dy, by = cy - 4 * dy - 4 * dx;
  auto side = [](double x0, double y0, double x1, double y1, double x, double y) {
    return (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0);
  };
  for (int y = int(cy) - 7; y <= int(cy) + 7; y++)
    for (int x = int(cx) - 7; x <= int(cx) + 7; x++) {
      if (x < PANELX0 || x > PANELX1 || y < PANELY0 || y > PANELY1) continue;
      const double qx = x + 0.5, qy = y + 0.5;
      const double s1 = side(tipx, tipy, ax, ay, qx, qy), s2 = side(ax, ay, bx, by, qx, qy),
                   s3 = side(bx, by, tipx, tipy, qx, qy);
      if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0))
        gfx::drawRect(x, y, x, y, ARROW);
    }
}
