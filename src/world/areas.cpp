// The castle's named places, biggest last so that a small room's name is placed first on the map.
#include "world/areas.h"

#include "lang/lang.h"

// Pairs each map label with a rectangle of cells, corners included, so the Hall at 11, 26, 11, 31
// is one cell wide and six tall. Rectangles can overlap: cell 30, 5 is in both Back garden and
// Grounds, so row order matters.
const Area areas[] = {
    {NC_("map", "Library"),       9, 19, 16, 22},
    {NC_("map", "Bedroom"),      18, 19, 23, 22},
    {NC_("map", "Treasury"),     16, 13, 21, 16},
    {NC_("map", "Torture room"),  2,  8, 10, 12},
    {NC_("map", "Armory"),        9,  1, 13,  5},
    {NC_("map", "Hall"),         11, 26, 11, 31},
    {NC_("map", "Corridor"),     11, 24, 19, 25},
    {NC_("map", "Passage"),      13,  7, 13, 17},
    {NC_("map", "Gallery"),      14,  8, 25,  8},
    {NC_("map", "Final room"),   24, 43, 28, 47},
    {NC_("map", "Back garden"),  18,  1, 31,  5},
    {NC_("map", "East corridor"), 26, 9, 26, 41},
    {NC_("map", "Lake"),         29, 25, 45, 37},
    {NC_("map", "Hedge lane"),    2, 57,  9, 65},
    {NC_("map", "Front garden"),  2, 34, 19, 56},
    {NC_("map", "Grounds"),      28,  5, 86, 21},
};
// Taken from the table itself, so a new row is counted without an edit here.
const int AREACOUNT = sizeof areas / sizeof areas[0];
