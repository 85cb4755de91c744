// The 109 textures, the named wall blocks, the floor and ceiling kinds, and texture loading.
#include "world/textures.h"

#include <cstdio>

#include "gfx/datadir.h"
#include "gfx/gfx.h"

// Texture number -> file. 6/108 and 32/77 share a file on purpose.
const char* const texturenames[] = {
    "data/graphics/castle_floor.png",               // 0
    "data/graphics/castle_walls.png",               // 1
    "data/graphics/castle_dec1.png",                // 2
    "data/graphics/castle_dec2.png",                // 3
    "data/graphics/castle_dec3.png",                // 4
    "data/graphics/castle_ceiling.png",             // 5
    "data/graphics/black.png",                      // 6
    "data/graphics/banister1.png",                  // 7
    "data/graphics/banister2.png",                  // 8
    "data/graphics/door.png",                       // 9
    "data/graphics/door_locked.png",                // 10
    "data/graphics/torture_walls1.png",             // 11
    "data/graphics/torture_walls2.png",             // 12
    "data/graphics/torture_walls3.png",             // 13
    "data/graphics/torture_walls4.png",             // 14
    "data/graphics/torture_devicewall1.png",        // 15
    "data/graphics/torture_devicewall2.png",        // 16
    "data/graphics/armory_wall.png",                // 17
    "data/graphics/armory_floor.png",               // 18
    "data/graphics/armory_wall_with_weapons.png",   // 19
    "data/graphics/treasury_wall.png",              // 20
    "data/graphics/treasury_dec1.png",              // 21
    "data/graphics/treasury_dec2.png",              // 22
    "data/graphics/grass_floor.png",                // 23
    "data/graphics/flowerbed.png",                  // 24
    "data/graphics/hedge.png",                      // 25
    "data/graphics/garden_wall.png",                // 26
    "data/graphics/garden_wall_nograss.png",        // 27
    "data/graphics/garden_wall2.png",               // 28
    "data/graphics/garden_wall2_nograss.png",       // 29
    "data/graphics/garden_back_transition1.png",    // 30
    "data/graphics/garden_back_transition2.png",    // 31
    "data/graphics/floor.png",                      // 32
    "data/graphics/garden_back1.png",               // 33
    "data/graphics/garden_back_grass.png",          // 34
    "data/graphics/balcony_floor.png",              // 35
    "data/graphics/lake_wall.png",                  // 36
    "data/graphics/lake_water1.png",                // 37
    "data/graphics/lake_water2.png",                // 38
    "data/graphics/lake_water3.png",                // 39
    "data/graphics/castle_ceiling_light.png",       // 40
    "data/graphics/castle_floor_light.png",         // 41
    "data/graphics/castle_walls_light.png",         // 42
    "data/graphics/garden_back_transition1a.png",   // 43
    "data/graphics/garden_back_transition2a.png",   // 44
    "data/graphics/emily1.png",                     // 45
    "data/graphics/emily2.png",                     // 46
    "data/graphics/flower4.png",                    // 47
    "data/graphics/fountain.png",                   // 48
    "data/graphics/flower6.png",                    // 49
    "data/graphics/bluebeard.png",                  // 50
    "data/graphics/hangingman.png",                 // 51
    "data/graphics/treasury_gold1.png",             // 52
    "data/graphics/treasury_gold2.png",             // 53
    "data/graphics/treasury_gold3.png",             // 54
    "data/graphics/treasury_gold4.png",             // 55
    "data/graphics/treasury_gold5.png",             // 56
    "data/graphics/treasury_gold6.png",             // 57
    "data/graphics/treasury_gold7.png",             // 58
    "data/graphics/treasury_gold8.png",             // 59
    "data/graphics/desk.png",                       // 60
    "data/graphics/necklace.png",                   // 61
    "data/graphics/shovel.png",                     // 62
    "data/graphics/grave1.png",                     // 63
    "data/graphics/grave2.png",                     // 64
    "data/graphics/hangingmandead.png",             // 65
    "data/graphics/dagger.png",                     // 66
    "data/graphics/dagger2.png",                    // 67
    "data/graphics/door_1.png",                     // 68
    "data/graphics/door_2.png",                     // 69
    "data/graphics/door_3.png",                     // 70
    "data/graphics/door_4.png",                     // 71
    "data/graphics/door_5.png",                     // 72
    "data/graphics/door_6.png",                     // 73
    "data/graphics/door_7.png",                     // 74
    "data/graphics/stormcloud.png",                 // 75
    "data/graphics/bedroompaper.png",               // 76
    "data/graphics/floor.png",                      // 77
    "data/graphics/ceiling.png",                    // 78
    "data/graphics/treasure_floor.png",             // 79
    "data/graphics/bookcase.png",                   // 80
    "data/graphics/bookcase2.png",                  // 81
    "data/graphics/treasury_floor.png",             // 82
    "data/graphics/torture_floor1.png",             // 83
    "data/graphics/torture_floor2.png",             // 84
    "data/graphics/torture_floor3.png",             // 85
    "data/graphics/armory_wall_with_weapons2.png",  // 86
    "data/graphics/hedgepath.png",                  // 87
    "data/graphics/lake_wall2.png",                 // 88
    "data/graphics/bedend.png",                     // 89
    "data/graphics/bedend2.png",                    // 90
    "data/graphics/bedside1.png",                   // 91
    "data/graphics/bedside2.png",                   // 92
    "data/graphics/fireplace.png",                  // 93
    "data/graphics/floor_by_fireplace.png",         // 94
    "data/graphics/floor_by_fireplace2.png",        // 95
    "data/graphics/floor_by_fireplace3.png",        // 96
    "data/graphics/floor_by_fireplace4.png",        // 97
    "data/graphics/tree.png",                       // 98
    "data/graphics/door_1_locked.png",              // 99
    "data/graphics/door_2_locked.png",              // 100
    "data/graphics/door_3_locked.png",              // 101
    "data/graphics/door_4_locked.png",              // 102
    "data/graphics/door_5_locked.png",              // 103
    "data/graphics/door_6_locked.png",              // 104
    "data/graphics/door_7_locked.png",              // 105
    "data/graphics/gate.png",                       // 106
    "data/graphics/clock.png",                      // 107
    "data/graphics/black.png",                      // 108
};
// The table's length comes from its rows, so a dropped or doubled row stops the build here, before
// loadtextures can index past the end. Only the count is checked. Two swapped rows would still
// build and quietly show the wrong pictures, because the position in the list is the texture
// number that the block, floor and ceiling tables refer to.
static_assert(sizeof(texturenames) / sizeof(texturenames[0]) == texturecount, "one name per texture");

// Indexed by texture number. Only slots 0 to 108 are filled by loadtextures, each with 32 * 32 =
// 1024 texels; the slots above stay empty vectors, so a number taken from a map must be checked
// before its texels are read. Numbers that share a file are loaded separately and hold their own
// copies, so changing texture[32] leaves texture[77] as it was.
std::vector<uint32_t> texture[200];

// Wall grid value i + 1 is blocks[i]: x-face texture, y-face texture, name.
const TextureBlock blocks[] = {
    {  1,   1, "castle walls"                },  // 1
    {  2,   2, "castle walls dec1"           },  // 2
    {  3,   3, "castle walls dec2"           },  // 3
    {  4,   4, "castle walls dec3"           },  // 4
    {  6,   6, "black"                       },  // 5
    {  7,   7, "banister 1"                  },  // 6
    {  8,   8, "banister 2"                  },  // 7
    {  9,   9, "door"                        },  // 8
    { 10,  10, "locked door"                 },  // 9
    { 11,  11, "torture walls 1"             },  // 10
    { 12,  12, "torture walls 2"             },  // 11
    { 13,  13, "torture walls 3"             },  // 12
    { 14,  14, "torture walls 4"             },  // 13
    { 15,  15, "torture walls 5"             },  // 14
    { 16,  16, "torture walls 6"             },  // 15
    { 17,  17, "armory wall"                 },  // 16
    { 19,  19, "armory wall with weapons 1"  },  // 17
    { 20,  20, "treasure wall1"              },  // 18
    { 21,  21, "treasure wall2"              },  // 19
    { 22,  22, "treasure wall3"              },  // 20
    { 25,  25, "hedge"                       },  // 21
    { 26,  26, "garden wall 1"               },  // 22
    { 27,  27, "garden wall 1 nograss"       },  // 23
    { 28,  28, "garden wall 2"               },  // 24
    { 29,  29, "garden wall 2 nograss"       },  // 25
    { 30,  30, "garden transition 1"         },  // 26
    { 30,  30, "garden transition 2"         },  // 27
    { 43,  43, "garden transition 3"         },  // 28
    { 44,  44, "garden transition 4"         },  // 29
    { 33,  33, "garden hedge"                },  // 30
    { 36,  36, "lake wall 1"                 },  // 31
    { 76,  76, "bedroom wall"                },  // 32
    {  9,  76, "open door vert"              },  // 33
    { 76,   9, "open door horizontal"        },  // 34
    {  9,  17, "armory open door vert"       },  // 35
    { 17,   9, "armory open door horizontal" },  // 36
    { 26,  27, "garden wall 1 nograss vert"  },  // 37
    { 27,  26, "garden wall 1 nograss hor"   },  // 38
    { 80,  80, "bookcase 1"                  },  // 39
    { 81,  81, "bookcase 2"                  },  // 40
    { 86,  86, "armory wall with weapons 2"  },  // 41
    { 87,  87, "hedge path"                  },  // 42
    { 88,  88, "lake wall 2"                 },  // 43
    { 89,  91, "bed 1"                       },  // 44
    { 90,  92, "bed 2"                       },  // 45
    { 93,  93, "fireplace"                   },  // 46
    { 68,  68, "treasury door"               },  // 47
    { 69,  69, "torture door"                },  // 48
    { 70,  70, "armory door"                 },  // 49
    { 71,  71, "garden door"                 },  // 50
    { 72,  72, "kingdom door"                },  // 51
    { 73,  73, "lake door"                   },  // 52
    { 74,  74, "final door"                  },  // 53
    {106, 106, "half-way gate"               },  // 54
    { 99,  68, "treasury door locked"        },  // 55
    {100, 100, "torture door locked"         },  // 56
    {101, 101, "armory door locked"          },  // 57
    {102, 102, "garden door locked"          },  // 58
    {103, 103, "kingdom door locked"         },  // 59
    {104, 104, "lake door locked"            },  // 60
    {105, 105, "final door locked"           },  // 61
    { 68,  68, "treasury door open"          },  // 62
    { 69,  69, "torture door open"           },  // 63
    { 70,  17, "armory door open"            },  // 64
    { 71,   1, "garden door open"            },  // 65
    { 26,  72, "kingdom door open"           },  // 66
    { 88,  73, "lake door open"              },  // 67
    { 74,   1, "final door open"             },  // 68
    {107,  76, "bedroom clock"               },  // 69
};
// A row's position is its meaning: map cells and the BLOCK_ constants in world.h store the
// position plus one. BLOCK_DOOR is 8 and so means blocks[7], the pair 9, 9. A row inserted in the
// middle would shift the later numbers and change the walls of existing maps, so new rows belong
// at the end, with blockcount raised to match. The assertion sees only the count, not the order.
static_assert(sizeof(blocks) / sizeof(blocks[0]) == blockcount, "one row per wall block");

// The face textures looked up while drawing, indexed by grid value minus one. Until loadtextures
// has succeeded each entry is 0, 0, and the entries from 69 up stay that way, so an undefined wall
// number below 201 shows texture 0 instead of failing. Grid value 33 reads wall[32], which holds 9
// and 76: the door on faces crossed along x, the bedroom paper on faces crossed along y.
wallclass wall[200];

// Floor grid value = tex + 1; only 38 (lake water) changes anything beyond the picture.
const tiledata floorindices[] = {
    {  -1, "none"                },  // 0
    {   0, "castle floor"        },  // 1
    {   6, "black walkable"      },  // 7
    {  18, "armoury floor"       },  // 19
    {  23, "grass"               },  // 24
    {  24, "flower bed"          },  // 25
    {  32, "back garden floor"   },  // 33
    {  34, "back garden grass"   },  // 35
    {  35, "balcony floor"       },  // 36
    {  37, "lake water"          },  // 38
    {  77, "bedroom floor"       },  // 78
    {  77, "treasury floor 1"    },  // 78
    {  82, "treasury floor 2"    },  // 83
    {  83, "torture floor 1"     },  // 84
    {  84, "torture floor 2"     },  // 85
    {  85, "torture floor 3"     },  // 86
    {  94, "floor by fireplace1" },  // 95
    {  95, "floor by fireplace2" },  // 96
    {  96, "floor by fireplace3" },  // 97
    {  97, "floor by fireplace4" },  // 98
    { 108, "black impassible"    },  // 109
};
// Unlike the wall blocks, a row's position here is not its grid value; the value comes from tex
// alone. The row for lake water is the tenth, yet its cells hold 37 + 1 = 38. Rows can therefore
// be reordered without changing a map. Two rows share tex 77, so a cell holding 78 cannot be
// traced back to a single name.
static_assert(sizeof(floorindices) / sizeof(floorindices[0]) == floorindexcount, "one row per floor kind");

// Ceiling grid value = tex + 1; 0 leaves the sky showing.
const tiledata ceilingindices[] = {
    {  -1, "none"            },  // 0
    {   5, "castle ceiling"  },  // 6
    {   6, "black"           },  // 7
    {  78, "bedroom ceiling" },  // 79
    {  75, "stormcloud"      },  // 76
};
// The value again comes from tex and not from the position: the storm cloud is the last row but is
// stored as 76, below the bedroom ceiling's 79. The -1 of the first row turns into 0 by the same
// sum, so "none" needs no special case when a value is computed.
static_assert(sizeof(ceilingindices) / sizeof(ceilingindices[0]) == ceilingindexcount, "one row per ceiling kind");

// The side of a texture in texels. This constant only guards loading: the renderer's reference
// code in the tests writes 32 and the mask 31 out by hand, so a new size has to be changed there
// as well.
const int TEXSIZE = 32;

// Works in two stages, pictures first and wall faces second, and stops at the first picture that
// fails. A caller must treat true as fatal for drawing, since the later textures and the wall
// table may not have been filled.
bool loadtextures() {
  for (int i = 0; i < texturecount; i++) {
    // Zeroed before each load, so an image reported as good but without a size is still refused by
    // the size test below.
    unsigned long w = 0, h = 0;
    // loadImage follows the same convention as this function: true means failure. It writes the
    // pixels straight into the texture's slot.
    bool failed = gfx::loadImage(texture[i], w, h, gfx::dataPath(texturenames[i]));
    // Printed before the result is examined, so the last number in the output names the picture
    // that failed. A failure at 42 prints 0 to 42 and then the error line.
    std::printf("%d\n", i);
    // Texels are addressed as ty * 32 + tx, so any other size would read past the image.
    if (!failed && (w != TEXSIZE || h != TEXSIZE)) {
      // Emptied so that no picture of the wrong shape is left in the slot, then sent down the same
      // path as a failed read. A 16 by 16 image, for instance, has 256 texels, and row 8 would
      // already start at 8 * 32 = 256, one past its end.
      texture[i].clear();
      failed = true;
    }
    if (failed) {
      std::printf("error loading images\n");
      // Leaves at once: the pictures with lower numbers stay loaded, and the wall table is not
      // touched by this call.
      return true;
    }
  }
  // Reached only when all the pictures are in place. The index is kept as it is, so the entry for
  // grid value i + 1 lands in wall[i]. The order of the arguments matters: xtex is what s(0)
  // returns and ytex what s returns for the other axis. Grid value 35 uses blocks[34] and gets the
  // door, 9, on x faces and the armory wall, 17, on y faces.
  for (int i = 0; i < blockcount; i++) wall[i].set(blocks[i].xtex, blocks[i].ytex);
  return false;
}
