// Sprites: hand-made pixel art on pure black, the only colour the renderer leaves out.
// No figure uses pure black itself: outlines are near-black (12, 10, 14).
// Facing figures are drawn as their left half (16 columns) and mirrored.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include "painters.h"

// Each public function here builds one 32 by 32 picture and returns it by value. It starts from a
// black canvas, stamps rows of letters through a table that gives each letter its colour, and then
// adds single pixels or computed shapes. Later writes cover earlier ones, so the order of the
// steps is the depth order of the figure. Facing figures pass through the mirroring helper first,
// which means whatever must differ between left and right has to be painted after the stamp.
static const Col outline = rgb(12, 10, 14);
// The three golds are shared by the coin heaps, the treasure table and several other figures, so a
// change here recolours all of them together.
static const Col gold = rgb(214, 168, 56), golddark = rgb(132, 92, 28), goldlight = rgb(250, 220, 120);

// A left half mirrored into a whole row.
static std::vector<std::string> sym(const std::vector<std::string>& halves) {
  // Column x of a half comes back at column 31 - x. The half's last column, 15, therefore lands
  // beside its own copy at 16, and a line drawn there becomes two pixels wide.
  std::vector<std::string> rows;
  for (const std::string& h : halves) {
    // A row of the wrong width would shift its mirrored half out of line with the rows around it,
    // so a mistyped row ends the program with status 2 and is printed for finding.
    if (h.size() != 16) { std::fprintf(stderr, "texpaint: half row \"%s\" is not 16 wide\n", h.c_str()); std::exit(2); }
    rows.push_back(h + std::string(h.rbegin(), h.rend()));
  }
  return rows;
}

// Every figure starts from this canvas. A pixel that nothing paints keeps pure black, and so
// counts as see-through in the finished sprite.
static Pic blank() { return Pic(32, 32, rgb(0, 0, 0)); }

// The test is exact: the near-black outline colour does not count as black, so outlines act as
// walls when holes are looked for.
static bool isblack(Col c) { return c.r == 0 && c.g == 0 && c.b == 0; }

// A single black pixel walled in by the figure would show as a pinhole of floor:
// shade it instead, as the dark between leaves.
static void closeholes(Pic& p, Col shade) {
  // The outermost pixels are skipped so that all four neighbours lie inside the picture. Filling
  // in place is harmless, since a filled pixel had no black neighbour whose result could change.
  // Two black pixels side by side are both left open, because each sees the other; only gaps of
  // one pixel are closed.
  for (int y = 1; y < 31; y++)
    for (int x = 1; x < 31; x++)
      if (isblack(p.get(x, y)) && !isblack(p.get(x - 1, y)) && !isblack(p.get(x + 1, y)) && !isblack(p.get(x, y - 1)) &&
          !isblack(p.get(x, y + 1)))
        p.at(x, y) = shade;
}

// ---- Emily ----

static const std::vector<Ink> emilyinks = {
    {'k', outline}, {'A', rgb(150, 80, 42)}, {'a', rgb(108, 52, 28)}, {'s', rgb(226, 190, 162)}, {'S', rgb(182, 138, 114)},
    {'e', rgb(52, 38, 44)}, {'r', rgb(176, 82, 86)}, {'w', rgb(222, 220, 232)}, {'W', rgb(176, 176, 204)}, {'v', rgb(136, 136, 172)},
    {'b', rgb(86, 104, 168)}, {'n', rgb(70, 46, 48)},
};

// These 19 rows fill rows 0 to 18 and stop at the waist. The skirt is computed from row 19 down,
// so adding or removing a row here opens a gap or makes the two overlap.
static const std::vector<std::string> emilytop = {
    "................",
    "................",
    "...........kkkkk",
    "..........kAAAAA",
    "..........kAAaAa",
    "..........kAasss",
    "..........kAsess",
    "..........kAssss",
    "..........kAsssr",
    "..........kAAsss",
    "..........kAAAkS",
    ".........kAwwwws",
    "........kWAwwwww",
    "........kWkwwwww",
    "........kWkwwwww",
    "........kWkwWwww",
    "........kWkbbbbb",
    "........kskwwwww",
    "........kskwwWww",
};

// Her skirt, swung by `sway` columns at the hem while she walks.
static void skirt(Pic& p, float sway) {
  // These repeat the w, W and v colours of her ink table. Change them together, or the skirt will
  // no longer match the bodice.
  const Col w = rgb(222, 220, 232), W = rgb(176, 176, 204), v = rgb(136, 136, 172);
  // The skirt ends at row 30, which leaves row 31 free for the shoes that the caller paints.
  for (int y = 19; y <= 30; y++) {
    // Runs from 0 at the waist to 1 at the hem. Both the sway and the widening scale with it, so
    // the waist stays put under the bodice whatever the sway.
    float f = (y - 19) / 11.0f;
    // The half width grows from 5 to 10.5 columns. At the hem the right edge is 16 + sway + 10.5,
    // so a sway above 5.5 would carry it past the last column.
    float cx = 16 + sway * f, half = 5 + f * 5.5f;
    // The span is widened outwards to whole pixels, and the -1 makes x1 the last column painted.
    // Without sway, row 19 covers 11 to 20 and row 30 covers 5 to 26; with a sway of 3.5 the hem
    // covers 9 to 29.
    int x0 = int(std::floor(cx - half)), x1 = int(std::ceil(cx + half)) - 1;
    for (int x = x0; x <= x1; x++) {
      float u = (x + 0.5f - cx) / half;  // -1..1 across the skirt
      // The tests below run from weakest to strongest: a fold gives way to the shaded side, that
      // gives way to the hem row, and the outline on the two end columns beats them all.
      Col c = w;
      // Because u is relative to the width, the folds fan out as the skirt widens. With no sway
      // they begin at the centre and at one and two thirds of the way to each edge, though past
      // 0.6 on the right the shade hides them. The sway term slides the pattern along with the
      // cloth.
      if (std::fmod(std::fabs(u * 3.0f + sway * f * 0.2f), 1.0f) < 0.22f) c = W;  // folds
      if (u > 0.6f) c = v;                                                          // the shaded side
      if (y == 30) c = W;
      p.set(x, y, (x == x0 || x == x1) ? outline : c);
    }
  }
}

// Both poses share the same stamped upper body. The walking pose then repaints the arms, swings
// the skirt and places the shoes unevenly, which the mirrored rows cannot express.
Pic emily(bool walking) {
  Pic p = blank();
  stamp(p, sym(emilytop), emilyinks);
  const Col n = rgb(70, 46, 48);
  if (!walking) {
    skirt(p, 0);
    // The shoes sit on row 31, just under the hem, with outline pixels only on their outer sides
    // at columns 11 and 20.
    for (int x : {12, 13, 18, 19}) p.set(x, 31, n);
    p.set(11, 31, outline); p.set(20, 31, outline);
  } else {
    // Stepping out: the skirt swings back, one hand forward, the front foot showing.
    for (int y = 17; y <= 18; y++) { p.set(22, y, rgb(136, 136, 172)); p.set(23, y, outline); }
    // The near arm changes by single pixels: the skin at row 17 becomes sleeve and the hand
    // reaches down to row 19, one row lower than when standing. On the other side, the hand's
    // pixels have just been turned into sleeve shade.
    p.set(9, 17, rgb(176, 176, 204)); p.set(9, 18, rgb(226, 190, 162)); p.set(10, 19, rgb(226, 190, 162)); p.set(10, 20, outline);
    // Drawn after the arms, so where the widening skirt meets the lowered hand's outline, the
    // skirt is on top.
    skirt(p, 3.5f);
    // The near shoe is four pixels wide and the far one only two, which reads as one foot ahead of
    // the other.
    for (int x = 11; x <= 14; x++) p.set(x, 31, n);
    p.set(10, 31, outline); p.set(15, 31, outline);
    p.set(21, 31, n); p.set(22, 31, n); p.set(23, 31, outline);
  }
  return p;
}

// ---- the husband ----

Pic bluebeard() {
  // All 32 rows are given, so the figure fills the full height. Row 18 is the belt, and rows 8 to
  // 13 hold the beard; the pixels added after the stamp rely on these positions.
  static const std::vector<std::string> half = {
      "................",
      "............kkkk",
      "...........kHHHH",
      "...........kHHHH",
      "...........kHsss",
      "...........kHyys",
      "...........kHses",
      "...........kHsss",
      "...........kBsmm",
      "...........kBBBr",
      "............kBBB",
      ".........kccpBBB",
      "........kcCcppBB",
      "........kcCcpPpB",
      ".......kcCcppPpg",
      ".......kcCcpPppp",
      ".......kcCckpPpg",
      ".......kcCcSkPpp",
      ".......kcCcsklll",
      ".......kcCckpPpg",
      ".......kcCckpppp",
      ".......kcCcrkttk",
      ".......kcCcrktTk",
      "......kccCcrktTk",
      "......kccCcrktTk",
      "......kccCcrktTk",
      "......kccCcrktTk",
      "......kccCcrktTk",
      ".....kcccCcrktTk",
      ".....kcccCcrknnk",
      ".....kkkkkkknnnk",
      "...........knnnk",
  };
  Pic p = blank();
  stamp(p, sym(half), {{'k', outline}, {'H', rgb(22, 24, 46)}, {'s', rgb(206, 172, 148)}, {'S', rgb(160, 122, 102)},
                       {'e', rgb(28, 22, 34)}, {'y', rgb(18, 18, 34)}, {'m', rgb(24, 30, 70)}, {'B', rgb(30, 38, 84)}, {'b', rgb(60, 74, 136)}, {'p', rgb(74, 30, 84)},
                       {'P', rgb(112, 52, 118)}, {'g', gold}, {'c', rgb(28, 22, 32)}, {'C', rgb(52, 40, 60)},
                       {'r', rgb(124, 22, 32)}, {'l', rgb(46, 30, 24)}, {'t', rgb(42, 34, 46)}, {'T', rgb(62, 52, 66)}, {'n', rgb(34, 26, 24)}});
  // Columns 15 and 16 are the two middle ones, so the buckle sits centred on the belt of row 18.
  // Moving the belt row means moving this line as well.
  p.set(15, 18, gold); p.set(16, 18, gold);  // the belt buckle
  // Column 14 on rows 9 and 13, column 16 on row 11: set after mirroring, so that the light falls
  // unevenly and the beard does not look folded down the middle.
  for (int y : {9, 11, 13}) p.set(y == 11 ? 16 : 14, y, rgb(70, 88, 150));  // blue sheen in the beard
  p.set(13, 10, rgb(70, 88, 150)); p.set(18, 12, rgb(70, 88, 150));
  return p;
}

// ---- the prisoner ----

Pic hangingman(bool dead) {
  static const std::vector<std::string> alive = {
      ".......lm.......",
      ".......ml.......",
      ".......lm.......",
      ".......ml.......",
      "......kkkk......",
      "......kssk......",
      "......ksSk......",
      ".......ksSk.....",
      ".......ksSk.....",
      "........ksSk.kkk",
      "........ksSkkhhh",
      ".........kskhsss",
      ".........kskhess",
      "..........kkssss",
      "..........kkhsso",
      "..........kttkhS",
      ".........ktttttt",
      ".........kTtttbt",
      "..........kTtttt",
      "..........kTtTtt",
      "..........kTtttt",
      "..........kttTtt",
      "..........kTtttT",
      "..........ktTktT",
      "...........kSsk.",
      "...........kSsk.",
      "...........kSsk.",
      "...........kSsk.",
      "...........kSsk.",
      "...........kssk.",
      "............kk..",
      "................",
  };
  // A copy, because the rows of the living figure are static and shared by later calls; the dead
  // pose may change only its own.
  std::vector<std::string> half = alive;
  if (dead) {  // the head hangs forward on the chest: only the crown of hair shows
    // Only rows 9 to 15, from the upper arms to the collar, are replaced. Chains, tunic and legs
    // stay in place between the two poses, and each new row must still be 16 wide or the mirroring
    // step ends the program.
    half[9] = "........ksSk....";
    half[10] = "........ksSk....";
    half[11] = ".........ksk.kkk";
    half[12] = ".........kSkkhhh";
    half[13] = "..........kkhhhh";
    half[14] = "..........kkhhhS";
    half[15] = "..........kttkhs";
  }
  Pic p = blank();
  // The letters mean the same in both poses; skin, its shade and the tunic just take greyer
  // colours when he is dead.
  Col skin = dead ? rgb(156, 164, 148) : rgb(186, 150, 126), shade = dead ? rgb(112, 122, 110) : rgb(138, 104, 88);
  stamp(p, sym(half), {{'k', outline}, {'s', skin}, {'S', shade}, {'h', rgb(62, 46, 36)}, {'e', rgb(34, 20, 20)},
                       {'t', dead ? rgb(92, 84, 70) : rgb(112, 98, 74)}, {'T', rgb(78, 66, 50)},
                       {'l', rgb(152, 148, 142)}, {'m', rgb(84, 82, 86)}, {'b', rgb(118, 30, 30)}, {'o', rgb(90, 30, 30)}});
  if (dead) {
    // Column 17 lies right of the middle, so the streak has no twin on the left. It runs the
    // length of the tunic onto the leg, and the last pixel, at column 16 on row 25, falls in the
    // gap between the legs.
    for (int y = 17; y <= 24; y++) p.set(17, y, rgb(100, 18, 20));  // the wound's blood down the tunic
    p.set(18, 21, rgb(100, 18, 20)); p.set(16, 25, rgb(100, 18, 20));
  } else {
  }
  return p;
}

// ---- the garden ----

Pic flower(int kind) {
  // Kind 4 gives the roses and every other value the irises, so an unexpected kind still yields a
  // plant.
  Pic p = blank();
  const Col leaf = rgb(44, 104, 42), leaflit = rgb(76, 140, 58), stem = rgb(36, 84, 34);
  if (kind == 4) {  // red roses
    static const std::vector<std::string> roses = {
        "......kRRk......",
        ".....kRrRRk..kRk",
        ".....kRRrRk.kRrRk",
        "......krrk..kRRRk",
        ".kRk...s....krrk",
        "kRrRk..s.....s..",
        "kRRRk..sLl..s...",
        ".krk..lsL..s....",
        "..s..lL.s.sLl...",
        "..s.....s.s.lL..",
        "..sLl...sss.....",
        "...sLl..ss......",
        "....s..ss.......",
        "...kgggggggk....",
    };
    // The offset is tied to the number of rows: 14 rows from row 18, or 17 rows from row 15 for
    // the irises, both end on row 31. A row added to either drawing needs its offset lowered by
    // one.
    stamp(p, roses, {{'k', outline}, {'R', rgb(196, 36, 52)}, {'r', rgb(120, 16, 32)}, {'s', stem}, {'L', leaflit}, {'l', leaf},
                     {'g', rgb(60, 44, 30)}}, 8, 18);
  } else {  // violet irises on tall stems
    static const std::vector<std::string> irises = {
        "....kVk.........",
        "...kVvVk....kVk.",
        "..kVvYvVk..kVvVk",
        "...kvVvk..kVvYvVk",
        "....kvk....kvVvk",
        "....lsl.....kvk.",
        "...l.s.l....lsl.",
        "..kVkslL...l.s..",
        ".kVvVs.L.....s..",
        "kVvYvVk.l..L.s..",
        ".kvVvk.s..Ll.s.l",
        "..kvk..s.Ll..sLl",
        "...s.l.s.L...sL.",
        "...sLl.s.l..ss..",
        "...sL..ss..ss...",
        "....s...ss.s....",
        "....kgggggggk...",
    };
    stamp(p, irises, {{'k', outline}, {'V', rgb(132, 84, 196)}, {'v', rgb(78, 44, 130)}, {'Y', rgb(236, 200, 70)},
                      {'s', stem}, {'L', leaflit}, {'l', leaf}, {'g', rgb(60, 44, 30)}}, 8, 15);
  }
  // Must follow the stamp, since it looks at the finished leaves and stems. Wider gaps between the
  // stems stay open and show what lies behind the plant.
  closeholes(p, rgb(20, 44, 22));
  return p;
}

// The jet and basin come from one mirrored half of 30 rows, stamped two rows down so that they end
// exactly at the picture's lower edge. The black left between the arcs of water stays see-through.
Pic fountain() {
  static const std::vector<std::string> half = {
      "................",
      "...............w",
      ".............w.W",
      "...........w...W",
      "..........w..W.w",
      ".........w...W.W",
      "........w...kkkk",
      ".......W...kLLLL",
      ".......W..kllllq",
      "......w....kkkkk",
      "......W......kLl",
      ".....w.......kLl",
      ".....W.......kLl",
      "....w........kLl",
      "....W........kLl",
      "...w.........kLl",
      "...W.........kLl",
      "..w..........kLl",
      "..W.......kkkLLl",
      ".kkkkkkkkkkkkkkk",
      "kLLLLLLLLLLLLLLL",
      "klwwWwwqwwWwwwqW",
      "kllllllllllllllq",
      "kLlLlLlLlLlLlLlL",
      "klllllllllllllll",
      "kLlllllllllllllq",
      "kllllllllllllllq",
      ".kdllllllllllldq",
      "..kkkdddddddddkk",
      "................",
  };
  Pic p = blank();
  stamp(p, sym(half), {{'k', outline}, {'L', rgb(176, 170, 160)}, {'l', rgb(128, 124, 118)}, {'d', rgb(84, 80, 78)},
                       {'q', rgb(100, 96, 92)}, {'w', rgb(170, 214, 230)}, {'W', rgb(110, 170, 200)}}, 0, 2);
  return p;
}

// ---- treasure ----

// A heap of coins: a rounded mound, each coin a lit gold dab with a dark rim.
static void coinheap(Pic& p, float cx, int base, float halfw, float height, uint32_t seed) {
  // Scanning the whole picture and skipping what lies outside the mound clips a heap at the
  // picture's edges, whatever centre and width the caller gives.
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++) {
      // The half pixel measures from the pixel's centre; u is then -1 at the left foot of the
      // mound, 0 in the middle and 1 at the right foot.
      float u = (x + 0.5f - cx) / halfw;
      if (std::fabs(u) > 1) continue;
      // A parabola: full height in the middle, none at the feet. For the great heap (centre 16,
      // base 30, half width 13, height 11), column 16 has its top at about 19.0 and fills from row
      // 20, while column 3 has it at about 29.2 and fills row 30 only.
      float top = base - height * (1 - u * u);
      if (y < top || y > base) continue;
      // Halving x and y gives each block of 2 by 2 pixels one hash value, and so one shade: that
      // block is the coin. The seed makes heaps of the same shape differ.
      float h = hashf(x / 2, y / 2 + (x / 2) % 2, seed);
      Col c = h > 0.66f ? gold : (h > 0.33f ? rgb(180, 136, 44) : golddark);
      // A regular glint on every seventh pixel of a row, moving three columns left with each row
      // down. With seed 601, row 28 of the great heap is lit at columns 8, 15 and 22.
      if ((x + y * 3 + int(seed)) % 7 == 0) c = goldlight;
      // Exactly one row in each column passes this test, the topmost, so the crest is bright
      // whatever the hash chose.
      if (y < top + 1) c = (x % 2) ? goldlight : gold;
      // Comes last so that the dark rim wins over glints and crest at the feet and along the base
      // row.
      if (std::fabs(u) > 0.92f || y == base) c = rgb(92, 62, 20);
      p.at(x, y) = c;
    }
}

// One table serves all the piles, so a letter means the same in each drawing: small letters are
// the base colour of a gem or metal, and capitals its highlight.
static const std::vector<Ink> treasureinks = {
    {'k', outline}, {'g', gold}, {'G', goldlight}, {'o', golddark}, {'w', rgb(80, 48, 28)}, {'W', rgb(120, 76, 42)},
    {'r', rgb(200, 30, 44)}, {'R', rgb(250, 120, 130)}, {'e', rgb(40, 170, 80)}, {'E', rgb(140, 240, 160)},
    {'b', rgb(50, 80, 210)}, {'B', rgb(150, 180, 255)}, {'p', rgb(226, 224, 230)}, {'i', rgb(76, 70, 80)},
};

// The number picks one of eight piles; any other value returns the canvas unpainted, which is an
// entirely see-through sprite. Where a heap is drawn first, the objects stamped after it stand in
// front.
Pic treasure(int pile) {
  Pic p = blank();
  switch (pile) {
    case 1:  // a great heap of coins
      coinheap(p, 16, 30, 13, 11, 601);
      break;
    case 2: {  // goblets on a low heap
      coinheap(p, 16, 30, 12, 5, 602);
      static const std::vector<std::string> goblet = {"kgGggk", "kgGggk", ".kggk.", "..kg..", "..go..", ".kggk.", "kooook"};
      stamp(p, goblet, treasureinks, 8, 20);
      stamp(p, goblet, treasureinks, 17, 18);
      // Replaces one highlight on the rim of the second goblet with a red stone, so the two stamps
      // of the same drawing are not identical.
      p.set(19, 18, rgb(200, 30, 44));
      break;
    }
    case 3: {  // an open chest spilling gold
      static const std::vector<std::string> chest = {
          ".kkkkkkkkkkkkkkkkk.",
          "kwWWWWWWWWWWWWWWWwk",
          "kwooooooooooooooowk",
          "kwGgGgGgrgGgGgGgGwk",
          "kgGgGGgGgGgGgeGgGgk",
          "kowwwwwwwwwwwwwwwok",
          "kwWWWWWWgGgWWWWWWwk",
          "kwWWWWWWgkgWWWWWWwk",
          "kowwwwwwwwwwwwwwwok",
          "kwWWWWWWWWWWWWWWWwk",
          "kowwwwwwwwwwwwwwwok",
          ".kkkkkkkkkkkkkkkkk.",
      };
      stamp(p, chest, treasureinks, 6, 19);
      static const std::vector<std::string> lid = {"..kkkkkkkkkkkkkkk..", ".kwWWWWWWWWWWWWWwk.", "kwoooooooooooooowk."};
      // The lid's three rows fill rows 16 to 18, directly above the chest that starts at row 19.
      // The two offsets must move together.
      stamp(p, lid, treasureinks, 6, 16);
      break;
    }
    case 4: {  // coins and loose gems
      coinheap(p, 16, 30, 12, 8, 604);
      static const std::vector<std::string> gems = {".rR....bB...", "orro..obbo..", ".oo....oo...", "....eE....rR", "...oeeo..orro", "....oo....oo."};
      // The gems lie on the heap because they are stamped second; the dots between them have no
      // ink, which lets the coins show through.
      stamp(p, gems, treasureinks, 9, 22);
      break;
    }
    case 5: {  // stacked gold bars
      static const std::vector<std::string> bars = {
          "......kGGGGGGk......",
          ".....kgggggggok.....",
          "...kGGGGGGkGGGGGGk..",
          "..kgggggggokgggggggok",
          ".kGGGGGGkGGGGGGkGGGGGGk",
          "kgggggggogggggggogggggok",
          "koooooooooooooooooooooook",
      };
      stamp(p, bars, treasureinks, 4, 24);
      break;
    }
    case 6: {  // a closed chest bound in gold, coins spilled before it
      static const std::vector<std::string> chest = {
          "...kkkkkkkkkkkkk...",
          "..kwWWWWgWWWWWWwk..",
          ".kwWWWWWgWWWWWWWwk.",
          "kgggggggggggggggggk",
          "kwWWWWWWgGgWWWWWWwk",
          "kwWWWWWWgkgWWWWWWwk",
          "kwWWWWWWWgWWWWWWWwk",
          "kgwwwwwwwgwwwwwwwgk",
          "kwWWWWWWWgWWWWWWWwk",
          "kgggggggggggggggggk",
          ".kkkkkkkkkkkkkkkkk.",
      };
      stamp(p, chest, treasureinks, 6, 18);
      coinheap(p, 24, 31, 5, 2, 606);
      coinheap(p, 8, 31, 4, 2, 607);
      break;
    }
    case 7: {  // a jewelled crown on a heap
      coinheap(p, 16, 30, 12, 6, 608);
      static const std::vector<std::string> crown = {
          "G...G...G..",
          "gk.kgk.kgk.",
          "ggkgggkggg.",
          "gGgGrGgGbgk",
          "ogrgggggego",
          "ooooooooooo",
      };
      stamp(p, crown, treasureinks, 11, 18);
      break;
    }
    case 8: {  // a tall ewer, pearls and coins
      static const std::vector<std::string> ewer = {
          "...kGGk..",
          "..kgggGk.",
          "...kggkok",
          "..kgGggkg",
          ".kgGgggokg",
          "kgGggrggokg",
          "kgGggggggk.",
          "kgGgggggok.",
          ".kgGgggok..",
          "..kggggk...",
          "...kgok....",
          "..kggggk...",
          ".kooooook..",
      };
      stamp(p, ewer, treasureinks, 11, 17);
      // Drawn after the ewer, so the coins bury the right end of its foot on row 29.
      coinheap(p, 22, 30, 6, 3, 609);
      static const std::vector<std::string> pearls = {"p.p.p.p"};
      stamp(p, pearls, treasureinks, 5, 29);
      break;
    }
  }
  return p;
}

// ---- objects ----

Pic desk() {
  // The dots between the legs stay black, so the floor shows under the desk. Its 21 rows start at
  // row 11 and end on row 31, which puts the feet at the bottom edge.
  static const std::vector<std::string> art = {
      "........F...................",
      "........f...................",
      ".......kwk..................",
      ".......kwk.............q....",
      ".......kwk............q.....",
      ".......kwk....pppppp.kq.....",
      "......koook..pPPPPPPpkik....",
      "kkkkkkkkkkkkkkkkkkkkkkkkkkkk",
      "kWWWWWWWWWWWWWWWWWWWWWWWWWWk",
      "kwwwwwwwwwwwwwwwwwwwwwwwwwwk",
      ".kwkkkkkkkkkkkkkkkkkkkkkkwk.",
      ".kwkWWWWWWWWWkWWWWWWWWWWkwk.",
      ".kwkWwwwGwwwwkWwwwwwGwwwkwk.",
      ".kwkWwwwwwwwwkWwwwwwwwwwkwk.",
      ".kwkkkkkkkkkkkkkkkkkkkkkkwk.",
      ".kwk....................kwk.",
      ".kwk....................kwk.",
      ".kwk....................kwk.",
      ".kWk....................kWk.",
      ".kwk....................kwk.",
      ".kwk....................kwk.",
  };
  Pic p = blank();
  stamp(p, art, {{'k', outline}, {'W', rgb(128, 82, 48)}, {'w', rgb(88, 54, 30)}, {'G', gold}, {'o', golddark},
                 {'F', rgb(255, 220, 120)}, {'f', rgb(240, 140, 40)}, {'p', rgb(226, 216, 190)}, {'P', rgb(190, 178, 150)},
                 {'q', rgb(220, 220, 226)}, {'i', rgb(40, 40, 70)}}, 2, 11);
  return p;
}

// All seven rows sit at the bottom of the picture, from 25 to 31, to keep the chain low on the
// floor.
Pic necklace() {
  // Lying on the floor: the loop seen flat from above its far side, the pendant in front.
  static const std::vector<std::string> art = {
      ".......gGgGgGgGgGgg.......",
      "...gGgg...........gGgGg...",
      ".gG...................Gg..",
      "..gGg...............gGg...",
      ".....gGgGgGokoGgGgGg......",
      "..........kbBbk...........",
      "...........kbk............",
  };
  Pic p = blank();
  // Silver, as the story tells it: plain and small among his gold.
  stamp(p, art, {{'k', outline}, {'g', rgb(150, 154, 164)}, {'G', rgb(222, 226, 234)}, {'o', rgb(96, 100, 112)},
                 {'b', rgb(40, 70, 200)}, {'B', rgb(160, 190, 255)}}, 3, 25);
  return p;
}

Pic shovel() {
  // The last two rows are loose earth drawn across the tip of the blade, which makes the shovel
  // look stuck in the ground and not balanced on its point.
  static const std::vector<std::string> art = {
      "....kWWk......",
      "....kwk.......",
      ".....kwk......",
      ".....kwk......",
      "......kwk.....",
      "......kWk.....",
      "......kwk.....",
      ".......kwk....",
      ".......kwk....",
      ".......kWk....",
      "........kwk...",
      "........kwk...",
      "........kiik..",
      "......kiiSSik.",
      "......kiSSSik.",
      "......kiSSSik.",
      ".......kiSSik.",
      ".......kiSik..",
      "....ddddkikddd",
      "..ddDDddDDddDdd",
  };
  Pic p = blank();
  stamp(p, art, {{'k', outline}, {'W', rgb(150, 104, 62)}, {'w', rgb(112, 76, 44)}, {'i', rgb(86, 86, 92)}, {'S', rgb(156, 158, 166)},
                 {'d', rgb(70, 50, 34)}, {'D', rgb(98, 72, 48)}}, 9, 12);
  return p;
}

// Kind 1 is the headstone and any other value the wooden cross. Both share the mound below, which
// takes its turf or bare earth from the same number.
Pic grave(int kind) {
  Pic p = blank();
  if (kind == 1) {  // a headstone with a carved cross
    static const std::vector<std::string> stone = {
        "....kkkkkk",
        "..kkLLLLLL",
        ".kLLLLLLLL",
        ".kLlLLLLLL",
        "kLLlLLLLLk",
        "kLlLLLLLLd",
        "kLlLLLLdkk",
        "kLlLLLLdLL",
        "kLlLLLLdkk",
        "kLlLLLLLLd",
        "kLlLLLLLLd",
        "kLlLLLLLLd",
        "kLlLLLLLLd",
        "kLlLLLLLLd",
        "kmmmmmmmmm",
    };
    std::vector<std::string> half;
    // The stone is written only 10 columns wide; six dots in front bring each row to the 16 that
    // the mirroring step demands.
    for (const std::string& s : stone) half.push_back(std::string(6, '.') + s);
    stamp(p, sym(half), {{'k', outline}, {'L', rgb(134, 132, 136)}, {'l', rgb(170, 168, 170)}, {'d', rgb(74, 72, 80)}, {'m', rgb(60, 90, 44)}}, 0, 12);
  } else {  // a rough wooden cross
    static const std::vector<std::string> cross = {
        "..............kk",
        "..............kW",
        "..............kW",
        "..........kkkkkW",
        "..........kWWWWW",
        "..........kwwwww",
        "...........kkkkW",
        "..............kW",
        "..............kW",
        "..............kw",
        "..............kW",
        "..............kW",
        "..............kw",
        "..............kW",
    };
    stamp(p, sym(cross), {{'k', outline}, {'W', rgb(118, 84, 52)}, {'w', rgb(82, 56, 34)}}, 0, 10);
  }
  for (int y = 25; y < 32; y++)  // the mound of earth
    for (int x = 2; x < 30; x++) {
      // The same parabola as the coin heap, 5 rows high. In the middle the top is just above 26,
      // so filling starts at row 27; at column 2 it is about 30.6, and only row 31 is filled.
      float u = (x + 0.5f - 16) / 14, top = 31 - 5 * (1 - u * u);
      if (y < top) continue;
      // Adding the kind to the seed gives the two graves differently speckled earth.
      Col c = hashf(x, y, 620 + kind) > 0.5f ? rgb(92, 66, 44) : rgb(66, 46, 32);
      // The topmost row of each column only: grass on the old grave with the stone, paler soil on
      // the one with the cross.
      if (y < top + 1) c = kind == 1 ? rgb(60, 96, 44) : rgb(110, 80, 54);
      p.at(x, y) = c;
    }
  return p;
}

// The blade is the same in both states; blood is laid over it afterwards, so the clean dagger is
// simply the stamp.
Pic dagger(bool bloody) {
  static const std::vector<std::string> art = {
      "...............................",
      "kk...........................k.",
      "krk......................kk.kGk",
      "kRkk.................kkkSSkkgk.",
      ".kGgwwwwwk......kkkkSSSSSSSSSk.",
      ".kgGWWwwwkGkkkSSSSSSSSSSsskk...",
      "..kkkkkkkkGkssssssssskkkk......",
      "..........kgkkkkkkkkk..........",
      "...........k...................",
  };
  Pic p = blank();
  stamp(p, art, {{'k', outline}, {'g', gold}, {'G', goldlight}, {'r', rgb(200, 30, 44)}, {'R', rgb(250, 110, 120)},
                 {'w', rgb(70, 40, 30)}, {'W', rgb(104, 64, 44)}, {'S', rgb(196, 200, 210)}, {'s', rgb(130, 134, 146)}}, 0, 21);
  if (bloody) {
    Col blood = rgb(150, 14, 20), dried = rgb(96, 10, 14);
    // The whole-number division lifts the streak one row every five columns, following the slope
    // of the blade: columns 14 to 18 on row 26, 19 to 23 on row 25, 24 to 27 on row 24. The hash
    // leaves gaps, so it reads as spatter.
    for (int x = 14; x <= 27; x++)
      if (hashf(x, 0, 631) > 0.35f) { p.set(x, 26 - (x - 14) / 5, blood); }
    for (int x = 16; x <= 24; x += 3) p.set(x, 27, dried);
    // These pixels lie clear of the blade on the rows beneath it, as drops on the floor.
    p.set(20, 29, blood); p.set(21, 29, blood); p.set(21, 30, dried);
    p.set(25, 30, blood); p.set(13, 30, dried); p.set(14, 30, blood);
  }
  return p;
}

Pic tree() {
  Pic p = blank();
  // The crown: overlapping round clumps, lit from above on the left.
  const float clumps[][3] = {{16, 8, 7}, {9, 11, 6}, {23, 11, 6}, {12, 5, 5}, {20, 5, 5}, {5, 15, 4.5f}, {27, 15, 4.5f},
                             {11, 16, 5}, {21, 16, 5}, {16, 14, 6}};
  std::vector<Col> leaf = {rgb(14, 30, 18), rgb(26, 54, 28), rgb(42, 80, 38), rgb(66, 106, 50), rgb(96, 132, 64)};
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++) {
      int best = -1; float bd = 1e9f;
      // The bound is the number of clumps in the table above and has to change with it.
      for (int i = 0; i < 10; i++) {
        float dx = x + 0.5f - clumps[i][0], dy = y + 0.5f - clumps[i][1], d = std::sqrt(dx * dx + dy * dy) / clumps[i][2];
        // Of the clumps covering a pixel, the one with the lowest centre on the picture wins, as
        // if it hung in front; the small tolerance lets the later entry win a tie. Pixel (16, 12)
        // lies in the clumps centred at rows 8 and 14, and takes the one at 14.
        if (d < 1 && (best < 0 || clumps[i][1] > clumps[best][1] - 0.01f)) { if (d < 1) { best = i; bd = d; } }
      }
      if (best < 0) continue;
      float dx = x + 0.5f - clumps[best][0], dy = y + 0.5f - clumps[best][1];
      // Brightness falls from the upper left to the lower right of each clump and a little towards
      // its rim, with noise for leaves. Leaving the noise out, the centre gives 0.55, and a point
      // 0.8 of the way out gives about 0.81 at the upper left and 0.05 at the lower right.
      float t = 0.55f - (dx + dy) / (clumps[best][2] * 3.0f) + (hashf(x, y, 641) - 0.5f) * 0.35f - bd * 0.15f;
      // The outer 12 percent of the winning clump is drawn dark, which separates it from the
      // clumps behind it and also outlines the crown.
      p.at(x, y) = bd > 0.88f ? rgb(10, 22, 12) : ramp(leaf, t);
    }
  static const std::vector<std::string> trunk = {
      "..............kk",
      ".............kwb",
      "..........k..kwb",
      "...........kkwbb",
      ".............kwb",
      ".............kwb",
      ".............kwb",
      ".............kwb",
      "............kwbb",
      "...........kwwbb",
      "..........kwwbbw",
      "........kkwwbkkw",
  };
  // Stamped over the crown, so the upper trunk and its branch stand in front of the leaves.
  stamp(p, sym(trunk), {{'k', outline}, {'w', rgb(84, 62, 44)}, {'b', rgb(56, 40, 28)}}, 0, 20);
  closeholes(p, rgb(10, 22, 12));  // where the trunk meets the crown
  return p;
}

// A longcase clock: hood and dial, the pendulum behind its glass, the plinth.
Pic clock() {
  static const std::vector<std::string> half = {
      "..........kkkkkk",
      ".........kGggggg",
      "........kwwWWWWW",
      "........kwWWWWWW",
      "........kwWWWWWW",
      "........kwWWWWWW",
      "........kwWWWWWW",
      "........kwWWWWWW",
      "........kwWWWWWW",
      "........kwWWWWWW",
      "........kgggggggg",
      ".........kwwWWWW",
      "..........kwWkkk",
      "..........kwkgnn",
      "..........kwknnn",
      "..........kwknnn",
      "..........kwknnn",
      "..........kwknnn",
      "..........kwknnG",
      "..........kwknGg",
      "..........kwknnG",
      "..........kwkknn",
      "..........kwWkkk",
      "..........kwWWWW",
      ".........kgggggg",
      ".........kwwWWWW",
      ".........kwWWWWW",
      ".........kwWkkkk",
      ".........kwWkWWW",
      ".........kwWkWWW",
      "........kwwwwwww",
      "........kkkkkkkk",
  };
  std::vector<std::string> h = half;
  // Pads a short row with dots and cuts a long one, so the mirroring step's width check cannot end
  // the program here.
  for (std::string& s : h) s.resize(16, '.');
  Pic p = blank();
  stamp(p, sym(h), {{'k', outline}, {'w', rgb(74, 34, 24)}, {'W', rgb(110, 54, 36)}, {'g', golddark}, {'G', gold},
                    {'p', rgb(222, 212, 186)}, {'P', rgb(40, 34, 30)}, {'n', rgb(28, 20, 18)}});
  // The round dial in the hood: brass rim, marks at twelve and six, hands at a quarter past.
  for (int y = 2; y <= 10; y++)
    for (int x = 11; x <= 20; x++) {
      // Distances are taken from pixel centres to (16, 6.5), the middle of the hood. On row 6,
      // columns 13 to 18 are within 2.5 and become the pale face, while 12 and 19 are at 3.5 and
      // become the gold rim. From 4.0 outwards the wood stays.
      float dx = x + 0.5f - 16, dy = y + 0.5f - 6.5f, d = std::sqrt(dx * dx + dy * dy);
      if (d < 3.1f) p.set(x, y, rgb(222, 212, 186));
      else if (d < 4.0f) p.set(x, y, d < 3.6f ? gold : golddark);
    }
  Col hand = rgb(30, 24, 22);
  p.set(15, 4, hand); p.set(16, 4, hand); p.set(15, 9, hand); p.set(16, 9, hand);
  // One hand points up from the centre and the other to the right. They are set after mirroring,
  // or each would have a twin on the other side.
  p.set(15, 5, hand); p.set(15, 6, hand); p.set(16, 6, hand); p.set(17, 6, hand); p.set(18, 6, hand);
  // The rod runs from the first row of the window to the top of the bob, covering the bob's
  // uppermost pixels on row 18. Both ends depend on the rows of the drawing above.
  for (int y = 13; y <= 18; y++) { p.set(15, y, golddark); p.set(16, y, golddark); }  // the pendulum rod
  return p;
}
