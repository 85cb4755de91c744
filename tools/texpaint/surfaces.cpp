// Procedural surfaces. Everything that repeats paints through wrapping noise and
// wrapping layouts, so each picture meets itself at the left/right and top/bottom edges.
#include <algorithm>
#include <cmath>
#include "painters.h"
#include "surfaces.h"

// ---- masonry ----

Masonry makemasonry(uint32_t seed, const std::vector<int>& heights, int minper, int maxper, int w) {
  // The draws come from one generator in a fixed order: stone count, starting column, then the
  // jitters, course by course. An extra draw anywhere shifts the layout of what follows it, and of
  // each picture built on it.
  Rng rng(seed);
  Masonry m;
  int y = 0;
  for (int h : heights) {
    Course c{y, h, {}};
    // Must come out at 1 or more, since the count divides w and indexes the last stone below.
    int n = rng.pick(minper, maxper);
    int start = rng.pick(0, w - 1);
    int base = w / n;
    std::vector<int> widths(n, base);
    // The last stone takes the remainder of the division. For w = 32 and three stones, base is 10
    // and the widths start as 10, 10, 12.
    widths[n - 1] += w - base * n;
    for (int i = 0; i + 1 < n; i++) {  // jitter pairs so the row still sums to w
      // A middle stone is moved by two jitters, so it can lose at most twice base / 4. With base
      // 10 that leaves 6 to 14 columns, and no stone shrinks to nothing.
      int d = rng.pick(-base / 4, base / 4);
      widths[i] += d; widths[i + 1] -= d;
    }
    int x = start;
    // Stones are laid from a drawn column and their joints folded back into the row. Starting at
    // 25 with widths 10, 10, 12, the joints are 25, 3 and 13, and the last stone ends where the
    // first began.
    for (int wd : widths) { c.joints.push_back(x % w); x += wd; }
    // blockat takes the last joint at or left of a pixel, which works only on ascending joints.
    std::sort(c.joints.begin(), c.joints.end());
    m.courses.push_back(c);
    y += h;
  }
  // The height is the sum of the courses, not a parameter. The callers in this file pass heights
  // that add up to 32, and the decorations they draw afterwards count on that size.
  m.w = w; m.h = y;
  return m;
}

// Finds the course by row, then the stone by its left joint, and measures the distances to the
// stone's four edges. For courses 8 high, the shift by 3 puts the mortar lines on picture rows 5,
// 13, 21 and 29.
Block blockat(const Masonry& m, int x, int y) {
  y += 3;  // courses start inside the picture, so the wrap falls mid-stone
  // In C++ the remainder of a negative number is negative, hence the second step: column -1
  // becomes 31 in a 32-wide layout.
  x = ((x % m.w) + m.w) % m.w; y = ((y % m.h) + m.h) % m.h;
  Block b{};
  for (size_t r = 0; r < m.courses.size(); r++) {
    const Course& c = m.courses[r];
    if (y < c.y0 || y >= c.y0 + c.h) continue;
    b.dt = y - c.y0; b.db = c.y0 + c.h - 1 - y;
    // Starting at the last joint covers pixels left of the first one, which belong to the stone
    // running over the edge. With joints 3, 13, 25 and x = 1, k stays 2 and the stone spans 25 to
    // 35.
    int n = int(c.joints.size()), k = n - 1;
    for (int i = 0; i < n; i++) if (c.joints[i] <= x) k = i;
    int left = c.joints[k], right = c.joints[(k + 1) % n];
    // Unrolls a stone that crosses the edge. It also gives a course with a single joint the full
    // width, as left and right are then equal.
    if (right <= left) right += m.w;
    // Moves the pixel into the same unrolled span. In the example x = 1 becomes 33, so dl is 8 and
    // dr is 1.
    int xx = x < left ? x + m.w : x;
    b.dl = xx - left; b.dr = right - 1 - xx;
    // Ids stay distinct as long as a course has at most 16 stones. stonework hashes the id to give
    // a stone its own tone.
    b.id = int(r) * 16 + k;
    // A stone owns only the mortar above and to the left of it. The other two sides come from its
    // neighbours, so joints are one pixel thick, and a stone's face starts at 1 on the top and
    // left but runs to 0 on the bottom and right.
    b.mortar = b.dt == 0 || b.dl == 0;
    return b;
  }
  // Reached only when no course covers the row, as with a default Masonry. In a layout from
  // makemasonry the courses stack up to exactly m.h.
  return b;
}

// Shades pixel by pixel: blockat tells which stone it is, then a tone is summed up and looked up
// in the ramp. The tones must run dark to light and must not be empty, as the mortar mixes with
// the first one.
Pic stonework(const Masonry& m, const Stoneset& s) {
  Pic p(m.w, m.h);
  for (int y = 0; y < m.h; y++)
    for (int x = 0; x < m.w; x++) {
      Block b = blockat(m, x, y);
      float n = fbm(x, y, m.w, m.h, 4, 3, s.seed);
      float fine = hashf(x, y, s.seed + 5);
      if (b.mortar) {
        p.at(x, y) = mix(s.mortar, s.tones.front(), n * 0.4f);
        continue;
      }
      // Three offsets around a middle tone: one shared by the whole stone, one from smooth noise
      // and one per pixel. With blockvar 0.35, a stone that hashes to 0.9 is lifted by 0.4 * 0.35
      // = 0.14 over its whole face.
      float t = 0.5f + (hashf(b.id, 0, s.seed + 9) - 0.5f) * s.blockvar + (n - 0.5f) * s.grain + (fine - 0.5f) * 0.12f;
      // Light comes from the top left: the first face row and column next to the mortar are
      // raised, and the last row and column are lowered. A corner pixel gets both changes.
      if (b.dt == 1) t += 0.16f;
      if (b.dl == 1) t += 0.07f;
      if (b.db == 0) t -= 0.2f;
      if (b.dr == 0) t -= 0.1f;
      Col c = ramp(s.tones, t);
      if (fine > 0.965f) c = scale(c, 0.7f);  // pits in the stone
      p.at(x, y) = c;
    }
  return p;
}

// Soft colour wash through wrapping noise, for stains, moss and damp.
void wash(Pic& p, Col c, float amount, float threshold, int cells, uint32_t seed) {
  for (int y = 0; y < p.h; y++)
    for (int x = 0; x < p.w; x++) {
      float n = fbm(x, y, p.w, p.h, cells, 3, seed);
      // Strength rises from zero at the threshold and is full halfway from there to 1. With
      // threshold 0.62, noise of 0.81 gives 0.19 / 0.38 * 2 = 1, so the blend is exactly amount.
      // The threshold must stay below 1 because of the division.
      if (n > threshold) p.blend(x, y, c, std::min(1.0f, (n - threshold) / (1 - threshold) * 2) * amount);
    }
}

// This vector is filled while the program starts, so castle_walls must not be called from a static
// initialiser in another source file, where it could still be empty.
static const std::vector<Col> greystone = {rgb(46, 45, 54), rgb(78, 76, 86), rgb(112, 108, 116), rgb(142, 138, 140), rgb(170, 166, 160)};

// The base for the light version, the garden transition, the castle decorations, the banister's
// background and the default door surround. A new seed or course height moves the joints in those
// pictures too, which keeps them matching this wall.
Pic castle_walls() {
  Masonry m = makemasonry(11, {8, 8, 8, 8}, 2, 3);
  return stonework(m, Stoneset{greystone, rgb(40, 38, 44), 0.35f, 0.35f, 1});
}

Pic castle_walls_light() {
  Pic p = castle_walls();
  // Works on the finished pixels, so the joints and pits stay where the darker wall has them.
  for (Col& c : p.px) c = mix(scale(c, 1.25f), rgb(200, 190, 170), 0.12f);
  return p;
}

// Big flagstones of a castle hall, worn smooth and paler in the middle.
static Pic flagstones(const std::vector<Col>& tones, Col joint, uint32_t seed, int cells) {
  Pic p;
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++) {
      Cell c = voronoi(x + 0.5f, y + 0.5f, 32, 32, cells, seed);
      float edge = c.d2 - c.d1;
      float n = fbm(x, y, 32, 32, 4, 3, seed + 3);
      float t = 0.45f + (hashf(c.id, 1, seed) - 0.5f) * 0.35f + (n - 0.5f) * 0.4f;
      // The joint test has to come first, because joint pixels would pass the rim test below as
      // well. From 1.2 up to 2.2 the slab gets a darker rim, and beyond that its plain face.
      if (edge < 1.2f) { p.at(x, y) = mix(joint, ramp(tones, t), 0.25f); continue; }
      if (edge < 2.2f) t -= 0.12f;
      p.at(x, y) = ramp(tones, t);
    }
  return p;
}

static const std::vector<Col> floorstone = {rgb(86, 80, 82), rgb(124, 118, 116), rgb(160, 152, 144), rgb(192, 184, 170)};

Pic castle_floor() { return flagstones(floorstone, rgb(44, 40, 42), 21, 3); }

Pic castle_floor_light() {
  Pic p = castle_floor();
  for (Col& c : p.px) c = mix(scale(c, 1.2f), rgb(220, 210, 190), 0.15f);
  return p;
}

// Dark oak beams across the ceiling with planks between them.
Pic castle_ceiling() {
  Pic p;
  std::vector<Col> wood = {rgb(62, 42, 30), rgb(104, 72, 48), rgb(140, 100, 66), rgb(168, 126, 84)};
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++) {
      // The repeat counts must match the scaled span of the picture: 32 * 0.25 = 8 both ways.
      // Changing a factor without its count opens a visible seam at the edge.
      float g = vnoise(x * 0.25f, y * 2.0f / 8, 8, 8, 31) * 0.6f + fbm(x, y, 32, 32, 8, 2, 32) * 0.4f;
      // The pattern repeats after 16 rows, giving beams on rows 0 to 5 and 16 to 21 with planks
      // between them.
      int by = y % 16;
      Col c;
      if (by < 6) {  // beam
        float t = 0.35f + g * 0.5f;
        if (by == 0) t -= 0.25f;
        if (by == 1) t += 0.2f;
        if (by == 5) t -= 0.3f;
        c = ramp(wood, t);
      } else {       // planks, their seams running along the beams' span
        float t = 0.5f + g * 0.45f - 0.1f;
        // The second band of planks is shifted by half a plank: seams fall on columns 0, 8, 16, 24
        // in the upper band and 4, 12, 20, 28 in the lower.
        if ((x + (y / 16) * 4) % 8 == 0) t -= 0.35f;
        // The row right under the beam is darkened as the beam's shadow.
        if (by == 6) t -= 0.4f;
        c = ramp(wood, t);
      }
      p.at(x, y) = c;
    }
  return p;
}

Pic castle_ceiling_light() {
  Pic p = castle_ceiling();
  for (Col& c : p.px) c = mix(scale(c, 1.3f), rgb(210, 180, 140), 0.12f);
  return p;
}

Pic black() { return Pic(32, 32, rgb(0, 0, 0)); }

// ---- torture chamber ----

static const std::vector<Col> dampstone = {rgb(30, 32, 28), rgb(56, 58, 50), rgb(84, 84, 72), rgb(108, 104, 90), rgb(126, 120, 104)};

// The seeds are fixed, so the variants of torture_walls share the same joints and can stand side
// by side.
static Pic torture_base() {
  Masonry m = makemasonry(41, {7, 9, 7, 9}, 2, 3);
  Pic p = stonework(m, Stoneset{dampstone, rgb(20, 20, 18), 0.45f, 0.5f, 41});
  wash(p, rgb(38, 52, 30), 0.45f, 0.62f, 3, 44);  // damp green seeping through
  return p;
}

// Paints five overlapping blots around the given point, then three drips down from its row. len is
// the longest drip, and the shortest is half of it.
static void bloodsmear(Pic& p, int x0, int y0, int len, uint32_t seed) {
  Rng r(seed);
  Col dark = rgb(70, 8, 10), wet = rgb(112, 16, 18);
  for (int i = 0; i < 5; i++) {  // named draws: the order of a call's arguments is not fixed
    float size = r.unit();
    int dy = r.pick(-1, 1);
    int dx = r.pick(-2, 2);
    p.disc(x0 + dx + 0.5f, y0 + dy + 0.5f, 1.6f + size, dark);
  }
  for (int d = 0; d < 3; d++) {  // drips running down
    // Two declarators in one declaration are evaluated left to right, so these draws keep their
    // order, unlike draws inside a call's arguments.
    int x = x0 + r.pick(-3, 3), l = r.pick(len / 2, len);
    // The lowest pixel of a drip is a bright bead. A drip that would pass row 31 is cut off there,
    // bead included, and does not wrap to the top.
    for (int y = y0; y < y0 + l && y < 32; y++) p.set(x, y, y == y0 + l - 1 ? wet : dark);
  }
  p.set(x0, y0, wet); p.set(x0 + 1, y0, wet);
}

// Links alternate in pairs of rows, bright and face-on, then dark and edge-on. Both end rows are
// included: from 7 to 19 the chain starts and ends on a face-on link.
static void chainlinks(Pic& p, int x, int y0, int y1) {
  Col lit = rgb(150, 146, 140), dim = rgb(72, 70, 70), deep = rgb(30, 28, 30);
  for (int y = y0; y <= y1; y++) {
    bool across = ((y - y0) / 2) % 2 == 0;
    if (across) { p.set(x - 1, y, dim); p.set(x, y, lit); p.set(x + 1, y, dim); }
    else { p.set(x - 1, y, deep); p.set(x, y, dim); p.set(x + 1, y, deep); }
  }
}

static void manacle(Pic& p, int cx, int cy) {
  Col iron = rgb(96, 92, 90), rust = rgb(110, 58, 30), deep = rgb(26, 24, 24);
  // Sixteen steps round a small ellipse, rounded to pixels. Steps 0, 5, 10 and 15 are rust, and
  // where two steps hit the same pixel the later one wins.
  for (int a = 0; a < 16; a++) {
    float ang = a * 6.2831853f / 16;
    p.set(cx + int(std::lround(std::cos(ang) * 2.5f)), cy + int(std::lround(std::sin(ang) * 2.0f)), a % 5 == 0 ? rust : iron);
  }
  p.set(cx, cy, deep);
}

// Variants 2, 3 and 4 add something to the base wall, and any other number returns it plain. The
// device walls and the torture chamber door ask for 1 to get that plain wall.
Pic torture_walls(int variant) {
  Pic p = torture_base();
  if (variant == 2) { bloodsmear(p, 9, 13, 12, 51); bloodsmear(p, 23, 6, 9, 52); }
  if (variant == 3) {
    Col ring = rgb(60, 58, 56);
    for (int cx : {9, 22}) {
      p.disc(cx + 0.5f, 5.5f, 1.5f, ring); p.set(cx, 5, rgb(120, 116, 110));
      chainlinks(p, cx, 7, 19);
      // The ring is 2 rows high either side of its centre, so it starts at row 20, just under the
      // chain that ends at 19.
      manacle(p, cx, 22);
    }
  }
  if (variant == 4) {
    Col scratch = rgb(150, 142, 122), crack = rgb(16, 16, 14);
    for (int i = 0; i < 4; i++) p.line(7 + i * 2, 12, 7 + i * 2, 17, scratch);  // a prisoner's tally
    p.line(6, 16, 14, 13, scratch);
    for (int i = 0; i < 3; i++) p.line(18 + i * 2, 12, 18 + i * 2, 17, scratch);
    p.line(26, 2, 24, 8, crack); p.line(24, 8, 27, 13, crack);
    // Comes after the scratches and cracks so that the moss grows over them too.
    wash(p, rgb(44, 72, 34), 0.5f, 0.66f, 4, 57);
  }
  return p;
}

Pic torture_floor(int variant) {
  std::vector<Col> tones = {rgb(58, 54, 46), rgb(92, 86, 72), rgb(124, 116, 96), rgb(150, 140, 116)};
  // The variant is part of the seed, so each variant has its own slab layout. Joints continue
  // across the edge between floors of the same variant, not between different ones.
  Pic p = flagstones(tones, rgb(30, 28, 24), 61 + variant, 3);
  wash(p, rgb(48, 40, 26), 0.5f, 0.55f, 4, 63);  // grime
  if (variant == 2) {  // straw strewn over the alcove floor
    Rng r(64);
    std::vector<Col> straw = {rgb(150, 120, 60), rgb(186, 152, 80), rgb(212, 182, 104)};
    for (int i = 0; i < 60; i++) {
      int x = r.pick(0, 31), y = r.pick(0, 31), dx = r.pick(-1, 1), l = r.pick(2, 5);
      Col c = straw[r.pick(0, 2)];
      // A straw leans by the same dx on each row, and its last pixel is darker. wrap lets one that
      // leaves the picture continue on the opposite side.
      for (int k = 0; k < l; k++) p.wrap(x + k * dx, y + k) = (k == l - 1) ? scale(c, 0.8f) : c;
    }
  }
  if (variant == 3) {  // old blood pooled in the joints and a drain
    wash(p, rgb(96, 14, 14), 0.85f, 0.58f, 3, 65);
    Col iron = rgb(40, 38, 38), hole = rgb(8, 6, 6);
    // A 7 by 7 iron plate with slots on columns 14, 16 and 18, rows 14 to 18. It is drawn after
    // the blood so that the wash does not tint it.
    for (int y = 13; y <= 19; y++)
      for (int x = 13; x <= 19; x++) p.at(x, y) = (x % 2 == 0 && y > 13 && y < 19 && x > 13 && x < 19) ? hole : iron;
  }
  return p;
}

// ---- armory ----

Pic armory_wall() {
  std::vector<Col> tones = {rgb(54, 46, 42), rgb(92, 78, 68), rgb(126, 108, 92), rgb(152, 132, 112)};
  // With two stones of base width 16 there is a single jitter of up to 4, so each stone is 12 to
  // 20 columns wide.
  Masonry m = makemasonry(71, {10, 11, 11}, 2, 2);
  return stonework(m, Stoneset{tones, rgb(34, 28, 26), 0.3f, 0.35f, 71});
}

static std::vector<Col> boardwood = {rgb(88, 58, 36), rgb(132, 92, 56), rgb(170, 124, 78), rgb(198, 154, 100)};

// Floor boards running along y, staggered joints, a nail at each board end.
static Pic boards(const std::vector<Col>& wood, int bw, uint32_t seed) {
  Pic p;
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++) {
      // For boards 8 wide the seams fall on columns 5, 13, 21 and 29.
      int b = ((x + 3) % 32) / bw, bx = (x + 3) % bw;  // board edges off the picture's edge
      // The row of the board's end joint: 11 rows further down for each board plus up to 6 from
      // the hash. Board 1 lands on 11 to 17, board 2 on 22 to 28.
      int jy = (b * 11 + int(hash3(b, 0, seed) % 7)) % 32;
      // Along y the noise is stretched four times, so the grain runs with the boards. Adding b to
      // the seed keeps the grain from carrying over a seam into the next board.
      float g = vnoise(x * 1.0f, y * 0.25f, 32, 8, seed + b) * 0.5f + fbm(x, y, 32, 32, 4, 2, seed + 1) * 0.5f;
      float t = 0.35f + (hashf(b, 1, seed) - 0.5f) * 0.25f + g * 0.5f;
      if (bx == 0) t -= 0.45f;
      if (bx == 1) t += 0.08f;
      if (y == jy) t -= 0.45f;
      Col c = ramp(wood, t);
      // Nails sit two rows either side of the joint, in the middle of the board. Adding 30 is the
      // wrapped form of subtracting 2: for a joint on row 1 the nails are on rows 3 and 31.
      if ((y == (jy + 2) % 32 || y == (jy + 30) % 32) && bx == bw / 2) c = rgb(50, 44, 40);
      p.at(x, y) = c;
    }
  return p;
}

Pic armory_floor() { return boards(boardwood, 8, 81); }

Pic balcony_floor() {
  std::vector<Col> grey = {rgb(74, 70, 64), rgb(112, 106, 96), rgb(148, 140, 124), rgb(182, 172, 150)};
  Pic p = boards(grey, 6, 91);  // jetty boards, weathered silver
  wash(p, rgb(60, 86, 70), 0.3f, 0.62f, 4, 92);
  return p;
}

// ---- treasury ----

static const std::vector<Col> sandstone = {rgb(78, 56, 40), rgb(120, 92, 62), rgb(160, 126, 86), rgb(190, 156, 108)};
static const Col gold = rgb(214, 168, 56), golddark = rgb(132, 92, 28), goldlight = rgb(250, 220, 120);

Pic treasury_wall() {
  // After blockat's shift the mortar lines fall on rows 4, 11, 16, 22 and 29. The gilded band on
  // rows 19 to 22 therefore covers one of them with its lower dark line.
  Masonry m = makemasonry(101, {7, 7, 5, 6, 7}, 2, 2);
  Pic p = stonework(m, Stoneset{sandstone, rgb(46, 34, 26), 0.25f, 0.3f, 101});
  for (int x = 0; x < 32; x++) {  // a gilded band at the dado line
    p.at(x, 19) = golddark; p.at(x, 20) = (x % 4 == 1) ? goldlight : gold;
    p.at(x, 21) = gold; p.at(x, 22) = golddark;
  }
  return p;
}

// Marble checkerboard: ivory and wine red, with veins and thin gold fillets.
Pic treasury_floor() {
  Pic p;
  std::vector<Col> ivory = {rgb(150, 140, 120), rgb(196, 186, 164), rgb(226, 218, 196)};
  std::vector<Col> wine = {rgb(84, 24, 30), rgb(126, 40, 44), rgb(156, 62, 60)};
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++) {
      // The shift puts the fillets on columns and rows 8 and 24. A square is light when its column
      // half and row half are equal.
      int cx = (x + 8) % 32, cy = (y + 8) % 32;  // squares centred on the edges, fillets inside
      bool light = ((cx / 16) + (cy / 16)) % 2 == 0;
      float v = fbm(x, y, 32, 32, 4, 4, 111);
      // The absolute sine touches zero once per half turn, and the narrow range under 0.12 becomes
      // a dark vein. The noise term bends what would otherwise be straight parallel lines.
      float vein = std::fabs(std::sin((x * 0.3f + y * 0.5f + v * 9.0f)));
      float t = 0.55f + (v - 0.5f) * 0.6f - (vein < 0.12f ? 0.4f : 0.0f);
      Col c = ramp(light ? ivory : wine, t);
      if (cx % 16 == 0 || cy % 16 == 0) c = (x + y) % 3 == 0 ? goldlight : gold;
      p.at(x, y) = c;
    }
  return p;
}

// The treasury's marble under the necklace's place: a square of dark velvet edged in gold,
// pressed where the necklace lay, so the place it goes back to shows on the floor.
Pic treasure_floor() {
  // Only the square from 6 to 25 is repainted, so the marble around it still joins the plain
  // treasury floor.
  Pic p = treasury_floor();
  const Col velvet = rgb(30, 22, 60), velvetlit = rgb(58, 44, 104);
  for (int y = 6; y <= 25; y++)
    for (int x = 6; x <= 25; x++) {
      const bool edge = x == 6 || x == 25 || y == 6 || y == 25;
      p.at(x, y) = edge ? ((x + y) % 3 == 0 ? goldlight : gold) : mix(velvet, velvetlit, hashf(x, y, 131) * 0.5f);
    }
  // The necklace's outline pressed into the pile: a loop with a drop at its foot.
  for (int i = 0; i < 48; i++) {
    const float a = float(i) * 6.2832f / 48;
    // The loop stays within columns 9 to 22 and rows 8 to 20, well inside the velvet, so the
    // unwrapped access is in range. Larger radii would need that checked again.
    const int x = int(std::lround(15.5f + 6.5f * std::cos(a))), y = int(std::lround(14.0f + 5.5f * std::sin(a)));
    p.at(x, y) = mix(velvetlit, rgb(150, 140, 190), 0.5f);
  }
  p.rect(15, 20, 16, 22, rgb(96, 84, 150));
  return p;
}

// ---- grounds ----

static Pic grassland(const std::vector<Col>& tones, uint32_t seed, int blades) {
  Pic p;
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++) {
      float n = fbm(x, y, 32, 32, 4, 3, seed);
      p.at(x, y) = ramp(tones, 0.3f + (n - 0.5f) * 0.8f + (hashf(x, y, seed + 1) - 0.5f) * 0.2f);
    }
  Rng r(seed + 2);
  for (int i = 0; i < blades; i++) {  // short blades, light tips over dark roots
    int x = r.pick(0, 31), y = r.pick(0, 31), l = r.pick(2, 3);
    // A blade grows upward from its root with tones 0.45, 0.67 and, for three pixels, 0.89. Only
    // the tip may sway a column, and it takes exactly one draw per blade.
    for (int k = 0; k < l; k++) p.wrap(x + (k == l - 1 ? r.pick(-1, 1) : 0), y - k) = ramp(tones, 0.45f + 0.22f * k);
  }
  return p;
}

Pic grass_floor() {
  return grassland({rgb(34, 70, 30), rgb(56, 104, 42), rgb(84, 138, 56), rgb(120, 168, 76)}, 131, 90);
}

Pic garden_back_grass() {
  Pic p = grassland({rgb(50, 84, 34), rgb(82, 126, 44), rgb(116, 160, 60), rgb(156, 190, 86)}, 141, 80);
  Rng r(142);
  for (int i = 0; i < 7; i++) {  // daisies in the lawn
    int x = r.pick(0, 31), y = r.pick(0, 31);
    Col petal = rgb(236, 230, 226);
    p.wrap(x - 1, y) = petal; p.wrap(x + 1, y) = petal; p.wrap(x, y - 1) = petal; p.wrap(x, y + 1) = petal;
    p.wrap(x, y) = rgb(230, 190, 60);
  }
  return p;
}

Pic flowerbed() {
  Pic p;
  std::vector<Col> soil = {rgb(46, 30, 22), rgb(74, 50, 34), rgb(100, 70, 46), rgb(124, 90, 60)};
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++)
      p.at(x, y) = ramp(soil, 0.4f + (fbm(x, y, 32, 32, 8, 2, 151) - 0.5f) * 0.7f + (hashf(x, y, 152) - 0.5f) * 0.25f);
  Rng r(153);
  std::vector<Col> petals = {rgb(196, 40, 56), rgb(230, 200, 70), rgb(222, 214, 226), rgb(150, 84, 186), rgb(232, 120, 150)};
  for (int i = 0; i < 14; i++) {  // little plants: a leafy tuft with a bloom
    int x = r.pick(0, 31), y = r.pick(0, 31);
    Col leaf = rgb(50, 108, 44), leaf2 = rgb(78, 140, 56);
    p.wrap(x - 1, y + 1) = leaf; p.wrap(x + 1, y + 1) = leaf; p.wrap(x, y + 1) = leaf2; p.wrap(x - 2, y) = leaf; p.wrap(x + 2, y) = leaf;
    // The range of the pick must match the number of petal colours.
    Col c = petals[r.pick(0, 4)];
    p.wrap(x, y) = c; p.wrap(x - 1, y) = scale(c, 0.8f); p.wrap(x + 1, y) = scale(c, 0.8f); p.wrap(x, y - 1) = mix(c, rgb(255, 255, 255), 0.3f);
  }
  return p;
}

// Cut-stone pavers, warm and pale: the garden paths and the bedroom floor share them.
Pic floor_paving() {
  Pic p;
  std::vector<Col> tones = {rgb(120, 100, 78), rgb(164, 142, 112), rgb(198, 178, 142), rgb(222, 204, 168)};
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++) {
      int yy = (y + 4) % 32, xx = x + 5;  // joints away from the picture's edges
      // Odd rows are shifted by half a paver. Upright joints fall on columns 11 and 27 in even
      // rows, and on 3 and 19 in odd ones.
      int row = yy / 8, off = (row % 2) * 8;
      int bx = ((xx + off) % 32) / 16;
      // Four rows of two pavers give ids 0 to 7. A paver that runs over the picture's edge keeps
      // one id, and so one tone, on both sides.
      int id = row * 2 + bx;
      int lx = (xx + off) % 16, ly = yy % 8;
      float t = 0.5f + (hashf(id, 0, 161) - 0.5f) * 0.3f + (fbm(x, y, 32, 32, 4, 3, 162) - 0.5f) * 0.35f;
      if (lx == 1 || ly == 1) t += 0.1f;
      if (lx == 15 || ly == 7) t -= 0.15f;
      Col c = ramp(tones, t);
      if (lx == 0 || ly == 0) c = rgb(92, 78, 62);
      p.at(x, y) = c;
    }
  return p;
}

// Clumps of leaves: each clump is a cell, lit from the top left.
static Pic foliage(const std::vector<Col>& tones, uint32_t seed, int cells) {
  Pic p;
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++) {
      Cell c = voronoi(x + 0.5f, y + 0.5f, 32, 32, cells, seed);
      // Looks one pixel up and to the left. If another clump lies there, this pixel is on its own
      // clump's lit rim. In column or row 0 the sample point is negative, so voronoi has to wrap
      // it.
      Cell up = voronoi(x - 0.5f, y - 0.5f, 32, 32, cells, seed);
      float t = 0.55f - c.d1 * 0.08f + (hashf(c.id, 0, seed) - 0.5f) * 0.25f + (hashf(x, y, seed + 1) - 0.5f) * 0.35f;
      if (up.id != c.id) t += 0.15f;
      // Outweighs the rim light: a pixel that gets both ends up 0.2 darker, which keeps the gaps
      // between clumps dark.
      if (c.d2 - c.d1 < 0.8f) t -= 0.35f;
      p.at(x, y) = ramp(tones, t);
    }
  return p;
}

static const std::vector<Col> hedgegreen = {rgb(14, 34, 16), rgb(28, 62, 28), rgb(48, 92, 40), rgb(78, 124, 54), rgb(112, 150, 70)};

Pic hedge() { return foliage(hedgegreen, 171, 8); }

// The hedge of the lane, with small white blossoms and a clipped arch of shade.
Pic hedgepath() {
  Pic p = foliage(hedgegreen, 181, 8);
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++) {
      float dx = (x + 0.5f - 16) / 9.0f, dy = (y + 0.5f - 16) / 12.0f;
      // Above row 16 the shade is half an ellipse, and below it a straight passage over columns 7
      // to 24 down to the bottom edge.
      if (y >= 16 ? std::fabs(dx) < 1 : dx * dx + dy * dy < 1) p.at(x, y) = scale(p.at(x, y), 0.55f);
    }
  Rng r(182);
  // The blossoms follow the shading so that those inside the arch stay bright.
  for (int i = 0; i < 10; i++) {
    int x = r.pick(0, 31), y = r.pick(0, 31);
    p.at(x, y) = rgb(230, 228, 216);
  }
  return p;
}

// The back garden's rose hedge.
Pic garden_back1() {
  Pic p = foliage({rgb(18, 38, 20), rgb(34, 70, 32), rgb(54, 100, 44), rgb(84, 130, 58)}, 191, 8);
  Rng r(192);
  for (int i = 0; i < 9; i++) {
    int x = r.pick(0, 31), y = r.pick(0, 31);
    Col rose = i % 3 == 0 ? rgb(240, 150, 180) : rgb(206, 58, 96);
    // Five pixels make a rose lit from the top left: pale above, full colour at the heart, and
    // darker to the right, below and on the diagonal.
    p.wrap(x, y) = rose; p.wrap(x + 1, y) = scale(rose, 0.8f); p.wrap(x, y + 1) = scale(rose, 0.7f);
    p.wrap(x + 1, y + 1) = scale(rose, 0.55f); p.wrap(x, y - 1) = mix(rose, rgb(255, 240, 240), 0.4f);
  }
  return p;
}

Pic garden_wall(bool second, bool grass) {
  Pic p;
  if (!second) {  // old field stone, greened by moss
    std::vector<Col> tones = {rgb(60, 62, 56), rgb(96, 98, 88), rgb(130, 130, 116), rgb(160, 156, 138)};
    Masonry m = makemasonry(201, {6, 7, 6, 7, 6}, 2, 3);
    p = stonework(m, Stoneset{tones, rgb(40, 42, 36), 0.45f, 0.45f, 201});
    wash(p, rgb(70, 110, 50), 0.55f, 0.6f, 4, 202);
  } else {        // weathered red brick
    std::vector<Col> tones = {rgb(80, 36, 28), rgb(122, 56, 40), rgb(156, 80, 56), rgb(180, 108, 80)};
    // A brick course is 4 rows: one of mortar and three of face, which stonework shades as light,
    // plain and dark.
    Masonry m = makemasonry(211, {4, 4, 4, 4, 4, 4, 4, 4}, 3, 4);
    p = stonework(m, Stoneset{tones, rgb(120, 110, 96), 0.3f, 0.3f, 211});
    wash(p, rgb(60, 96, 44), 0.5f, 0.66f, 4, 212);
  }
  if (grass) {  // the lawn grows up the foot of the wall
    Rng r(second ? 213 : 203);
    for (int x = 0; x < 32; x++) {
      // The grass line follows smooth noise whose span of 16 matches its repeat count. About a
      // third of the columns start two rows higher as tufts. The noise seed is shared by both
      // walls, and only the tufts differ.
      int top = 25 + int(vnoise(x * 0.5f, 0, 16, 1, 204) * 4) - (r.chance(0.3f) ? 2 : 0);
      for (int y = top; y < 32; y++) p.at(x, y) = ramp(hedgegreen, 0.75f - (y - top) * 0.07f + (hashf(x, y, 205) - 0.5f) * 0.3f);
    }
  }
  return p;
}

// Castle stone giving way to hedge with ivy across the join.
Pic garden_transition(bool roses, bool mirrored) {
  Pic stone = castle_walls(), green = roses ? garden_back1() : hedge();
  Pic p;
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++) {
      // Only the boundary is mirrored. Stone and hedge pixels keep their own columns, so the outer
      // edges still match the plain castle wall on one side and the plain hedge on the other.
      int xx = mirrored ? 31 - x : x;
      float edge = 14 + (vnoise(0, y * 0.3f, 1, 10, roses ? 221 : 222) - 0.5f) * 10;
      Col s = stone.get(x, y), g = green.get(x, y);
      p.at(x, y) = xx < edge ? s : g;
      // Ivy covers only the six columns of stone next to the join, so it stays away from the
      // picture's stone edge.
      if (xx < edge && xx > edge - 6 && hashf(x, y, 223) > 0.55f) p.at(x, y) = ramp(hedgegreen, 0.3f + hashf(x, y, 224) * 0.5f);
    }
  return p;
}

// ---- the lake ----

Pic lake_wall() {
  Pic p;
  std::vector<Col> rock = {rgb(22, 28, 36), rgb(44, 54, 66), rgb(70, 82, 94), rgb(98, 110, 120), rgb(130, 140, 148)};
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++) {
      Cell c = voronoi(x + 0.5f, y + 0.5f, 32, 32, 3, 231);
      // Looks two rows up, so the top two rows of a rock that lie under another one are lit as a
      // ledge.
      Cell up = voronoi(x + 0.5f, y - 1.5f, 32, 32, 3, 231);
      float t = 0.5f - c.d1 * 0.03f + (hashf(c.id, 0, 231) - 0.5f) * 0.3f + (fbm(x, y, 32, 32, 8, 2, 232) - 0.5f) * 0.4f;
      if (up.id != c.id) t += 0.25f;
      // Sets the tone instead of lowering it, which cancels the ledge light in cracks. It also
      // keeps cracks under the 0.4 needed for a glint.
      if (c.d2 - c.d1 < 1.3f) t = 0.05f;
      Col col = ramp(rock, t);
      if (hashf(x, y, 233) > 0.975f && t > 0.4f) col = rgb(190, 208, 214);  // wet glints
      p.at(x, y) = col;
    }
  return p;
}

// Castle masonry standing in the lake: slime and a tide line.
Pic lake_wall2() {
  std::vector<Col> tones = {rgb(36, 42, 48), rgb(66, 74, 80), rgb(96, 104, 108), rgb(124, 130, 130)};
  Masonry m = makemasonry(241, {8, 8, 8, 8}, 2, 2);
  Pic p = stonework(m, Stoneset{tones, rgb(24, 28, 30), 0.3f, 0.35f, 241});
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++) {
      float d = y - (22 + vnoise(x * 0.4f, 0, 13, 1, 242) * 3);
      // The slime thickens with depth below the wavy tide line, from 0.35 up to the cap of 0.75,
      // reached 8 rows down.
      if (d > 0) p.blend(x, y, rgb(34, 70, 52), std::min(0.75f, 0.35f + d * 0.05f));
      if (hashf(x, y, 243) > 0.985f) p.at(x, y) = rgb(170, 190, 196);
    }
  return p;
}

// Dark cave water; the three phases move the ripples along.
Pic lake_water(int phase) {
  Pic p;
  std::vector<Col> water = {rgb(10, 36, 52), rgb(22, 62, 84), rgb(40, 92, 116), rgb(80, 140, 160), rgb(170, 210, 220)};
  // Phases 1, 2 and 3 are a third of a turn apart, so the step from 3 back to 1 is as large as the
  // others and the cycle runs smoothly.
  float ph = (phase - 1) * 2.0944f;
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++) {
      float n = fbm(x, y, 32, 32, 4, 3, 251);
      // The waves repeat after 16 rows and after 32 diagonal steps, both of which fit the picture
      // evenly. The phase enters with opposite signs, so the two sets of ripples move against each
      // other.
      float wave = std::sin((y + n * 8) * 6.2831853f / 16 + ph) * 0.5f + std::sin((x + y) * 6.2831853f / 32 - ph) * 0.3f;
      float t = 0.45f + wave * 0.22f + (n - 0.5f) * 0.3f;
      // The phase is part of the hash seed, so the sparkles on the crests change from frame to
      // frame while the noise under them stays put.
      if (wave > 0.62f && hashf(x, y, 252 + phase) > 0.5f) t = 0.85f;
      p.at(x, y) = ramp(water, t);
    }
  return p;
}

Pic stormcloud() {
  Pic p;
  std::vector<Col> cloud = {rgb(20, 20, 32), rgb(44, 44, 62), rgb(76, 74, 94), rgb(112, 108, 126), rgb(150, 146, 160)};
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++) {
      float n = fbm(x, y, 32, 32, 2, 5, 261);
      // Folding the noise around 0.5 gives zero along the lines where it crosses that value. Those
      // lines stay bright and the areas away from them darken, which makes the billows.
      float billow = std::fabs(fbm(x, y, 32, 32, 4, 3, 262) - 0.5f) * 2;
      p.at(x, y) = ramp(cloud, 0.15f + n * 0.9f - billow * 0.35f);
    }
  return p;
}

// ---- the bedroom ----

// Wine red damask: a lily motif repeated on a half-drop, so it tiles both ways.
Pic bedroompaper() {
  static const std::vector<std::string> motif = {
      "...g...",
      "..ggg..",
      ".g.g.g.",
      "gg.g.gg",
      ".gggg g",
      "...g...",
      "..ggg..",
      ".gg.gg.",
  };
  Pic p;
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++) {
      float n = fbm(x, y, 32, 32, 4, 2, 271);
      p.at(x, y) = ramp({rgb(70, 16, 26), rgb(96, 26, 36), rgb(118, 38, 46)}, 0.4f + (n - 0.5f) * 0.5f + ((x % 4 == 0) ? -0.1f : 0.0f));
    }
  Col g = rgb(176, 120, 64);
  for (int cell = 0; cell < 4; cell++) {
    // The four copies start at (5, 4), (21, 12), (5, 20) and (21, 28). The last one runs past row
    // 31 and is wrapped to the top.
    int ox = (cell % 2) * 16 + 5, oy = (cell / 2) * 16 + (cell % 2) * 8 + 4;
    for (size_t r = 0; r < motif.size(); r++)
      for (size_t c = 0; c < motif[r].size(); c++)
        if (motif[r][c] == 'g') p.wrap(ox + int(c), oy + int(r)) = (r % 3 == 0) ? mix(g, rgb(230, 190, 120), 0.4f) : g;
  }
  return p;
}

// Pale plaster coffers with a gilt rosette in each.
Pic bedroom_ceiling() {
  Pic p;
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++) {
      int lx = x % 16, ly = y % 16;
      float n = fbm(x, y, 32, 32, 4, 2, 281);
      float t = 0.6f + (n - 0.5f) * 0.2f;
      // The order of the tests settles the corners: ribs win over the shadow beside them, and the
      // shadow wins over the lit far edge.
      if (lx <= 1 || ly <= 1) t = 0.85f;
      else if (lx == 2 || ly == 2) t = 0.35f;
      else if (lx == 15 || ly == 15) t = 0.7f;
      Col c = ramp({rgb(120, 104, 92), rgb(168, 152, 134), rgb(204, 190, 168), rgb(226, 214, 192)}, t);
      // The recess runs from 2 to 15 in each coffer, so 8.5 is its middle and the rosette sits
      // centred between the ribs.
      float dx = lx - 8.5f, dy = ly - 8.5f, d = std::sqrt(dx * dx + dy * dy);
      if (d < 2.6f) c = d < 1.2f ? goldlight : gold;
      else if (d < 3.4f) c = golddark;
      p.at(x, y) = c;
    }
  return p;
}
