// Walls with something on them. Each starts from the surface it stands in, so its
// left and right edges carry on the masonry of the plain wall beside it.
#include <algorithm>
#include <cmath>
#include "painters.h"
#include "surfaces.h"

static const Col iron = rgb(58, 56, 60), ironlit = rgb(110, 108, 112), irondeep = rgb(22, 20, 24);
static const Col gold = rgb(214, 168, 56), golddark = rgb(132, 92, 28), goldlight = rgb(250, 220, 120);
static const Col soot = rgb(14, 12, 12);

// Warm light falling on a wall around a flame.
static void glow(Pic& p, float cx, float cy, float radius, Col tint, float strength) {
  for (int y = 0; y < p.h; y++)
    for (int x = 0; x < p.w; x++) {
      float dx = x + 0.5f - cx, dy = y + 0.5f - cy, d = std::sqrt(dx * dx + dy * dy);
      if (d < radius) {
        float k = (1 - d / radius) * strength;
        Col c = p.at(x, y);
        p.at(x, y) = rgb(int(c.r + (tint.r * c.r / 255.0f) * k * 1.6f), int(c.g + (tint.g * c.g / 255.0f) * k * 1.2f), int(c.b + (tint.b * c.b / 255.0f) * k * 0.6f));
      }
    }
}

static void flame(Pic& p, int cx, int base, int height) {
  for (int y = 0; y < height; y++) {
    float f = float(y) / height;  // 0 at the base
    int half = int(std::lround((1 - f) * 2.4f + (y % 2) * 0.3f));
    for (int dx = -half; dx <= half; dx++) {
      float k = std::fabs(float(dx)) / (half + 1);
      Col c = k < 0.34f && f < 0.6f ? rgb(255, 236, 150) : (k < 0.67f ? rgb(250, 168, 48) : rgb(204, 78, 24));
      p.set(cx + dx + (y > height / 2 ? (y % 3 == 0 ? 1 : 0) : 0), base - y, c);
    }
  }
}

Pic castle_dec(int variant) {
  Pic p = castle_walls();
  static const std::vector<Ink> inks = {{'k', irondeep}, {'i', iron}, {'l', ironlit}, {'w', rgb(92, 58, 32)}, {'W', rgb(132, 90, 52)},
                                        {'r', rgb(120, 18, 26)}, {'R', rgb(160, 32, 40)}, {'d', rgb(74, 10, 18)}, {'g', gold}, {'G', goldlight}, {'o', golddark}};
  if (variant == 1) {  // a torch in an iron sconce
    glow(p, 16, 10, 15, rgb(255, 170, 80), 0.7f);
    static const std::vector<std::string> sconce = {
        ".kWWk.",
        ".kwWk.",
        ".kwwk.",
        "kilWik",
        ".kwwk.",
        "..ww..",
        "..ww..",
        "..ww..",
        ".kllk.",
        "kiiiik",
        "..ik..",
        "..ik..",
        ".kiik.",
    };
    stamp(p, sconce, inks, 13, 11);
    flame(p, 15, 11, 8);
  }
  if (variant == 2) {  // a hanging banner with the house's golden key
    static const std::vector<std::string> banner = {
        "Gkllllllllllllllk G",
        "..orrrrrrrrrrrro...",
        "..gRRRrrRRRrrRRg...",
        "..gRrrrrRrrrrrRg...",
        "..gRrrrrGGrrrrRg...",
        "..gRrrrGooGrrrRg...",
        "..gRrrrGooGrrrRg...",
        "..gRrrrrGGrrrrRg...",
        "..gRrrrrgorrrrRg...",
        "..gRrrrrgorrrrRg...",
        "..gRrrrrgGGrrrRg...",
        "..gRrrrrgorrrrRg...",
        "..gRrrrrgGGrrrRg...",
        "..gRrrrrgorrrrRg...",
        "..gRrdrrrrrrdrRg...",
        "..gRrdrrrrrrdrRg...",
        "..gRrdrrrrrrdrRg...",
        "..gRrdrrrrrrdrRg...",
        "..gRrdrrrrrrdrRg...",
        "..gRrdrrddrrdrRg...",
        "..gRrrrrddrrrrRg...",
        "..gRrrrg..grrrRg...",
        "..gRrrg....grrRg...",
        "..gRrg......grRg...",
        "..gRg........gRg...",
        "..gg..........gg...",
    };
    stamp(p, banner, inks, 7, 2);
    for (int y = 3; y < 28; y++) p.blend(24, y + 1, rgb(20, 18, 22), 0.5f);  // its shadow on the stone
  }
  if (variant == 3) {  // a portrait of a pale lady in a gilt frame
    static const std::vector<std::string> portrait = {
        "oggggggggggggo",
        "gGooooooooooGg",
        "go1111111111og",
        "go1112222111og",
        "go1122222211og",
        "go1223333221og",
        "go1233443321og",
        "go1235445321og",
        "go1233333321og",
        "go1223333221og",
        "go1222333221og",
        "go1122332211og",
        "go1122552211og",
        "go1165555611og",
        "go1666556661og",
        "go6666666666og",
        "go6666776666og",
        "go6666666666og",
        "gGooooooooooGg",
        "oggggggggggggo",
    };
    std::vector<Ink> pin = inks;
    pin.push_back({'1', rgb(26, 34, 26)}); pin.push_back({'2', rgb(44, 30, 22)});  // dark ground, her hair
    pin.push_back({'3', rgb(208, 182, 160)}); pin.push_back({'4', rgb(60, 40, 40)});  // face, eyes
    pin.push_back({'5', rgb(186, 160, 140)}); pin.push_back({'6', rgb(46, 50, 86)});  // throat, gown
    pin.push_back({'7', rgb(200, 200, 210)});                                          // a pearl
    stamp(p, portrait, pin, 9, 5);
    for (int y = 6; y < 26; y++) p.blend(23, y, rgb(20, 18, 22), 0.5f);
  }
  return p;
}

Pic torture_devicewall(int variant) {
  Pic p = torture_walls(1);
  static const std::vector<Ink> inks = {{'k', irondeep}, {'i', iron}, {'l', ironlit}, {'w', rgb(70, 44, 26)}, {'W', rgb(108, 72, 42)},
                                        {'r', rgb(96, 44, 24)}, {'b', rgb(90, 12, 14)}};
  if (variant == 1) {  // a rack of tools: tongs, a saw, a hook and a brand
    static const std::vector<std::string> rack = {
        "WWWWWWWWWWWWWWWWWWWWWWWWWW",
        "wwwwwwwwwwwwwwwwwwwwwwwwww",
        "..k.....k......k.......k..",
        "..i.....l......i.......l..",
        ".lil...klk.....i......kik.",
        ".i.i...kik.....i.......i..",
        ".i.i...kik.....i.......i..",
        ".l.l...kik.....i.......i..",
        "i...i..kik.....i.......i..",
        "i...i..kik.....il......i..",
        "i...i..kik.....i.i.....i..",
        "l...l..kik.....i..i....i..",
        "i...i..kikk....ii.i....i..",
        "ib..i..kilk.....iii....i..",
        "bb..b..kilk............ir.",
        ".......kilk...........rrr.",
        ".......kilk...........rbr.",
        ".......kik.............r..",
        ".......kk.................",
    };
    stamp(p, rack, inks, 3, 5);
  }
  if (variant == 2) {  // a breaking wheel hung on the wall
    float cx = 16, cy = 15;
    for (int y = 0; y < 32; y++)
      for (int x = 0; x < 32; x++) {
        float dx = x + 0.5f - cx, dy = y + 0.5f - cy, d = std::sqrt(dx * dx + dy * dy);
        float a = std::atan2(dy, dx);
        if (d >= 9 && d < 11.2f) p.at(x, y) = d < 10 ? rgb(116, 78, 46) : rgb(74, 46, 26);
        else if (d >= 11.2f && d < 12.2f && std::fmod(a + 7.0f, 0.5236f) < 0.12f) p.at(x, y) = ironlit;  // spikes
        else if (d < 9 && std::fmod(a + 7.0f, 0.7854f) < 0.16f) p.at(x, y) = rgb(96, 62, 36);         // spokes
        if (d < 2.5f) p.at(x, y) = d < 1.2f ? irondeep : iron;
      }
    for (int y = 0; y < 32; y++) p.blend(27, y, rgb(12, 12, 10), y > 5 && y < 26 ? 0.4f : 0.0f);
    p.set(10, 20, rgb(90, 12, 14)); p.set(11, 21, rgb(90, 12, 14)); p.set(10, 22, rgb(70, 10, 12));
  }
  return p;
}

Pic armory_weapons(int variant) {
  Pic p = armory_wall();
  static const std::vector<Ink> inks = {{'k', irondeep}, {'i', iron}, {'l', ironlit}, {'s', rgb(168, 172, 180)}, {'S', rgb(216, 220, 226)},
                                        {'w', rgb(80, 50, 28)}, {'W', rgb(120, 80, 46)}, {'g', gold}, {'o', golddark},
                                        {'r', rgb(126, 24, 30)}, {'R', rgb(164, 40, 44)}, {'c', rgb(210, 204, 190)}};
  if (variant == 1) {  // hung in rows: five swords point down above, three shields below
    static const std::vector<std::string> swords = {
        ".og.",
        "oggo",
        ".ww.",
        ".ww.",
        "sSSs",
        ".Ss.",
        ".Ss.",
        ".Ss.",
        ".Ss.",
        ".Ss.",
        ".Ss.",
        "..s.",
    };
    for (int i = 0; i < 5; i++) stamp(p, swords, inks, 1 + 6 * i, 1);
    static const std::vector<std::string> shield = {
        "kkkkkkk",
        "kRRcRRk",
        "kRRcRRk",
        "kcccccK",
        "kRRcRRk",
        ".kRcRk.",
        "..kck..",
        "...k...",
    };
    for (int i = 0; i < 3; i++) stamp(p, shield, {{'k', irondeep}, {'K', irondeep}, {'R', rgb(164, 40, 44)}, {'c', rgb(210, 204, 190)}}, 2 + 10 * i, 17);
    for (int x = 0; x < 32; x++) p.at(x, 15) = rgb(80, 50, 28);  // the rail the shields hang from
  }
  if (variant == 2) {  // a rack of six spears above a row of four axes
    static const std::vector<std::string> spear = {
        ".l.",
        "lSl",
        "sSs",
        ".s.",
        ".w.",
        ".w.",
        ".W.",
        ".w.",
        ".w.",
        ".W.",
        ".w.",
        ".w.",
        ".W.",
        ".w.",
    };
    for (int i = 0; i < 6; i++) stamp(p, spear, inks, 1 + 5 * i, 0);
    for (int x = 0; x < 32; x++) { p.at(x, 5) = rgb(120, 80, 46); p.at(x, 6) = rgb(80, 50, 28); }
    static const std::vector<std::string> axe = {
        "sSs..",
        "sSSw.",
        "sSSw.",
        "sSs..",
        "...w.",
        "...W.",
        "...w.",
        "...w.",
        "...W.",
        "...w.",
    };
    for (int i = 0; i < 4; i++) stamp(p, axe, inks, 1 + 8 * i, 18);
    for (int x = 0; x < 32; x++) { p.at(x, 17) = rgb(120, 80, 46); p.at(x, 28) = rgb(80, 50, 28); }
  }
  return p;
}

Pic treasury_dec(int variant) {
  Pic p = treasury_wall();
  static const std::vector<Ink> inks = {{'g', gold}, {'G', goldlight}, {'o', golddark}, {'k', rgb(40, 24, 16)},
                                        {'r', rgb(140, 20, 30)}, {'b', rgb(40, 70, 160)}, {'n', rgb(30, 20, 20)}, {'N', rgb(52, 36, 30)}};
  if (variant == 1) {  // a golden crest under a crown
    static const std::vector<std::string> crest = {
        "..g..g..g..g..",
        "..gGogGogGog..",
        "..ggggggggggg.",
        ".oggggggggggo.",
        "ogGGGGGGGGGGgo",
        "ogGrrrrrbbbbgo",
        "ogGrrrrrbbbbgo",
        "ogGrrrrrbbbbgo",
        "ogGrrrrrbbbbgo",
        "ogGGGGGGGGGGgo",
        "ogGbbbbbrrrrgo",
        ".ogbbbbbrrrgo.",
        ".ogGbbbbrrrgo.",
        "..ogGbbbrrgo..",
        "...ogGbbrgo...",
        "....oggggo....",
        ".....oggo.....",
    };
    stamp(p, crest, inks, 9, 1);
  }
  if (variant == 2) {  // an arched niche holding a golden chalice
    static const std::vector<std::string> niche = {
        "....oooooooo....",
        "..ooNNNNNNNNoo..",
        ".oNNnnnnnnnnNNo.",
        ".oNnnnnnnnnnnNo.",
        "oNnnnnnnnnnnnnNo",
        "oNnnngGGGGgnnnNo",
        "oNnnnGgggggnnnNo",
        "oNnnnGgrgggnnnNo",
        "oNnnnogggggnnnNo",
        "oNnnnnoggggnnnNo",
        "oNnnnnnogonnnnNo",
        "oNnnnnnngnnnnnNo",
        "oNnnnnnngnnnnnNo",
        "oNnnnnnGgonnnnNo",
        "oNnnnngggggnnnNo",
        "oGGGGGGGGGGGGGGo",
        "oggggggggggggggo",
        "oooooooooooooooo",
    };
    stamp(p, niche, inks, 8, 2);
  }
  return p;
}

// A balustrade along the gallery: rail and balusters over a drop into shadow.
Pic banister(int variant) {
  Pic p;
  bool stone = variant == 2;
  std::vector<Col> mat = stone ? std::vector<Col>{rgb(70, 68, 72), rgb(118, 114, 114), rgb(160, 156, 150), rgb(190, 186, 176)}
                               : std::vector<Col>{rgb(56, 34, 22), rgb(96, 60, 36), rgb(136, 92, 56), rgb(170, 124, 78)};
  int rail = stone ? 13 : 14;
  // Beyond the rail: the hall's far wall in shadow above, and between the balusters the
  // floor far below, foreshortened and lit a little more where it comes nearer.
  Pic wall = castle_walls(), floor = castle_floor();
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++)
      p.at(x, y) = y < rail ? scale(wall.at(x, y + 6), 0.40f - y * 0.008f)
                            : scale(floor.at(x, (y - rail) * 3 % 32), 0.30f + (y - rail) * 0.016f);
  for (int x = 0; x < 32; x++) {
    float g = hashf(x, 0, 302) * 0.1f;
    p.at(x, rail) = ramp(mat, 0.95f); p.at(x, rail + 1) = ramp(mat, 0.7f + g); p.at(x, rail + 2) = ramp(mat, 0.55f + g);
    p.at(x, rail + 3) = ramp(mat, 0.2f);
    for (int y = 28; y < 32; y++) p.at(x, y) = ramp(mat, y == 28 ? 0.9f : 0.55f - (y - 29) * 0.1f + g);
  }
  // One baluster profile, widths per row from the rail down to the base.
  static const int wood[] = {1, 1, 2, 2, 3, 3, 2, 1, 1, 2, 3, 2};
  static const int urn[] = {2, 1, 1, 2, 3, 3, 3, 2, 2, 1, 1, 2};
  for (int b = 0; b < 4; b++) {
    int cx = b * 8 + 4;
    for (int r = 0; r < 11; r++) {
      int y = rail + 4 + r, half = stone ? urn[r] : wood[r];
      for (int dx = -half; dx <= half - 1; dx++) {
        float t = 0.75f - (dx + half) * 0.55f / (2 * half) ;
        p.set(cx + dx, y, ramp(mat, t));
      }
      p.set(cx + half, y, ramp(mat, 0.05f));  // shadow side
    }
  }
  return p;
}

// ---- doors ----

struct DoorLook {
  std::vector<Col> wood;
  int plank;         // plank width
  bool doubleleaf;   // two leaves meeting in the middle
};

static bool inleaf(int x, int y) {
  if (x < 7 || x > 24) return false;
  if (y >= 14) return y <= 31;
  float dx = x + 0.5f - 16, dy = y + 0.5f - 14;
  return dx * dx + dy * dy <= 81;
}
static bool inframe(int x, int y) {
  if (x < 5 || x > 26) return false;
  if (y >= 14) return true;
  float dx = x + 0.5f - 16, dy = y + 0.5f - 14;
  return dx * dx + dy * dy <= 121;
}

static void studs(Pic& p, int y, Col c, Col shine) {
  for (int x = 9; x <= 22; x += 4) { p.set(x, y, c); p.set(x, y - 1, shine); }
}

static void strap(Pic& p, int y, int x0, int x1, Col c, Col lit) {
  for (int x = x0; x <= x1; x++) { p.set(x, y, lit); p.set(x, y + 1, c); }
  p.set(x1, y, c); p.set(x1 + 1, y + 1, c);
}

static void ringhandle(Pic& p, int cx, int cy, Col c, Col lit) {
  static const std::vector<std::string> ring = {".lc.", "l..c", "l..c", ".cc."};
  stamp(p, ring, {{'l', lit}, {'c', c}}, cx - 2, cy - 1);
  p.set(cx - 1, cy - 2, irondeep); p.set(cx, cy - 2, irondeep);
}

// Chains crossed over the leaf and a padlock where they meet.
static void chained(Pic& p) {
  Col lit = rgb(176, 174, 170), mid = rgb(104, 102, 104), deep = rgb(34, 32, 36);
  auto chain = [&](int x0, int y0, int x1, int y1) {
    int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= n; i++) {
      int x = x0 + (x1 - x0) * i / n, y = y0 + (y1 - y0) * i / n;
      bool link = (i / 2) % 2 == 0;
      p.set(x, y, link ? lit : mid); p.set(x, y + 1, link ? mid : deep);
    }
  };
  chain(6, 9, 26, 29);
  chain(25, 9, 5, 29);
  static const std::vector<std::string> lock = {
      "..kllk..",
      ".kl..lk.",
      ".l....l.",
      "kggggggk",
      "gGGGGGGo",
      "gGGkkGGo",
      "gGGkkGGo",
      "gGGGkGGo",
      "ogggggoo",
  };
  stamp(p, lock, {{'k', deep}, {'l', lit}, {'g', rgb(150, 110, 40)}, {'G', rgb(196, 150, 60)}, {'o', rgb(96, 66, 24)}}, 12, 16);
}

Pic door(int which, bool locked) {
  Pic p = which == 2 ? torture_walls(1) : which == 3 ? armory_wall() : which == 5 ? garden_wall(false, false)
        : which == 6 ? lake_wall2() : castle_walls();
  DoorLook look{{rgb(60, 36, 20), rgb(98, 62, 34), rgb(134, 90, 52), rgb(160, 114, 70)}, 4, false};
  if (which == 1) look.wood = {rgb(40, 20, 14), rgb(70, 38, 24), rgb(100, 58, 36), rgb(124, 76, 48)};
  if (which == 2) look.wood = {rgb(20, 16, 14), rgb(38, 30, 24), rgb(58, 46, 36), rgb(76, 62, 48)};
  if (which == 3) look.wood = {rgb(52, 52, 58), rgb(84, 84, 92), rgb(112, 112, 120), rgb(140, 140, 146)};
  if (which == 4) look.wood = {rgb(24, 56, 38), rgb(40, 86, 56), rgb(60, 114, 74), rgb(86, 140, 94)};
  if (which == 5) { look.wood = {rgb(66, 60, 52), rgb(104, 96, 84), rgb(136, 126, 110), rgb(160, 150, 130)}; look.doubleleaf = true; }
  if (which == 6) look.wood = {rgb(28, 52, 60), rgb(46, 80, 90), rgb(70, 108, 114), rgb(96, 130, 132)};
  if (which == 7) look.wood = {rgb(18, 8, 10), rgb(36, 14, 18), rgb(58, 20, 26), rgb(84, 28, 34)};
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++) {
      if (!inframe(x, y)) continue;
      if (!inleaf(x, y)) {  // the arch of dressed stones around the leaf
        float dx = x + 0.5f - 16, dy = y + 0.5f - 14;
        int seg = y >= 14 ? y / 4 : int((std::atan2(dy, dx) + 3.2f) * 2.6f);
        float t = 0.55f + (hashf(seg, x < 16, 311) - 0.5f) * 0.3f;
        bool joint = y >= 14 ? (y % 4 == 0) : false;
        Col c = ramp({rgb(54, 52, 58), rgb(98, 96, 102), rgb(142, 138, 138), rgb(176, 170, 164)}, joint ? 0.1f : t);
        if (!inleaf(x + 1, y) && inleaf(x - 1, y)) c = scale(c, 0.6f);
        p.at(x, y) = c;
        continue;
      }
      int lx = x - 7;
      int pl = lx / look.plank;
      float g = vnoise(x * 1.0f, y * 0.2f, 32, 8, 320 + which) * 0.6f + hashf(x, y, 321) * 0.2f;
      float t = 0.3f + g * 0.5f + (hashf(pl, which, 322) - 0.5f) * 0.2f;
      if (lx % look.plank == 0) t -= 0.3f;
      if (look.doubleleaf && (x == 15 || x == 16)) t = x == 15 ? 0.0f : 0.85f;
      Col c = ramp(look.wood, t);
      if (!inleaf(x, y - 1)) c = scale(c, 0.5f);  // shade under the arch
      p.at(x, y) = c;
    }
  Col shine = ironlit;
  switch (which) {
    case 0:  // the common oak door: strap hinges and a ring
      strap(p, 11, 7, 19, iron, ironlit); strap(p, 25, 7, 19, iron, ironlit);
      ringhandle(p, 21, 19, iron, ironlit);
      break;
    case 1:  // treasury: gilded bands and studs, a lion's ring
      for (int y : {10, 18, 26}) { strap(p, y, 7, 24, golddark, gold); studs(p, y + 3, gold, goldlight); }
      ringhandle(p, 16, 21, golddark, goldlight);
      break;
    case 2: {  // torture chamber: black iron-bound wood, a grille at eye height
      for (int y : {9, 17, 25}) strap(p, y, 7, 24, irondeep, iron);
      for (int y = 11; y <= 15; y++)
        for (int x = 12; x <= 19; x++) p.at(x, y) = (x % 2 == 0 || y == 11 || y == 15) ? iron : rgb(6, 4, 4);
      for (int y = 20; y <= 30; y += 5) studs(p, y, iron, shine);
      break;
    }
    case 3:  // armory: steel plates crossed by a lattice of straps, riveted
      for (int y = 6; y < 32; y++)
        for (int x = 7; x <= 24; x++)
          if (inleaf(x, y) && ((x + y) % 8 == 0 || (x - y + 64) % 8 == 0)) p.at(x, y) = (x + y) % 8 == 0 ? irondeep : ironlit;
      ringhandle(p, 21, 20, irondeep, ironlit);
      break;
    case 4:  // garden: green planks with a round leaded window
      for (int y = 7; y <= 14; y++)
        for (int x = 12; x <= 19; x++) {
          float dx = x + 0.5f - 16, dy = y + 0.5f - 11, d = dx * dx + dy * dy;
          if (d <= 16) p.at(x, y) = (x == 15 || y == 10) ? irondeep : ((x + y) % 3 ? rgb(150, 196, 170) : rgb(190, 222, 196));
          else if (d <= 20) p.at(x, y) = rgb(150, 110, 50);
        }
      strap(p, 18, 7, 24, rgb(120, 90, 40), rgb(196, 160, 80)); strap(p, 27, 7, 24, rgb(120, 90, 40), rgb(196, 160, 80));
      p.set(21, 22, rgb(196, 160, 80)); p.set(21, 23, rgb(120, 90, 40));
      break;
    case 5:  // kingdom: a weathered double door with two great rings
      for (int y : {12, 24}) { strap(p, y, 7, 13, iron, ironlit); strap(p, y, 18, 24, iron, ironlit); }
      ringhandle(p, 13, 19, iron, ironlit); ringhandle(p, 19, 19, iron, ironlit);
      break;
    case 6:  // lake: sea-stained planks, rusted bands, weed at the foot
      for (int y : {11, 23}) strap(p, y, 7, 24, rgb(88, 46, 24), rgb(140, 80, 44));
      for (int x = 7; x <= 24; x++)
        for (int y = 28; y < 32; y++) if (hashf(x, y, 331) > 0.35f) p.at(x, y) = rgb(36, 86, 54);
      for (int x : {10, 19}) for (int y = 13; y < 22; y++) if (hashf(x, y, 332) > 0.4f) p.blend(x, y, rgb(140, 70, 30), 0.6f);
      ringhandle(p, 21, 18, rgb(88, 46, 24), rgb(140, 80, 44));
      break;
    case 7: {  // the final door: black lacquer, blood-red panels, a great keyhole
      for (int y = 9; y < 31; y++)
        for (int x = 9; x <= 22; x++) {
          bool panel = (y >= 9 && y <= 17) || (y >= 21 && y <= 29);
          bool rim = panel && (x == 9 || x == 22 || y == 9 || y == 17 || y == 21 || y == 29);
          bool split = x == 15 || x == 16;
          if (rim || (panel && split)) p.at(x, y) = rgb(128, 18, 24);
        }
      static const std::vector<std::string> plate = {
          ".oggo.",
          "ogGGgo",
          "gGkkGg",
          "gGkkGg",
          "ogkkgo",
          ".gkkg.",
          ".ogGo.",
          "..oo..",
      };
      stamp(p, plate, {{'o', golddark}, {'g', gold}, {'G', goldlight}, {'k', rgb(4, 2, 2)}}, 13, 16);
      static const std::vector<std::string> skull = {".ccc.", "ckckc", "ccccc", ".c.c."};
      stamp(p, skull, {{'c', rgb(210, 200, 180)}, {'k', rgb(20, 8, 8)}}, 14, 9);
      break;
    }
  }
  if (locked) chained(p);
  return p;
}

// ---- library ----

Pic bookcase(int variant) {
  Pic p;
  std::vector<Col> wood = {rgb(40, 24, 16), rgb(70, 44, 28), rgb(104, 68, 42), rgb(136, 94, 58)};
  std::vector<Col> leather = {rgb(110, 26, 30), rgb(40, 70, 44), rgb(36, 46, 90), rgb(118, 78, 40), rgb(150, 120, 60), rgb(80, 30, 70), rgb(140, 60, 36), rgb(60, 54, 50)};
  Rng r(400 + variant);
  const int tops[] = {2, 11, 20};
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++) p.at(x, y) = rgb(22, 14, 10);  // the dark back of the shelves
  for (int s = 0; s < 3; s++) {
    int top = tops[s], bottom = top + 6;
    int x = 2;
    while (x < 30) {
      int bw = r.pick(1, 3), bh = r.pick(4, 7);
      if (x + bw > 30) bw = 30 - x;
      if (r.chance(0.08f) && x < 28) { x += 1; continue; }  // a gap on the shelf
      Col c = leather[r.pick(0, int(leather.size()) - 1)];
      for (int bx = x; bx < x + bw; bx++)
        for (int by = bottom - bh + 1; by <= bottom; by++) {
          Col k = bx == x ? mix(c, rgb(255, 240, 210), 0.25f) : (bx == x + bw - 1 && bw > 1 ? scale(c, 0.6f) : c);
          if (by == bottom - bh + 2 || by == bottom - 1) k = mix(k, gold, 0.55f);  // gilt bands on the spine
          p.at(bx, by) = k;
        }
      x += bw;
    }
  }
  if (variant == 2) {  // the secret case: a gap on the middle shelf beside one book pulled out
    for (int y = 11; y <= 17; y++)
      for (int x = 20; x <= 23; x++) p.at(x, y) = rgb(22, 14, 10);
    // The book that sits out: its spine wider and lit, its side showing, a shadow beside it.
    for (int y = 10; y <= 17; y++) {
      for (int x = 14; x <= 17; x++) p.at(x, y) = x == 14 ? rgb(196, 150, 90) : rgb(150, 108, 56);
      p.at(18, y) = rgb(96, 66, 34);
      p.at(19, y) = rgb(10, 6, 4);
    }
    p.at(15, 12) = gold; p.at(16, 12) = gold; p.at(15, 15) = gold; p.at(16, 15) = gold;
  }
  for (int x = 0; x < 32; x++) {  // cornice, shelves and plinth
    for (int y : {0, 1}) p.at(x, y) = ramp(wood, y == 0 ? 0.9f : 0.5f);
    for (int s = 0; s < 3; s++) { p.at(x, tops[s] + 7) = ramp(wood, 0.85f); p.at(x, tops[s] + 8) = ramp(wood, 0.4f); }
    for (int y = 29; y < 32; y++) p.at(x, y) = ramp(wood, 0.75f - (y - 29) * 0.2f);
  }
  for (int y = 0; y < 32; y++) {  // uprights, half of one at each edge so neighbours join
    p.at(0, y) = ramp(wood, 0.55f); p.at(1, y) = ramp(wood, 0.2f);
    p.at(30, y) = ramp(wood, 0.9f); p.at(31, y) = ramp(wood, 0.6f);
  }
  if (variant == 2)  // scratches where the case has swung over the floor, pale on the plinth
    for (int k = 0; k < 3; k++)
      for (int x = 3 + 2 * k; x < 28 - 2 * k; x++)
        if ((x + 3 * k) % 6 < 4) p.at(x, 29 + k) = rgb(176, 150, 116);
  return p;
}

// ---- bedroom furniture ----

static const Col velvet = rgb(112, 22, 32), velvetlit = rgb(150, 40, 48), velvetdeep = rgb(62, 10, 18);
static const std::vector<Col> bedwood = {rgb(34, 20, 14), rgb(64, 40, 26), rgb(98, 64, 40), rgb(128, 88, 56)};
static const std::vector<Col> coverlet = {rgb(20, 34, 60), rgb(36, 58, 96), rgb(56, 84, 128), rgb(86, 116, 160)};

// Curtain folds: bright and dark ridges running down.
static Col fold(int x, int y) {
  float s = std::sin((x + (y / 8)) * 1.5708f) * 0.5f + 0.5f;
  return mix(velvetdeep, velvetlit, s * 0.85f);
}

// The four-poster: one 64-wide picture of its end and one of its long side, each cut
// in two. The bed stands on two cells: the end shows bedend2 then bedend from left
// to right, the side bedside1 then bedside2 (from either side of the bed).
static Pic bedwhole(bool side) {
  Pic p(64, 32, rgb(18, 8, 12));  // shadow inside the hangings
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 64; x++) {
      // Hangings tied back to the posts, narrowing at the tie.
      int tie = 15, d = std::min(x, 63 - x);
      int reach = side ? (y < tie ? 4 + (tie - y) / 3 : 4 + (y - tie) / 4) : (y < tie ? 5 + (tie - y) / 2 : 5 + (y - tie) / 3);
      if (d <= reach) p.at(x, y) = fold(x, y);
      if (d == reach + 1 && y > 5) p.at(x, y) = velvetdeep;
    }
  if (side) {  // the far hangings, deeper in shadow
    for (int y = 6; y < 18; y++)
      for (int x = 12; x < 52; x++) p.at(x, y) = mix(rgb(18, 8, 12), fold(x, y), 0.35f);
  } else {     // the carved headboard far inside
    for (int y = 8; y < 20; y++)
      for (int x = 13; x < 51; x++) {
        bool frame = x == 13 || x == 50 || y == 8 || y == 9;
        bool carve = (x - 13) % 6 == 3 && y > 11 && y < 18;
        p.at(x, y) = scale(ramp(bedwood, frame ? 0.85f : carve ? 0.2f : 0.55f + hashf(x, y, 501) * 0.1f), 0.75f);
      }
  }
  // Pillows: side by side at the head, or one bolster at the head end of the side.
  int mattress = side ? 17 : 19;
  for (int y = mattress - 3; y < mattress; y++)
    for (int x = 0; x < 64; x++) {
      bool pillow = side ? (x >= 44 && x <= 55) : ((x >= 16 && x <= 30) || (x >= 33 && x <= 47));
      if (pillow) p.at(x, y) = (y == mattress - 3) ? rgb(226, 220, 208) : rgb(196, 188, 178);
    }
  // The coverlet over the mattress, hanging down with a gold hem.
  int rail = side ? 26 : 23;
  for (int y = mattress; y < rail; y++)
    for (int x = 4; x < 60; x++) {
      float t = 0.45f + std::sin(x * 0.9f + y * 0.3f) * 0.12f + (y == mattress ? 0.35f : 0.0f) - (y - mattress) * 0.02f;
      Col c = ramp(coverlet, t);
      if (y == rail - 2) c = (x % 3) ? gold : golddark;
      p.at(x, y) = c;
    }
  // The side rail, or at the foot a carved footboard.
  for (int y = rail; y < 30; y++)
    for (int x = 3; x < 61; x++) {
      float t = (y == rail) ? 0.9f : ((x / 4) % 2 ? 0.45f : 0.6f);
      if (!side && y > rail && (x - 3) % 9 == 0) t = 0.2f;
      p.at(x, y) = ramp(bedwood, t);
    }
  for (int y = 30; y < 32; y++)
    for (int x = 0; x < 64; x++) p.at(x, y) = rgb(14, 8, 8);
  for (int x = 0; x < 64; x++) {  // the canopy's valance with its fringe
    for (int y = 0; y < 5; y++) p.at(x, y) = y == 0 ? velvetlit : (y == 4 ? ((x % 2) ? gold : golddark) : mix(velvet, velvetdeep, (x % 4 == 0) ? 0.6f : 0.0f));
    if (x % 2 == 0) p.at(x, 5) = golddark;
  }
  for (int y = 0; y < 32; y++) {  // turned posts at the two outer corners
    float bulge = (y > 22 && y < 28) || (y > 8 && y < 11) ? 0.15f : 0.0f;
    for (int k = 0; k < 3; k++) {
      p.at(k, y) = ramp(bedwood, (k == 0 ? 0.5f : k == 1 ? 0.8f : 0.3f) + bulge);
      p.at(63 - k, y) = ramp(bedwood, (k == 2 ? 0.5f : k == 1 ? 0.8f : 0.3f) + bulge);
    }
  }
  return p;
}

Pic bed(int part) {
  Pic whole = bedwhole(part >= 3);
  bool lefthalf = part == 2 || part == 3;  // bedend2 and bedside1 are the left halves
  return whole.crop(lefthalf ? 0 : 32, 0);
}

Pic fireplace() {
  Pic p = bedroompaper();
  std::vector<Col> stone = {rgb(70, 64, 60), rgb(118, 110, 102), rgb(160, 150, 136), rgb(194, 184, 166)};
  for (int y = 6; y < 32; y++)
    for (int x = 1; x < 31; x++) {
      float t = 0.55f + (fbm(x, y, 32, 32, 8, 2, 511) - 0.5f) * 0.4f;
      if (y == 6) t = 0.95f;               // mantel shelf
      else if (y == 8) t = 0.15f;
      else if (y == 11) t = 0.3f;
      if (x == 1 || x == 30) t -= 0.25f;
      p.at(x, y) = ramp(stone, t);
    }
  for (int y = 12; y < 32; y++)  // the firebox: soot-black brick
    for (int x = 7; x < 25; x++) {
      bool joint = (y % 3 == 0) || ((x + (y / 3) * 2) % 5 == 0);
      p.at(x, y) = joint ? soot : rgb(44 + (y - 12), 20, 16);
      if (x == 7 || x == 24 || y == 12) p.at(x, y) = rgb(10, 8, 8);
    }
  for (int x = 9; x < 23; x++)  // logs and embers
    for (int y = 26; y < 30; y++) p.at(x, y) = ((x + y) % 4 == 0) ? rgb(250, 120, 40) : rgb(70 - (y - 26) * 8, 40, 24);
  for (int x = 8; x < 24; x++) p.at(x, 30) = (hashf(x, 30, 512) > 0.5f) ? rgb(220, 80, 30) : rgb(90, 30, 20);
  for (int x = 8; x < 24; x++) p.at(x, 31) = rgb(60, 50, 46);
  flame(p, 12, 26, 9); flame(p, 16, 26, 12); flame(p, 20, 26, 8);
  glow(p, 16, 24, 14, rgb(255, 160, 70), 0.45f);
  static const std::vector<std::string> candles = {".f.", ".F.", "cwc", ".w.", "ogo"};
  stamp(p, candles, {{'f', rgb(255, 220, 120)}, {'F', rgb(240, 140, 40)}, {'c', rgb(220, 214, 196)}, {'w', rgb(236, 230, 214)},
                     {'o', golddark}, {'g', gold}}, 4, 1);
  stamp(p, candles, {{'f', rgb(255, 220, 120)}, {'F', rgb(240, 140, 40)}, {'c', rgb(220, 214, 196)}, {'w', rgb(236, 230, 214)},
                     {'o', golddark}, {'g', gold}}, 25, 1);
  return p;
}

// The hearth in front of the fire: one 64 by 64 picture cut into four pieces laid
// out as 1 2 over 3 4, the fire side (toward greater y) along the bottom.
static Pic hearthwhole() {
  Pic p(64, 64);
  std::vector<Col> wool = {rgb(70, 14, 20), rgb(110, 28, 32), rgb(146, 46, 44), rgb(176, 70, 58)};
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < 64; x++) {
      float n = fbm(x, y, 64, 64, 8, 2, 521);
      int bx = std::min(x, 63 - x), by = std::min(y, 63 - y), b = std::min(bx, by);
      Col c = ramp(wool, 0.45f + (n - 0.5f) * 0.3f);
      if (b < 2) c = (x + y) % 2 ? rgb(206, 190, 150) : rgb(170, 150, 110);           // fringe
      else if (b < 6) c = ramp({rgb(120, 84, 30), rgb(186, 140, 60), rgb(220, 180, 90)}, ((x + y) % 4) / 3.0f);  // gold border
      else if (b == 6 || b == 9) c = rgb(40, 10, 16);
      else {  // the medallion: a diamond of dark blue in the middle
        int d = std::abs(x * 2 - 63) + std::abs(y * 2 - 63);
        if (d < 30) c = ramp({rgb(22, 30, 60), rgb(40, 56, 100), rgb(70, 90, 140)}, 0.5f + (n - 0.5f) * 0.6f);
        else if (d < 34) c = rgb(206, 170, 90);
      }
      p.at(x, y) = c;
    }
  // Stone slabs of the hearth along the fire side, with ash and stray embers.
  for (int y = 52; y < 64; y++)
    for (int x = 0; x < 64; x++) {
      float t = 0.55f + (fbm(x, y, 64, 64, 8, 2, 522) - 0.5f) * 0.4f;
      if (y == 52 || x % 16 == 0) t = 0.15f;
      Col c = ramp({rgb(80, 74, 70), rgb(132, 124, 116), rgb(176, 168, 156)}, t);
      if (y > 58 && hashf(x, y, 523) > 0.8f) c = rgb(120, 116, 112);
      if (y > 56 && x > 32 && hashf(x, y, 524) > 0.93f) c = rgb(240, 110, 40);
      p.at(x, y) = c;
    }
  return p;
}

Pic hearth(int piece) {
  Pic whole = hearthwhole();
  int ox = (piece == 2 || piece == 4) ? 32 : 0, oy = (piece >= 3) ? 32 : 0;
  return whole.crop(ox, oy);
}

// The half-way gate: iron bars over the lower half, the dim corridor beyond.
Pic gate() {
  Pic p;
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++) {
      float n = fbm(x, y, 32, 32, 4, 2, 531);
      p.at(x, y) = ramp({rgb(8, 8, 14), rgb(22, 22, 32), rgb(38, 38, 50)}, 0.15f + (31 - std::abs(y - 18)) / 60.0f + (n - 0.5f) * 0.4f);
    }
  for (int x = 0; x < 32; x++)  // far flagstones catching a little light
    for (int y = 26; y < 32; y++) p.at(x, y) = ramp({rgb(24, 22, 26), rgb(44, 42, 46)}, hashf(x / 4, y, 532));
  for (int y = 0; y < 3; y++)  // the stone lintel above
    for (int x = 0; x < 32; x++) p.at(x, y) = ramp({rgb(60, 58, 66), rgb(110, 106, 112), rgb(150, 146, 146)}, y == 2 ? 0.1f : 0.6f + hashf(x / 8, y, 533) * 0.3f);
  for (int x = 0; x < 32; x++) {
    for (int y : {15, 16}) p.at(x, y) = y == 15 ? ironlit : iron;          // top rail
    for (int y : {23}) p.at(x, y) = ironlit;                                 // middle rail
    p.at(x, 24) = irondeep;
    for (int y : {30}) p.at(x, y) = iron;
    p.at(x, 31) = irondeep;
  }
  for (int b = 0; b < 8; b++) {  // bars with spear finials
    int x = b * 4 + 1;
    for (int y = 12; y < 31; y++) { p.at(x, y) = y < 15 ? ironlit : iron; p.at(x + 1, y) = irondeep; }
    p.at(x, 11) = ironlit; p.at(x - 1, 13) = iron; p.at(x + 1, 13) = iron;
  }
  static const std::vector<std::string> lock = {"kllk", "lGGl", "lGkl", "kllk"};
  stamp(p, lock, {{'k', irondeep}, {'l', ironlit}, {'G', rgb(150, 120, 60)}}, 22, 18);
  return p;
}
