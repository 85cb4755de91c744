// The second night: Jeff wakes in the treasury and follows a trail of blood into the chamber.
#include "story/chapter.h"

namespace {

// The trail: from the chamber's door to the alcove where the prisoner hangs.
const int bloodcells[][2] = {{9, 8}, {7, 8}, {7, 11}, {6, 12}, {3, 10}, {2, 11}};

const StateRow rows[] = {
    // In the bedroom: he watches her, and she lies to him.
    {1100, [] {
       savechapter(1100);
       game.orlenapos();
       boxm(SPEAKER_LORD, "You are pale tonight, my dear.");
     }},
    {1101, [] {
       boxm(SPEAKER_ORLENA, "It is nothing, my lord. A chill",
                         "from the old stone, no more.");
     }},
    {1102, [] { boxm(SPEAKER_LORD, "Behind the books it is colder still."); }},
    {1103, [] { boxm(SPEAKER_ORLENA, "I would not know, my lord."); }},
    {1104, [] {
       boxm(SPEAKER_LORD, "Of course not. Sleep now, Orlena.",
                       "I shall sit by you a while.");
     }},
    // Her last word, and the night passes to Jeff in the treasury.
    {1105, [] {
       emptyworld();
       boxm(SPEAKER_ORLENA, "Good night, my lord.");
       turnto(START_SECONDNIGHT.heading);
       set_player(0);
       moveto(START_SECONDNIGHT.x, START_SECONDNIGHT.y);
     }},
    {1106, [] { do_fadein(); }},
    {1107, [] {
       backdrop = BACKDROP_SKY;
       play_effect(CUE_BLOODTRAIL);
       intoworld(1110);
     }},

    // The world of the second night: the chamber door shut but not locked, blood beyond it.
    {1110, [] {
       emptyworld();
       game.placeDoors("lccccllllll");
       halldoors();
       doorobjects(411, {{13, 6}, {21, 6}, {24, 8}});
       game.addtrigger(11, 12, 1112);
       for (const int* c : bloodcells) game.addobject(c[0], c[1], 1115, "Examine Bloody Floor");
       jump(0);
     }},

    // The doorway of the chamber.
    {1112, [] {
       mode(MODE_TEXT);
       game.removetrigger(1112);
       box(SPEAKER_JEFF, "Last night this door would not",
                      "move. Tonight it opens for me.");
     }},
    {1113, [] { box(SPEAKER_JEFF, "There is something dark on the floor."); }},
    {1114, [] { endscene(); }},

    // Any of the stains: the first one he kneels by ends the night.
    {1115, [] {
       mode(MODE_TEXT);
       game.prompttime = 0;  // a stale prompt would start this again next chapter
       box(SPEAKER_JEFF, "Blood. Still wet, and a trail of it.");
     }},
    {1116, [] { box(SPEAKER_JEFF, "Someone was dragged here, or carried."); }},
    {1117, [] {
       backdrop = BACKDROP_BLACK;
       box(SPEAKER_JEFF, "Emily... God, let it not be yours.");
     }},
    {1118, [] { do_fadeout(); }},
    {1119, [] { jump(1300); }},
};

}  // namespace

const Chapter secondnightstates = chaptertable(rows);
