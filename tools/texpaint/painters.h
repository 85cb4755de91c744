// Every picture the texture painter makes: surfaces (walls, floors, ceilings) and figures (sprites).
#pragma once
#include "paint.h"

// Surfaces: procedural stone, wood, plants, water, sky.
Pic castle_floor();
Pic castle_walls();
Pic castle_ceiling();
Pic castle_floor_light();
Pic castle_walls_light();
Pic castle_ceiling_light();
Pic black();
Pic torture_walls(int variant);       // 1..4
Pic torture_floor(int variant);       // 1..3
Pic armory_wall();
Pic armory_floor();
Pic treasury_wall();
Pic treasury_floor();
Pic treasure_floor();
Pic grass_floor();
Pic flowerbed();
Pic garden_back_grass();
Pic floor_paving();
Pic balcony_floor();
Pic hedge();
Pic hedgepath();
Pic garden_back1();
Pic garden_wall(bool second, bool grass);
Pic garden_transition(bool roses, bool mirrored);
Pic lake_wall();
Pic lake_wall2();
Pic lake_water(int phase);            // 1..3
Pic stormcloud();
Pic bedroompaper();
Pic bedroom_ceiling();

// Walls with something on them: decorations, doors, furniture, the gate.
Pic castle_dec(int variant);          // 1 torch, 2 banner, 3 portrait
Pic torture_devicewall(int variant);  // 1 tool rack, 2 wheel
Pic armory_weapons(int variant);      // 1 swords and shield, 2 spears and axe
Pic treasury_dec(int variant);        // 1 crest, 2 chalice niche
Pic banister(int variant);
Pic door(int which, bool locked);     // 0 the common door, 1..7 the named doors
Pic bookcase(int variant);
Pic bed(int part);                    // 1 bedend, 2 bedend2, 3 bedside1, 4 bedside2
Pic fireplace();
Pic hearth(int piece);                // 1..4, the floor_by_fireplace pieces
Pic gate();

// Figures: sprites on pure black, the only transparent colour.
Pic emily(bool walking);
Pic bluebeard();
Pic hangingman(bool dead);
Pic flower(int kind);                 // 4 or 6
Pic fountain();
Pic treasure(int pile);               // 1..8
Pic desk();
Pic necklace();
Pic shovel();
Pic grave(int kind);                  // 1 or 2
Pic dagger(bool bloody);
Pic tree();
Pic clock();
