// Masonry layouts and stone shading shared by the surface and wall painters.
#pragma once
#include <vector>
#include "paint.h"

// One course of stones: its top row, its height and the columns where joints fall.
struct Course { int y0, h; std::vector<int> joints; };
struct Masonry { std::vector<Course> courses; int w = 32, h = 32; };
// Courses of the given heights, each with minper..maxper stones, joints wrapping at w.
Masonry makemasonry(uint32_t seed, const std::vector<int>& heights, int minper, int maxper, int w = 32);

// Where a pixel falls in the masonry: the stone's id and distances to its edges.
struct Block { int id, dl, dr, dt, db; bool mortar; };
Block blockat(const Masonry& m, int x, int y);

struct Stoneset {
  std::vector<Col> tones;  // dark to light
  Col mortar;
  float blockvar, grain;   // how much stones differ, how rough each one is
  uint32_t seed;
};
Pic stonework(const Masonry& m, const Stoneset& s);
void wash(Pic& p, Col c, float amount, float threshold, int cells, uint32_t seed);
