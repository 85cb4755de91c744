// The texture table, the named wall blocks and the floor and ceiling kinds.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

const int texturecount = 109;
const int blockcount = 69;
const int floorindexcount = 21;
const int ceilingindexcount = 5;

extern const char* const texturenames[texturecount];
extern std::vector<uint32_t> texture[200];

struct TextureBlock { int xtex, ytex; const char* name; };
extern const TextureBlock blocks[blockcount];

struct wallclass {
  int xtex = 0, ytex = 0;
  void set(int a, int b) { xtex = a; ytex = b; }
  int s(int axis) const { return axis == 0 ? xtex : ytex; }
};
extern wallclass wall[200];

struct tiledata { int tex; const char* name; };
extern const tiledata floorindices[floorindexcount];
extern const tiledata ceilingindices[ceilingindexcount];

// Loads textures 0..108 printing each number, then fills `wall`.
// Returns true on failure (after printing "error loading images").
bool loadtextures();
