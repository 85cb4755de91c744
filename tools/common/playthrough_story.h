// The story's road as the bot plays it: per chapter, its goals and the states it must pass.
#pragma once
#include "playthrough_bot.h"

namespace play {

// Doors 2 and 1, from the bedroom side out to the library: every day starts in bed.
#define OUT_OF_BED use(19, 23, "Open Door"), use(14, 23, "Open Door")

inline const std::vector<ChapterPlay>& story() {
  static const std::vector<ChapterPlay> chapters = {
      {"opening", 1, -1,
       {
           walk(2, 56),                  // Emily comes into view
           walk(11, 52),                 // the meeting on the bridge
           waitfor(113),                 // she walks ahead to the door
           walk(11, 34),                 // the door scene
           waitfor(151),
           walk(11, 30),                 // inside: the door shuts behind him
           waitfor(5025),
           use(14, 23, "Open Door"),
           walk(14, 22),                 // the library: no Emily
           waitfor(5032),
           use(19, 23, "Open Door"),
           walk(19, 22),                 // the bedroom
           waitfor(5043),
           use(22, 20, "Examine Bed"),
           waitfor(200),
       },
       {1, 130, 131, 134, 135, 136, 139, 100, 101, 102, 110, 111, 112, 113, 140, 141, 146, 147,
        148, 149, 150, 151, 5020, 5021, 5022, 5023, 5024, 5025, 5, 5030, 5031, 5032, 6, 5040,
        5041, 5042, 5043, 7, 8, 9, 200}},

      {"first day", 200, 200,
       {
           waitfor(210),
           OUT_OF_BED,
           use(13, 18, "Examine Bookcase"),
           answer(true),                 // move the book
           waitfor(220),
           walk(13, 17),                 // inside the passage
           use(15, 15, "Open Door"),
           waitfor(225),
           walk(17, 15),                 // blood on the treasury floor
           waitfor(227),
           use(20, 14, "Examine Necklace"),
           answer(true),                 // take it
           waitfor(235),
           walk(13, 19),                 // out: the passage closes behind her
           waitfor(244),
           walk(13, 25),                 // to bed with the necklace: remorse
           waitfor(252),
           use(13, 18, "Open secret passage"),
           walk(13, 17),
           use(20, 14, "Return Necklace"),
           waitfor(256),
           walk(13, 19),                 // out for good
           waitfor(266),
           walk(13, 25),                 // to bed
           waitfor(400),
       },
       {200, 201, 202, 203, 204, 205, 206, 210, 6, 5, 215, 216, 217, 218, 219, 220, 238, 221,
        222, 223, 224, 225, 226, 227, 230, 231, 232, 233, 234, 235, 240, 241, 242, 243, 244, 250,
        251, 252, 245, 238, 255, 256, 260, 261, 262, 263, 264, 265, 266, 270, 271, 400}},

      {"first night", 400, 400,
       {
           waitfor(410),
           OUT_OF_BED,
           use(16, 23, "Examine Bookcase"),
           answer(true),                 // take the book
           waitfor(421),
           use(13, 18, "Examine Bookcase"),
           answer(true),                 // put it on the shelf
           waitfor(430),
           use(15, 15, "Open Door"),
           use(20, 14, "Examine Necklace"),
           waitfor(700),
       },
       {400, 401, 402, 403, 404, 405, 406, 407, 408, 409, 410, 6, 5, 417, 418, 419, 420, 421,
        424, 425, 426, 427, 428, 429, 430, 114, 445, 446, 447, 448, 449, 450, 700}},

      {"second day", 700, 700,
       {
           waitfor(710),
           OUT_OF_BED,
           use(13, 18, "Open secret passage"),
           waitfor(707),
           walk(13, 17),
           use(11, 12, "Open Door"),
           waitfor(709),
           walk(6, 10),                  // the chamber
           waitfor(714),
           use(2, 10, "Talk to Prisoner"),
           waitfor(313),
           walk(13, 19),                 // out, and the passage shuts silently
           waitfor(5010),
           walk(13, 25),
           waitfor(1100),
       },
       {700, 701, 702, 703, 704, 705, 710, 6, 5, 706, 707, 238, 708, 709, 711, 712, 713, 714,
        300, 301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 311, 312, 313, 5000, 5001, 5002,
        5003, 5004, 5005, 5006, 5007, 5008, 5009, 5010, 720, 721, 722, 1100}},

      {"second night", 1100, 1100,
       {
           waitfor(1110),
           use(15, 15, "Open Door"),     // out of the treasury
           use(11, 12, "Open Door"),
           walk(11, 12),                 // the trail of blood
           waitfor(1114),
           use(9, 8, "Examine Bloody Floor"),
           waitfor(1300),
       },
       {1100, 1101, 1102, 1103, 1104, 1105, 1106, 1107, 1110, 114, 115, 1112, 1113, 1114, 1115,
        1116, 1117, 1118, 1119, 1300}},

      {"third day", 1300, 1300,
       {
           waitfor(1310),
           OUT_OF_BED,
           use(13, 18, "Open secret passage"),
           walk(13, 17),
           walk(13, 6),                  // the armory
           waitfor(1354),
           use(11, 2, "Take Dagger and Kill Prisoner"),
           waitfor(1341),
           use(11, 2, "Return Dagger"),
           waitfor(1356),
           walk(13, 25),                 // back through the passage, which closes, to bed
           waitfor(1500),
       },
       {1300, 1301, 1302, 1303, 1304, 1305, 1310, 6, 5, 245, 238, 1350, 1351, 1352, 1353, 1354,
        1320, 1321, 1322, 1323, 1324, 1325, 1326, 1327, 1328, 1329, 1330, 1331, 1332, 1333,
        1334, 1335, 1336, 1337, 1338, 1339, 1340, 1341, 1355, 1356, 240, 243, 1370, 1371,
        1500}},

      {"third night", 1500, 1500,
       {
           waitfor(1510),
           walk(13, 6),                  // the armory doorway
           waitfor(1523),
           use(11, 2, "Examine Bloody Dagger"),
           waitfor(1700),
       },
       {1500, 1501, 1502, 1503, 1504, 1505, 1506, 1507, 1510, 1520, 1521, 1522, 1523, 1530,
        1531, 1532, 1533, 1534, 1535, 1700}},

      {"fourth day", 1700, 1700,
       {
           waitfor(1710),
           OUT_OF_BED,
           use(13, 18, "Investigage next room"),  // the walk into the garden
           waitfor(1783),
           use(29, 5, "Bury prisoner with shovel"),
           waitfor(1812),
           walk(13, 25),                 // back through the passage to bed
           waitfor(2100),
       },
       {1700, 1701, 1702, 1703, 1704, 1705, 1706, 1710, 6, 5, 1770, 1771, 1772, 1773, 1774,
        1775, 1776, 1777, 1778, 1779, 1780, 1781, 1782, 1783, 1725, 1726, 1727, 1728, 1729,
        1733, 1737, 1741, 1742, 1743, 1744, 1748, 1752, 1754, 1755, 1756, 1757, 1758, 1759,
        1760, 1761, 1762, 1763, 1764, 1765, 1766, 1800, 1801, 1802, 1803, 1804, 1805, 1806,
        1807, 1808, 1809, 1810, 1811, 1812, 1720, 1721, 238, 240, 243, 1850, 1851, 1852, 2100}},

      {"fourth night", 2100, 2100,
       {
           waitfor(2115),
           walk(21, 5),                  // into the garden
           waitfor(2119),
           use(29, 5, "Take Shovel"),
           waitfor(2124),
           use(25, 3, "Dig"),
           answer(true),                 // disturb the body: the key
           waitfor(2138),
           use(24, 8, "Open Door"),      // the gate, with the key
           waitfor(2400),
       },
       {2100, 2101, 2102, 2103, 2104, 2105, 2106, 2107, 2108, 2109, 2110, 2111, 2112, 2115, 2118,
        2119, 2122, 2123, 2124, 2130, 2131, 2132, 2133, 2134, 2135, 2136, 2137, 2138, 2140,
        2141, 2142, 2400}},

      {"fifth day", 2400, 2400,
       {
           waitfor(2410),
           OUT_OF_BED,
           use(13, 18, "Open secret passage"),
           walk(13, 17),
           use(28, 13, "Open Door"),     // the kingdom door, beyond the open gate
           walk(32, 13),                 // the husband waits in the grounds
           waitfor(2600),
       },
       {2400, 2401, 2402, 2403, 2404, 2405, 2406, 2410, 6, 5, 245, 238, 119, 2500, 2501, 2502,
        2503, 2504, 2505, 2506, 2507, 2508, 2509, 2510, 2511, 2512, 2513, 2600}},

      {"final room", 2600, 2400,
       {
           waitfor(2620),
           OUT_OF_BED,
           use(28, 30, "Open Door"),     // the lake door
           walk(28, 30),
           waitfor(2750),
       },
       {2600, 2601, 2602, 2603, 2604, 2605, 2606, 2607, 2608, 2609, 2610, 2620, 6, 5, 120, 2700,
        2701, 2702, 2703, 2704, 2705, 2706, 2707, 2708, 2709, 2710, 2711, 2712, 2713, 2714,
        2715, 2716, 2717, 2718, 2719, 2720, 2721, 2722, 2723, 2724, 2725, 2726, 2727, 2728,
        2729, 2730, 2731, 2732, 2733, 2734, 2750}},

      {"ending", 2750, 0,
       {
           waitfor(2753),
           use(24, 8, "Open Gate"),
           use(26, 42, "Open Door"),     // the final door: Emily
           waitfor(2807),
       },
       {2750, 2751, 2752, 2753, 118, 121, 2800, 2801, 2802, 2803, 2804, 2805, 2806, 2807}},
  };
  return chapters;
}

// Other roads through some chapters: second thoughts, refusals, every shelf, the locked gate.
inline const std::vector<ChapterPlay>& sideroads() {
  static const std::vector<ChapterPlay> roads = {
      {"first day, refusing", 200, 200,
       {
           waitfor(210),
           OUT_OF_BED,
           use(13, 18, "Examine Bookcase"),
           answer(false),                // not yet: the bookcase asks again
           use(13, 18, "Examine Bookcase"),
           answer(true),
           waitfor(220),
           walk(13, 17),
           use(15, 15, "Open Door"),
           waitfor(225),
           use(20, 14, "Examine Necklace"),
           answer(false),                // leave the necklace
           waitfor(237),
           walk(13, 19),                 // out: the passage shuts for good
           waitfor(266),
           walk(13, 25),
           waitfor(400),
       },
       {210, 215, 216, 215, 216, 217, 220, 221, 230, 231, 232, 236, 237,
        260, 261, 262, 263, 264, 265, 266, 270, 271, 400},
       {233, 240, 245, 250, 255}},

      {"first night, every shelf", 400, 400,
       {
           waitfor(410),
           OUT_OF_BED,
           use(13, 18, "Examine Bookcase"),
           use(15, 18, "Examine Bookcase"),
           use(10, 18, "Examine Bookcase"),
           use(10, 23, "Examine Bookcase"),
           use(8, 19, "Examine Bookcase"),
           use(8, 21, "Examine Bookcase"),
           use(16, 23, "Examine Bookcase"),
           answer(false),                // leave the book
           use(16, 23, "Examine Bookcase"),
           answer(true),
           waitfor(421),
           use(16, 23, "Examine Bookcase"),  // the gap it left
           use(13, 18, "Examine Bookcase"),
           answer(false),                // keep it a while
           use(13, 18, "Examine Bookcase"),
           answer(true),
           waitfor(430),
           use(15, 15, "Open Door"),
           use(20, 14, "Examine Necklace"),
           waitfor(700),
       },
       {410, 415, 431, 433, 435, 437, 439, 417, 418, 419, 417, 418, 419, 420, 421, 422, 423, 424,
        425, 426, 424, 425, 426, 427, 428, 429, 430, 114, 445, 449, 450, 700}},

      {"second day, out and back", 700, 700,
       {
           waitfor(710),
           OUT_OF_BED,
           use(13, 18, "Open secret passage"),
           waitfor(707),
           walk(13, 17),
           walk(13, 19),                 // straight out again: the passage shuts behind her
           waitfor(244),
           walk(13, 25),                 // the bed is no way out before the prisoner
           use(13, 18, "Open secret passage"),
           walk(13, 17),
           use(11, 12, "Open Door"),
           walk(6, 10),
           waitfor(714),
           use(2, 10, "Talk to Prisoner"),
           waitfor(313),
           use(2, 10, "Talk to prisoner"),  // only his taunt now
           waitfor(801),
           walk(13, 19),
           waitfor(5010),
           walk(13, 25),
           waitfor(1100),
       },
       {710, 707, 238, 240, 241, 242, 243, 244, 245, 238, 708, 711, 300, 313, 800, 801, 5000,
        5001, 5010, 720, 722, 1100}},

      {"third day, the dagger kept", 1300, 1300,
       {
           waitfor(1310),
           OUT_OF_BED,
           use(13, 18, "Open secret passage"),
           walk(13, 17),
           walk(13, 6),
           waitfor(1354),
           use(11, 2, "Take Dagger and Kill Prisoner"),
           waitfor(1341),
           walk(13, 25),                 // the bed will not have her with the blade unreturned
           waitfor(1362),
           use(13, 18, "Open secret passage"),
           use(11, 2, "Return Dagger"),
           waitfor(1356),
           walk(13, 25),
           waitfor(1500),
       },
       {1310, 1320, 1340, 1341, 240, 243, 1360, 1361, 1362, 245, 238, 1355, 1356, 240, 243, 1370,
        1371, 1500}},

      {"fourth night, second thoughts", 2100, 2100,
       {
           waitfor(2115),
           use(24, 8, "Open Door"),      // the gate, still locked
           walk(21, 5),
           waitfor(2119),
           use(25, 3, "Examine Ground"),
           waitfor(2121),
           use(29, 5, "Take Shovel"),
           waitfor(2124),
           use(25, 3, "Dig"),
           answer(false),                // leave the bones be
           use(25, 3, "Examine Skeleton"),
           answer(true),
           waitfor(2138),
           use(24, 8, "Open Door"),
           waitfor(2400),
       },
       {2115, 411, 412, 2118, 2119, 2120, 2121, 2122, 2124, 2130, 2131, 2134, 2135, 2134, 2135,
        2136, 2138, 2140, 2142, 2400}},
  };
  return roads;
}

#undef OUT_OF_BED

// The story's chapters played in order by bot, from wherever the game stands, until one is
// not written or not finished (a failure of the bot's). after(c) runs as each one finishes.
// Returns the names of those finished.
template <class After> std::vector<std::string> playstory(Bot& bot, After after) {
  std::vector<std::string> played;
  for (const ChapterPlay& c : story()) {
    if (statebody(c.first) == nullptr) {
      fail(std::string(c.name) + ": its first state " + std::to_string(c.first) + " has no body");
      break;
    }
    if (!playchapter(bot, c)) {
      fail(std::string(c.name) + " was not finished");
      break;
    }
    played.push_back(c.name);
    after(c);
  }
  return played;
}

}  // namespace play
