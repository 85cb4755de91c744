// texpaint: paints the 109 textures of data/graphics and the contact sheet that shows them.
// Same bytes on every run: every picture comes from fixed seeds, nothing from the clock.
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include "cli.h"
#include "painters.h"
#include "sheet.h"

// A row ties a texture number to its file and to the painter that makes it. The painter sits
// behind a std::function without arguments, so calls as different as door(3, true) and black() fit
// one table, and nothing is painted until main calls paint. Both of main's modes walk the table
// from top to bottom: listing prints number and file, painting writes the files and then lays out
// the sheet in row order. The file pointers refer to string literals, so they stay valid for the
// whole run and can be handed on uncopied.
struct TextureRow { int number; const char* file; std::function<Pic()> paint; };

// One row per texture number, in the game's order; 6/108 and 32/77 share a file.
static const TextureRow textures[] = {
  {0,   "castle_floor.png",                  [] { return castle_floor(); }},
  {1,   "castle_walls.png",                  [] { return castle_walls(); }},
  {2,   "castle_dec1.png",                   [] { return castle_dec(1); }},
  {3,   "castle_dec2.png",                   [] { return castle_dec(2); }},
  {4,   "castle_dec3.png",                   [] { return castle_dec(3); }},
  {5,   "castle_ceiling.png",                [] { return castle_ceiling(); }},
  {6,   "black.png",                         [] { return black(); }},
  {7,   "banister1.png",                     [] { return banister(1); }},
  {8,   "banister2.png",                     [] { return banister(2); }},
  {9,   "door.png",                          [] { return door(0, false); }},
  {10,  "door_locked.png",                   [] { return door(0, true); }},
  {11,  "torture_walls1.png",                [] { return torture_walls(1); }},
  {12,  "torture_walls2.png",                [] { return torture_walls(2); }},
  {13,  "torture_walls3.png",                [] { return torture_walls(3); }},
  {14,  "torture_walls4.png",                [] { return torture_walls(4); }},
  {15,  "torture_devicewall1.png",           [] { return torture_devicewall(1); }},
  {16,  "torture_devicewall2.png",           [] { return torture_devicewall(2); }},
  {17,  "armory_wall.png",                   [] { return armory_wall(); }},
  {18,  "armory_floor.png",                  [] { return armory_floor(); }},
  {19,  "armory_wall_with_weapons.png",      [] { return armory_weapons(1); }},
  {20,  "treasury_wall.png",                 [] { return treasury_wall(); }},
  {21,  "treasury_dec1.png",                 [] { return treasury_dec(1); }},
  {22,  "treasury_dec2.png",                 [] { return treasury_dec(2); }},
  {23,  "grass_floor.png",                   [] { return grass_floor(); }},
  {24,  "flowerbed.png",                     [] { return flowerbed(); }},
  {25,  "hedge.png",                         [] { return hedge(); }},
  {26,  "garden_wall.png",                   [] { return garden_wall(false, true); }},
  {27,  "garden_wall_nograss.png",           [] { return garden_wall(false, false); }},
  {28,  "garden_wall2.png",                  [] { return garden_wall(true, true); }},
  {29,  "garden_wall2_nograss.png",          [] { return garden_wall(true, false); }},
  {30,  "garden_back_transition1.png",       [] { return garden_transition(false, false); }},
  {31,  "garden_back_transition2.png",       [] { return garden_transition(false, true); }},
  {32,  "floor.png",                         [] { return floor_paving(); }},
  {33,  "garden_back1.png",                  [] { return garden_back1(); }},
  {34,  "garden_back_grass.png",             [] { return garden_back_grass(); }},
  {35,  "balcony_floor.png",                 [] { return balcony_floor(); }},
  {36,  "lake_wall.png",                     [] { return lake_wall(); }},
  {37,  "lake_water1.png",                   [] { return lake_water(1); }},
  {38,  "lake_water2.png",                   [] { return lake_water(2); }},
  {39,  "lake_water3.png",                   [] { return lake_water(3); }},
  {40,  "castle_ceiling_light.png",          [] { return castle_ceiling_light(); }},
  {41,  "castle_floor_light.png",            [] { return castle_floor_light(); }},
  {42,  "castle_walls_light.png",            [] { return castle_walls_light(); }},
  {43,  "garden_back_transition1a.png",      [] { return garden_transition(true, false); }},
  {44,  "garden_back_transition2a.png",      [] { return garden_transition(true, true); }},
  {45,  "emily1.png",                        [] { return emily(false); }},
  {46,  "emily2.png",                        [] { return emily(true); }},
  {47,  "flower4.png",                       [] { return flower(4); }},
  {48,  "fountain.png",                      [] { return fountain(); }},
  {49,  "flower6.png",                       [] { return flower(6); }},
  {50,  "bluebeard.png",                     [] { return bluebeard(); }},
  {51,  "hangingman.png",                    [] { return hangingman(false); }},
  {52,  "treasury_gold1.png",                [] { return treasure(1); }},
  {53,  "treasury_gold2.png",                [] { return treasure(2); }},
  {54,  "treasury_gold3.png",                [] { return treasure(3); }},
  {55,  "treasury_gold4.png",                [] { return treasure(4); }},
  {56,  "treasury_gold5.png",                [] { return treasure(5); }},
  {57,  "treasury_gold6.png",                [] { return treasure(6); }},
  {58,  "treasury_gold7.png",                [] { return treasure(7); }},
  {59,  "treasury_gold8.png",                [] { return treasure(8); }},
  {60,  "desk.png",                          [] { return desk(); }},
  {61,  "necklace.png",                      [] { return necklace(); }},
  {62,  "shovel.png",                        [] { return shovel(); }},
  {63,  "grave1.png",                        [] { return grave(1); }},
  {64,  "grave2.png",                        [] { return grave(2); }},
  {65,  "hangingmandead.png",                [] { return hangingman(true); }},
  {66,  "dagger.png",                        [] { return dagger(false); }},
  {67,  "dagger2.png",                       [] { return dagger(true); }},
  {68,  "door_1.png",                        [] { return door(1, false); }},
  {69,  "door_2.png",                        [] { return door(2, false); }},
  {70,  "door_3.png",                        [] { return door(3, false); }},
  {71,  "door_4.png",                        [] { return door(4, false); }},
  {72,  "door_5.png",                        [] { return door(5, false); }},
  {73,  "door_6.png",                        [] { return door(6, false); }},
  {74,  "door_7.png",                        [] { return door(7, false); }},
  {75,  "stormcloud.png",                    [] { return stormcloud(); }},
  {76,  "bedroompaper.png",                  [] { return bedroompaper(); }},
  {77,  "floor.png",                         [] { return floor_paving(); }},
  {78,  "ceiling.png",                       [] { return bedroom_ceiling(); }},
  {79,  "treasure_floor.png",                [] { return treasure_floor(); }},
  {80,  "bookcase.png",                      [] { return bookcase(1); }},
  {81,  "bookcase2.png",                     [] { return bookcase(2); }},
  {82,  "treasury_floor.png",                [] { return treasury_floor(); }},
  {83,  "torture_floor1.png",                [] { return torture_floor(1); }},
  {84,  "torture_floor2.png",                [] { return torture_floor(2); }},
  {85,  "torture_floor3.png",                [] { return torture_floor(3); }},
  {86,  "armory_wall_with_weapons2.png",     [] { return armory_weapons(2); }},
  {87,  "hedgepath.png",                     [] { return hedgepath(); }},
  {88,  "lake_wall2.png",                    [] { return lake_wall2(); }},
  {89,  "bedend.png",                        [] { return bed(1); }},
  {90,  "bedend2.png",                       [] { return bed(2); }},
  {91,  "bedside1.png",                      [] { return bed(3); }},
  {92,  "bedside2.png",                      [] { return bed(4); }},
  {93,  "fireplace.png",                     [] { return fireplace(); }},
  {94,  "floor_by_fireplace.png",            [] { return hearth(1); }},
  {95,  "floor_by_fireplace2.png",           [] { return hearth(2); }},
  {96,  "floor_by_fireplace3.png",           [] { return hearth(3); }},
  {97,  "floor_by_fireplace4.png",           [] { return hearth(4); }},
  {98,  "tree.png",                          [] { return tree(); }},
  {99,  "door_1_locked.png",                 [] { return door(1, true); }},
  {100, "door_2_locked.png",                 [] { return door(2, true); }},
  {101, "door_3_locked.png",                 [] { return door(3, true); }},
  {102, "door_4_locked.png",                 [] { return door(4, true); }},
  {103, "door_5_locked.png",                 [] { return door(5, true); }},
  {104, "door_6_locked.png",                 [] { return door(6, true); }},
  {105, "door_7_locked.png",                 [] { return door(7, true); }},
  {106, "gate.png",                          [] { return gate(); }},
  {107, "clock.png",                         [] { return clock(); }},
  {108, "black.png",                         [] { return black(); }},
};
// The numbers run from 0 to 108, hence 109 rows. A dropped or extra row stops the build, but only
// the count is checked: that each number matches its position, and that rows naming one file use
// the same painter, has to be kept by hand.
static_assert(sizeof(textures) / sizeof(textures[0]) == 109, "one row per texture number");

// Arguments are settled first, then the textures are painted and written, and the sheet comes last
// because it is built from those pictures. A texture that cannot be written ends the run at once
// with status 1, leaving the files already written in place and the sheet untouched.
int main(int argc, char** argv) {
  // The defaults named here are only text. The values in force are the literals at outdir and
  // sheetpath below, so a changed default has to be edited in both places.
  const char* usage = "usage: texpaint [outdir] [contactsheet.png]   (defaults: data/graphics docs/textures.png)\n"
                      "       texpaint -l   lists the texture numbers and files\n";
  // A status of zero or more is final and becomes the exit status; a negative one lets the run go
  // on.
  if (int status = checkoptions(argc, argv, usage, {"-l"}); status >= 0) return status;
  // Two paths are the most that is accepted, and listing takes none: "texpaint -l out" is turned
  // down here, while "texpaint out sheet.png", with the same argc of 3, passes. Testing argc
  // before strcmp ensures that argv[1] exists when it is read.
  if (argc > 3 || (argc > 2 && !std::strcmp(argv[1], "-l"))) return badusage(usage);
  // Listing returns before any painter runs or any file is opened. It prints a line per row, so
  // black.png appears twice, at 6 and at 108.
  if (argc > 1 && !std::strcmp(argv[1], "-l")) {
    for (const TextureRow& t : textures) std::printf("%d %s\n", t.number, t.file);
    return 0;
  }
  // Paths fill from the left: a single argument moves the textures but leaves the sheet at its
  // default, so placing the sheet elsewhere means naming both.
  std::string outdir = argc > 1 ? argv[1] : "data/graphics";
  std::string sheetpath = argc > 2 ? argv[2] : "docs/textures.png";
  // The keys are std::string, so rows match by the text of the name and not by the address of the
  // literal. The map also owns the pictures until main returns, which the sheet relies on, as its
  // entries hold plain pointers into it. A std::map does not move its elements when others are
  // added, so such pointers stay good.
  std::map<std::string, Pic> painted;  // a shared file is painted once
  for (const TextureRow& t : textures) {
    // Rows 77 and 108 stop here, since floor.png was made at row 32 and black.png at row 6; 109
    // rows thus give 107 files. The first row with a name decides its picture.
    if (painted.count(t.file)) continue;
    painted[t.file] = t.paint();
    // True means failure, so this is the error branch. A missing outdir ends here on the first
    // row, because opening a file for writing does not create directories.
    if (writepng(outdir + "/" + t.file, painted[t.file])) {
      std::fprintf(stderr, "texpaint: cannot write %s/%s\n", outdir.c_str(), t.file);
      return 1;
    }
  }
  // This takes a second pass because the rows skipped above need their place on the sheet too:
  // there are 109 entries, and those for 32 and 77 point at the same picture.
  std::vector<SheetEntry> entries;
  // By now each file name is a key, so the lookup finds the painted picture and never inserts a
  // blank one.
  for (const TextureRow& t : textures) entries.push_back({t.number, t.file, &painted[t.file]});
  // The textures are all on disk at this point, so a failure costs only the sheet, but it still
  // makes the exit status 1.
  if (writepng(sheetpath, contactsheet(entries))) {
    std::fprintf(stderr, "texpaint: cannot write %s\n", sheetpath.c_str());
    return 1;
  }
  return 0;
}
