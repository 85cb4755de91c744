// Output of the texture painter: byte-stable PNG files and the labelled contact sheet.
#pragma once
#include <string>
#include <vector>
#include "paint.h"

// 8-bit RGB, fixed compression, no time or text chunks, so every run writes the same bytes.
// True on failure.
bool writepng(const std::string& path, const Pic& p);

struct SheetEntry { int number; const char* name; const Pic* pic; };
// All textures at 4x in a grid, each under its number and file name in our own tiny font.
Pic contactsheet(const std::vector<SheetEntry>& entries);
