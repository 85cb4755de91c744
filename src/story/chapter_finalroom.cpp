// The final room: he asks her pardon, gives her the last key by the lake, and the door shuts.
#include "story/chapter.h"

namespace {

const StateRow rows[] = {
    // Back in the bedroom, still in the dark: he found her, and he is gentle.
    {2600, [] {
       bedside();
       mode(MODE_TEXT);
       boxm(SPEAKER_LORD, "You ran out into the storm, my dear.");
     }},
    {2601, [] { boxm(SPEAKER_LORD, "I found you in the woods, half dead."); }},
    {2602, [] { boxm(SPEAKER_ORLENA, "Why did you bring me back here?"); }},
    {2603, [] { boxm(SPEAKER_LORD, "To ask your pardon. I was cruel."); }},
    {2604, [] { boxm(SPEAKER_ORLENA, "You frightened me, my lord."); }},
    {2605, [] {
       boxm(SPEAKER_LORD, "Then let me make amends. Today I",
                       "will show you all that I have.");
     }},
    {2606, [] { boxm(SPEAKER_ORLENA, "All of it? Even the one door?"); }},
    {2607, [] {
       boxm(SPEAKER_LORD, "Come to the lake, past the gate.",
                       "We will speak of it there.");
     }},
    {2608, [] {
       boxm(SPEAKER_LORD, "Wrap yourself warmly. The water is",
                       "cold, and the cave colder still.");
     }},
    // The cue starts with the fade, once: the body runs every frame until the fade ends.
    {2609, [] {
       if (rendermode != RENDER_FADE) play_effect(CUE_FORGIVENESS);
       do_fadein();
     }},
    {2610, [] { intoworld(2620); }},

    // The world of the last day: the castle shut, the gate open, the lake door before her,
    // and him waiting out on the water.
    {2620, [] {
       backdrop = BACKDROP_BLACK;
       emptyworld();
       game.placeDoors("lccllllolcl");
       setblock(BOOKCASECELL, BLOCK_OPEN);
       openhalldoors();
       setblock(FRONTDOORCELL, BLOCK_DOOR);
       setdoor(DOOR_GATE, BLOCK_OPEN);
       addsprite(32.5, 30.5, 50);
       game.addtrigger(28, 30, 2700);
       jump(0);
     }},

    // By the lake: she turns to him on her own feet.
    {2700, [] {
       game.removetrigger(2700);
       faceq(HALF);
     }},
    {2701, [] { boxm(SPEAKER_ORLENA, "I have come, my lord, as you asked."); }},
    {2702, [] {
       boxm(SPEAKER_LORD, "Look at the water, Orlena. It keeps",
                       "whatever it is given, and is still.");
     }},
    {2703, [] {
       boxm(SPEAKER_ORLENA, "You promised to show me all of it.",
                         "There is one room I have not seen.");
     }},
    {2704, [] {
       boxm(SPEAKER_LORD, "The one I forbade you. Of course.",
                       "It was always going to be that one.");
     }},
    {2705, [] { boxm(SPEAKER_ORLENA, "I cannot rest until I have seen it."); }},
    {2706, [] {
       boxm(SPEAKER_ORLENA, "No more secrets, my lord. Whatever",
                         "is behind it, I would rather know.");
     }},
    {2707, [] {
       boxm(SPEAKER_LORD, "Every wife I have had has stood",
                       "where you stand, and asked me that.");
     }},
    {2708, [] {
       boxm(SPEAKER_LORD, "And I have never refused one of",
                       "them. Ask, then, if you must.");
     }},
    {2709, [] { single(SPEAKER_ORLENA, "Ask to see the final room?"); }},
    {2710, [] {
       boxm(SPEAKER_ORLENA, "Give me the key of the last room,",
                         "my lord. I want to see it.");
     }},
    {2711, [] { boxm(SPEAKER_LORD, "Here. Take it from my hand."); }},
    {2712, [] { movexq(0.1, 29.5); }},
    {2713, [] { boxm(SPEAKER_LORD, "The door at the end of the corridor."); }},
    {2714, [] { boxm(SPEAKER_LORD, "Go. I will be close behind you."); }},

    // Down the corridor to the last door, with him following.
    {2715, [] {
       mode(MODE_LOCKED);
       wait(20);
     }},
    {2716, [] { faceq(0.0f); }},
    {2717, [] { movexq(-0.1, 26.5); }},
    {2718, [] { faceq(THREEQ); }},
    {2719, [] { moveyq(0.1, 40.5); }},
    {2720, [] {
       removesprites(50);
       addsprite(27.5, 38.5, 50);
       shutdoor(DOOR_FINAL);
       mode(MODE_TEXT);
       wait(20);
     }},
    {2721, [] { boxm(SPEAKER_ORLENA, "The last door. My hand is shaking."); }},
    {2722, [] {
       mode(MODE_LOCKED);
       faceq(QUARTER);
     }},
    {2723, [] {
       mode(MODE_TEXT);
       boxm(SPEAKER_LORD, "Go in, my dear. All that you have",
                       "wondered at is waiting inside.");
     }},
    {2724, [] {
       mode(MODE_LOCKED);
       wait(25);
     }},
    {2725, [] { faceq(THREEQ); }},
    {2726, [] { wait(25); }},
    {2727, [] {
       doorsound(DOOR_FINAL);
       setdoor(DOOR_FINAL, BLOCK_OPEN);
       next();
     }},
    {2728, [] { wait(75); }},
    {2729, [] { moveyq(0.1, 45.5); }},
    {2730, [] { faceq(QUARTER); }},
    {2731, [] { wait(75); }},
    // The door shuts, and there is no door any more.
    {2732, [] {
       doorsound(DOOR_FINAL);
       setdoor(DOOR_FINAL, BLOCK_BLACK);
       next();
     }},
    {2733, [] {
       removesprites(50);
       rendermode = RENDER_BLACKOUT;
       next();
     }},
    {2734, [] { jumpwait(2750, 75); }},
};

}  // namespace

const Chapter finalroomstates = chaptertable(rows);
