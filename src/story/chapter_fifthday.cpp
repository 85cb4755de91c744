// The fifth day: beyond the gate, her husband waits in the grounds; he knows, and she runs.
#include <cstdlib>
#include "story/chapter.h"

namespace {

const StateRow rows[] = {
    // Before dawn: he has been out in the garden.
    {2400, [] {
       savechapter(2400);
       morning();
       boxm(SPEAKER_ORLENA, "My lord? You have not slept at all.");
     }},
    {2401, [] { boxm(SPEAKER_ORLENA, "There is earth on your boots."); }},
    {2402, [] {
       boxm(SPEAKER_LORD, "I walked in my garden at first light.",
                       "A flower bed has been dug open.");
     }},
    {2403, [] { boxm(SPEAKER_LORD, "Come and find me beyond the gate."); }},
    {2404, [] {
       play_effect(CUE_HUSBANDKNOWS);
       next();
     }},
    {2405, [] { do_fadein(); }},
    {2406, [] { intoworld(2410); }},

    // The world of the fifth day: a dark sky, the castle locked behind her, the gate open and
    // the kingdom door before her; the grounds beyond it ringed with the cells where he waits.
    {2410, [] {
       backdrop = BACKDROP_BLACK;
       emptyworld();
       game.placeDoors("lccllllocll");
       setblock(BOOKCASECELL, BLOCK_BOOKCASE2);
       openhalldoors();
       addroom("kingdom");
       game.addobject(13, 18, 245, "Open secret passage");
       game.addtrigger(13, 17, 238);
       for (int i = 0; i <= 9; i++) {
         game.addtrigger(32, 8 + i, 2500);
         game.addtrigger(28 + i, 11, 2500);
         game.addtrigger(28 + i, 15, 2500);
       }
       jump(0);
     }},

    // The confrontation: he is simply there, and she is drawn in front of him.
    {2500, [] {
       game.removetrigger(2500);
       addsprite(31.5, 13.5, 50);
       next();
     }},
    {2501, [] {
       mode(MODE_LOCKED);
       if (posX < 32) posX += 0.5;
       if (posY < 13) posY += 0.5;
       if (posY > 14) posY -= 0.5;
       if (posY > 13 && posY < 14) posY = 13.5;
       faceq(0.0f);
     }},
    {2502, [] {
       mode(MODE_TEXT);
       boxm(SPEAKER_LORD, "There you are. Come closer, my dear.");
     }},
    {2503, [] { boxm(SPEAKER_LORD, "I know everything you have done."); }},
    {2504, [] { movexq(0.15, 33.0); }},
    {2505, [] { boxm(SPEAKER_ORLENA, "My lord, I meant no harm by it."); }},
    {2506, [] {
       boxm(SPEAKER_LORD, "My gold. My poor guest. My blade.",
                       "My garden. Every key I gave you,",
                       "you have turned against me.");
     }},
    {2507, [] { movexq(0.15, 34.0); }},
    {2508, [] {
       boxm(SPEAKER_ORLENA, "Do not come near me. Stay back!");
       play_effect(CUE_FLIGHT);
     }},
    {2509, [] { movexq(0.15, 35.0); }},
    // She turns at twice the pace of any scripted turn, and runs.
    {2510, [] {
       mode(MODE_LOCKED);
       bool first = face(HALF);
       bool second = face(HALF);
       if (first || second) jump(2511);
     }},
    {2511, [] {
       game.jittercount--;
       if (game.jittercount < 1) {
         posY += (rand() % 10 - 5) * 0.01;
         game.jittercount = 4;
       }
       movexq(0.4, 85.0);
     }},
    {2512, [] { do_fadeout(); }},
    {2513, [] {
       mode(MODE_TEXT);
       jump(2600);
     }},
};

}  // namespace

const Chapter fifthdaystates = chaptertable(rows);
