// The ending: Jeff wakes by the gate, finds the last door, and behind it Emily, alive.
#include "story/chapter.h"

namespace {

const StateRow rows[] = {
    // Still black from the door's shutting: Jeff by the gate, facing the corridor beyond it.
    {2750, [] {
       numsprites = 0;
       cleartables();
       set_player(0);
       mode(MODE_LOCKED);
       turnto(START_ENDING.heading);
       moveto(START_ENDING.x, START_ENDING.y);
       next();
     }},
    {2751, [] {
       game.placeDoors("loooooocllc");
       next();
     }},
    {2752, [] { do_fadein(); }},
    {2753, [] {
       addsprite(27.5, 43.5, 45);  // she waits behind the final door
       backdrop = BACKDROP_SKY;
       endscene();
     }},

    // The final door's object opens it and leads here.
    {2800, [] { boxm(SPEAKER_JEFF, "Emily! Emily, you are alive!"); }},
    {2801, [] { boxm(SPEAKER_EMILY, "Jeff... you came. You truly came."); }},
    {2802, [] {
       boxm(SPEAKER_JEFF, "Every night I was a step behind you.",
                       "The necklace, the blood, the grave.");
     }},
    {2803, [] {
       boxm(SPEAKER_EMILY, "He called me Orlena. He gave me his",
                        "keys, and took my own name away.");
     }},
    {2804, [] { boxm(SPEAKER_EMILY, "But I dreamt of you, in a garden."); }},
    {2805, [] {
       boxm(SPEAKER_EMILY, "Take me home, Jeff, and say my name,",
                        "my own name, all the long way home.");
     }},
    // The end screen; the save goes back to a fresh start.
    {2806, [] {
       mode(MODE_END);
       play_effect(CUE_END);
       savechapter(0);
       next();
     }},
};

}  // namespace

const Chapter endingstates = chaptertable(rows);
