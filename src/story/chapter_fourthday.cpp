// The fourth day: Orlena finds the walled garden, and carries the dead prisoner there to bury him.
#include "story/chapter.h"

namespace {

// The garden door's light switch and the passage's way back, armed each time she reaches
// the garden; the switch is the doorway itself, so the sun stays outside the castle.
void gardentriggers() {
  game.addtrigger(21, 6, 1720);
  game.addtrigger(21, 7, 1721);
  game.addtrigger(13, 17, 238);
}

// The grave under the flower bed at (25, 3).
void grave(int floor) { setfloor(GRAVECELL, floor); }

const StateRow rows[] = {
    // The start of the day: the cries below have stopped, and he has heard the silence.
    {1700, [] {
       savechapter(1700);
       morning();
       boxm(SPEAKER_LORD, "How quiet the house is this morning.");
     }},
    {1701, [] {
       boxm(SPEAKER_ORLENA, "I slept badly, my lord. I kept",
                         "waking, and listening for nothing.");
     }},
    {1702, [] { boxm(SPEAKER_LORD, "Nothing can be a hard thing to hear."); }},
    {1703, [] {
       boxm(SPEAKER_ORLENA, "Will you ride out again today, my",
                         "lord? Or stay with me a while?");
     }},
    {1704, [] { boxm(SPEAKER_LORD, "Not far. Take the air, my dear."); }},
    {1705, [] { do_fadein(); }},
    {1706, [] {
       backdrop = BACKDROP_SKY;
       play_effect(CUE_FOURTHDAY);
       intoworld(1710);
     }},

    // The world of the fourth day: a pink sky, every door to the north open, the garden
    // waiting behind the passage with its shovel, and the dead man still in his chains.
    {1710, [] {
       backdrop = BACKDROP_PINK;
       emptyworld();
       set_player(1);
       setblock(BOOKCASECELL, BLOCK_BOOKCASE2);
       openhalldoors();
       setblock(FRONTDOORCELL, BLOCK_DOOR);
       setdoor(DOOR_TORTURE, BLOCK_OPEN);
       setdoor(DOOR_ARMORY, BLOCK_OPEN);
       setdoor(DOOR_GARDEN, BLOCK_OPEN);
       game.addobject(24, 8, 211, "Open Door");
       game.addobject(13, 18, 1770, "Investigage next room");
       addroom("treasury");
       addroom("garden");
       addsprite(3.5, 10.5, 65);
       addsprite(12.0, 2.0, 67);
       game.addobject(2, 10, 1715, "Examine Prisoner");
       game.addobject(29, 5, 1725, "Bury prisoner with shovel");
       jump(0);
     }},

    // The dead man.
    {1715, [] {
       mode(MODE_TEXT);
       box(SPEAKER_ORLENA, "He hangs there still. No one came.");
     }},
    {1716, [] {
       box(SPEAKER_ORLENA, "He should not be left in the dark",
                        "like this. He should lie in earth.");
     }},
    {1717, [] { endscene(); }},

    // In the garden, the doorway is the edge of the sunlight.
    {1720, [] {
       shadows = 2;
       endscene();
     }},
    {1721, [] {
       shadows = 0;
       endscene();
     }},

    // The burial: back through the castle for the body, out to the flower bed, and the spade.
    {1725, [] {
       game.removeobject(1725);
       mode(MODE_TEXT);
       boxm(SPEAKER_ORLENA, "A shovel, left among the flowers,",
                         "and the earth here is soft and deep.");
     }},
    {1726, [] {
       boxm(SPEAKER_ORLENA, "He asked me for an end. I can give",
                         "him a grave under the open sky.");
     }},
    {1727, [] {
       game.removetrigger(1720);
       game.removetrigger(1721);
       game.removeobject(1715);
       mode(MODE_LOCKED);
       next();
     }},
    {1728, [] { faceq(0.0f); }},
    {1729, [] { movexq(-0.2, 21.5); }},
    {1730, [] { faceq(THREEQ); }},
    {1731, [] {
       shadows = 0;
       moveyq(0.2, 8.5);
     }},
    {1732, [] { faceq(0.0f); }},
    {1733, [] { movexq(-0.2, 13.5); }},
    {1734, [] { faceq(THREEQ); }},
    {1735, [] { moveyq(0.2, 12.5); }},
    {1736, [] { faceq(0.0f); }},
    {1737, [] { stepx(-0.2, 9.5); }},
    {1738, [] { faceq(QUARTER); }},
    {1739, [] { stepy(-0.2, 10.5); }},
    {1740, [] { faceq(0.0f); }},
    {1741, [] { stepx(-0.2, 4.5); }},
    {1742, [] {
       removesprites(65);  // she takes him down
       wait(10);
     }},
    {1743, [] { faceq(HALF); }},
    {1744, [] { stepx(0.2, 9.5); }},
    {1745, [] { faceq(THREEQ); }},
    {1746, [] { stepy(0.2, 12.5); }},
    {1747, [] { faceq(HALF); }},
    {1748, [] { movexq(0.2, 13.5); }},
    {1749, [] { faceq(QUARTER); }},
    {1750, [] { moveyq(-0.2, 8.5); }},
    {1751, [] { faceq(HALF); }},
    {1752, [] { movexq(0.2, 21.5); }},
    {1753, [] { faceq(QUARTER); }},
    {1754, [] { moveyq(-0.2, 5.5); }},
    // Back in the sun; no box here, the scene walks on.
    {1755, [] {
       shadows = 2;
       gardentriggers();
       mode(MODE_TEXT);
       next();
     }},
    {1756, [] { faceq(HALF); }},
    {1757, [] { movexq(0.2, 24.5); }},
    {1758, [] { faceq(QUARTER); }},
    {1759, [] {
       addsprite(25.5, 4.0, 65);  // laid down beside the bed
       wait(10);
     }},
    {1760, [] { faceq(HALF); }},
    {1761, [] { movexq(0.2, 28.5); }},
    {1762, [] {
       removesprites(62);  // the shovel
       wait(10);
     }},
    {1763, [] { faceq(0.0f); }},
    {1764, [] { movexq(-0.2, 25.5); }},
    {1765, [] { faceq(QUARTER); }},
    {1766, [] { jumpwait(1800, 10); }},

    // The passage: the bookcase, and the way north to the garden door.
    {1770, [] {
       game.removeobject(1770);
       posX = 13.5;
       mode(MODE_LOCKED);
       next();
     }},
    {1771, [] { faceq(QUARTER); }},
    {1772, [] {
       mode(MODE_TEXT);
       box(SPEAKER_ORLENA, "The passage again. But today the",
                        "air that comes through it is sweet.");
     }},
    {1773, [] {
       box(SPEAKER_ORLENA, "Flowers, and open sky. Has the door",
                        "that never opened been unlocked?");
     }},
    {1774, [] {
       setblock(BOOKCASECELL, BLOCK_OPEN);
       bookcasesound();
       wait(10);
     }},
    {1775, [] { box(SPEAKER_ORLENA, "Then let me see where it leads."); }},
    {1776, [] {
       mode(MODE_LOCKED);
       moveyq(-0.2, 8.5);
     }},
    {1777, [] { faceq(HALF); }},
    {1778, [] { movexq(0.2, 21.5); }},
    {1779, [] { faceq(QUARTER); }},
    {1780, [] { moveyq(-0.2, 5.5); }},
    {1781, [] {
       shadows = 2;
       gardentriggers();
       mode(MODE_TEXT);
       next();
     }},
    {1782, [] { box(SPEAKER_ORLENA, "A garden, walled in and full of sun."); }},
    {1783, [] {
       play_effect(CUE_SECRET);
       endscene();
     }},

    // The grave: the bed broken open, the body laid in, the earth put back.
    {1800, [] {
       grave(FLOOR_FLOWERBED);
       wait(20);
     }},
    {1801, [] {
       grave(FLOOR_NONE);
       wait(20);
     }},
    {1802, [] { faceq(0.0f); }},
    {1803, [] { movexq(-0.2, 24.5); }},
    {1804, [] { faceq(QUARTER); }},
    {1805, [] {
       removesprites(65);  // into the ground
       wait(10);
     }},
    {1806, [] { faceq(HALF); }},
    {1807, [] { movexq(0.2, 25.5); }},
    {1808, [] { faceq(QUARTER); }},
    {1809, [] { wait(20); }},
    {1810, [] {
       grave(FLOOR_FLOWERBED);
       bedtriggers(1850);
       wait(20);
     }},
    {1811, [] {
       mode(MODE_TEXT);
       box(SPEAKER_ORLENA, "Rest now. No chain can hold you here.");
     }},
    {1812, [] {
       play_effect(CUE_BURIED);
       endscene();
     }},

    // Going to bed, with earth still under her nails.
    {1850, [] {
       mode(MODE_TEXT);
       game.removetrigger(1850);
       backdrop = BACKDROP_BLACK;
       next();
     }},
    {1851, [] { do_fadeout(); }},
    {1852, [] { jump(2100); }},
};

}  // namespace

const Chapter fourthdaystates = chaptertable(rows);
