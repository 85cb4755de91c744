// The third night: Jeff wakes in the chamber, finds the armory open and the dagger bloodied.
#include "story/chapter.h"

namespace {

const StateRow rows[] = {
    // In the bedroom: he knows a dagger has moved, and he lets her know it.
    {1500, [] {
       savechapter(1500);
       numsprites = 0;
       cleartables();
       game.orlenapos();
       mode(MODE_TEXT);
       boxm(SPEAKER_LORD, "Someone was in my armory today.");
     }},
    {1501, [] { boxm(SPEAKER_ORLENA, "In your armory? Who would dare?"); }},
    {1502, [] { boxm(SPEAKER_LORD, "Who indeed. A blade came back red."); }},
    {1503, [] { boxm(SPEAKER_ORLENA, "A servant, perhaps. I cannot say."); }},
    {1504, [] { boxm(SPEAKER_LORD, "We keep no servants, Orlena."); }},
    // Her answer, and the night passes to Jeff where he fell asleep among the stains.
    {1505, [] {
       boxm(SPEAKER_ORLENA, "Then... I do not know, my lord.");
       set_player(0);
       turnto(START_THIRDNIGHT.heading);
       moveto(START_THIRDNIGHT.x, START_THIRDNIGHT.y);
     }},
    {1506, [] { do_fadein(); }},
    {1507, [] {
       play_effect(CUE_DARKCHAMBER);
       intoworld(1510);
     }},

    // The world of the third night: the passage and both doors beyond it open, the dagger red.
    {1510, [] {
       emptyworld();
       setblock(BOOKCASECELL, BLOCK_OPEN);
       openhalldoors();
       setblock(FRONTDOORCELL, BLOCK_DOOR);
       setdoor(DOOR_ARMORY, BLOCK_OPEN);
       setdoor(DOOR_TORTURE, BLOCK_OPEN);
       doorobjects(411, {{21, 6}, {24, 8}});
       addsprite(12.0, 2.0, 67);
       game.addobject(11, 2, 1530, "Examine Bloody Dagger");
       game.addtrigger(13, 6, 1520);
       jump(0);
     }},

    // The armory doorway.
    {1520, [] {
       mode(MODE_TEXT);
       game.removetrigger(1520);
       box(SPEAKER_JEFF, "I slept on the stones like a dead",
                      "man. And now this door stands open.");
     }},
    {1521, [] { box(SPEAKER_JEFF, "Someone opens these doors before me."); }},
    {1522, [] {
       box(SPEAKER_JEFF, "Weapons, polished and hung in rows.",
                      "What does one man want with them?");
     }},
    {1523, [] { endscene(); }},

    // The dagger: the night ends when he has seen the blood on it.
    {1530, [] {
       mode(MODE_TEXT);
       game.removeobject(1530);
       removesprites(67);
       box(SPEAKER_JEFF, "A dagger, and the blood on it is",
                      "fresh. Someone used it today.");
     }},
    {1531, [] { box(SPEAKER_JEFF, "And put it back, as if ashamed."); }},
    {1532, [] {
       box(SPEAKER_JEFF, "Was it her lord? Or did he make",
                      "someone else do it for him?");
     }},
    {1533, [] {
       play_effect(CUE_DAGGER);
       box(SPEAKER_JEFF, "Be alive, Emily. Only be alive.");
       backdrop = BACKDROP_BLACK;
     }},
    {1534, [] { do_fadeout(); }},
    {1535, [] {
       mode(MODE_TEXT);
       jump(1700);
     }},
};

}  // namespace

const Chapter thirdnightstates = chaptertable(rows);
