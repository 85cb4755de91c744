// The third day: the armory stands open, and Orlena ends the prisoner's suffering with a dagger.
#include "story/chapter.h"

namespace {

const StateRow rows[] = {
    // The start of the day: he is going out again, and he has noticed something.
    {1300, [] {
       savechapter(1300);
       mode(MODE_TEXT);
       morning();
       boxm(SPEAKER_ORLENA, "You were gone before I woke, my lord.");
     }},
    {1301, [] { boxm(SPEAKER_LORD, "A guest of mine needed tending."); }},
    {1302, [] { boxm(SPEAKER_ORLENA, "Will you be away all the day again?"); }},
    {1303, [] {
       boxm(SPEAKER_LORD, "Until nightfall. Keep to the house,",
                       "and keep your hands clean, my dear.");
     }},
    {1304, [] { do_fadein(); }},
    {1305, [] {
       prisonersound();
       play_effect(CUE_THIRDDAY);
       intoworld(1310);
     }},

    // The world of the third day: the chamber and the armory both open, the dagger on its rack.
    {1310, [] {
       emptyworld();
       setblock(BOOKCASECELL, BLOCK_BOOKCASE2);
       openhalldoors();
       setblock(FRONTDOORCELL, BLOCK_DOOR);
       setdoor(DOOR_TORTURE, BLOCK_OPEN);
       setdoor(DOOR_ARMORY, BLOCK_OPEN);
       doorobjects(211, {{21, 6}, {24, 8}});
       game.addobject(13, 18, 245, "Open secret passage");
       game.addtrigger(13, 17, 238);
       addroom("treasury");
       addroom("torture");
       addsprite(12.0, 2.0, 66);
       game.addobject(11, 2, 1320, "Take Dagger and Kill Prisoner");
       game.addtrigger(13, 6, 1350);
       game.addobject(2, 10, 800, "Talk to Prisoner");
       jump(0);
     }},

    // The dagger. From wherever she took it, she walks down to him.
    {1320, [] {
       mode(MODE_TEXT);
       game.removeobject(1320);
       removesprites(66);
       game.removeobject(800);
       box(SPEAKER_ORLENA, "A small dagger, plain and sharp. It",
                        "sits in my hand as if made for it.");
     }},
    {1321, [] {
       box(SPEAKER_ORLENA, "He has suffered long enough, and",
                        "no one else will end it. So I must.");
     }},
    {1322, [] { box(SPEAKER_ORLENA, "God forgive me for what I do."); }},
    {1323, [] {
       mode(MODE_LOCKED);
       faceq(HALF);
     }},
    {1324, [] { stepx(0.15, 13.5); }},
    {1325, [] { faceq(THREEQ); }},
    {1326, [] { stepy(0.15, 12.5); }},
    {1327, [] { faceq(0.0f); }},
    {1328, [] { stepx(-0.15, 9.5); }},
    {1329, [] { faceq(QUARTER); }},
    {1330, [] { stepy(-0.15, 10.5); }},
    {1331, [] { faceq(0.0f); }},
    {1332, [] { stepx(-0.15, 3.5); }},
    {1333, [] {
       mode(MODE_TEXT);
       boxm(SPEAKER_PRISONER, "You came back... the blade... yes...");
     }},
    {1334, [] { boxm(SPEAKER_ORLENA, "Close your eyes. It will be quick."); }},
    {1335, [] { boxm(SPEAKER_ORLENA, "Go in peace. He cannot hurt you now."); }},
    {1336, [] { boxm(SPEAKER_PRISONER, "Thank you... lady... thank you..."); }},
    // His cry stops for good; a scream, a silence, and he hangs still.
    {1337, [] {
       deactivate_sound(SOUND_PRISONER);
       play_effect(CUE_SCREAM);
       wait(60);
     }},
    {1338, [] {
       mode(MODE_LOCKED);
       removesprites(51);
       addsprite(3.5, 10.5, 65);
       next();
     }},
    {1339, [] { stepx(0.1, 4.5); }},
    {1340, [] {
       mode(MODE_TEXT);
       bedtriggers(1360);
       game.addobject(11, 2, 1355, "Return Dagger");
       boxm(SPEAKER_ORLENA, "It is done. I must put the blade",
                         "back where it was, before he comes.");
     }},
    {1341, [] {
       play_effect(CUE_HANGED);
       endscene();
     }},

    // The armory: seen once, on her first step into its doorway.
    {1350, [] {
       mode(MODE_TEXT);
       game.removetrigger(1350);
       box(SPEAKER_ORLENA, "The armory. Open, like the others.");
     }},
    {1351, [] { box(SPEAKER_ORLENA, "Swords, axes, all kept so bright."); }},
    {1352, [] {
       box(SPEAKER_ORLENA, "He begged me for a blade. Here",
                        "there are a hundred of them.");
     }},
    {1353, [] {
       box(SPEAKER_ORLENA, "Could I do it? Would it be mercy,",
                        "or would it be murder?");
     }},
    {1354, [] {
       play_effect(CUE_DAGGER);
       endscene();
     }},

    // The dagger back on its rack, blood and all; now the bed will have her.
    {1355, [] {
       mode(MODE_TEXT);
       game.removeobject(1355);
       game.removetrigger(1360);
       bedtriggers(1370);
       addsprite(12.0, 2.0, 67);
       box(SPEAKER_ORLENA, "I cannot wipe it clean. Let it lie.");
     }},
    {1356, [] { endscene(); }},

    // The bed, with the dagger still in her hand.
    {1360, [] {
       mode(MODE_TEXT);
       game.removetrigger(1360);
       box(SPEAKER_ORLENA, "Not yet. I still hold the dagger,",
                        "and it is red to the hilt.");
     }},
    {1361, [] { box(SPEAKER_ORLENA, "It must go back to the armory."); }},
    {1362, [] {
       play_effect(CUE_WARNING);
       endscene();
     }},

    // Going to bed.
    {1370, [] {
       mode(MODE_TEXT);
       game.removetrigger(1370);
       do_fadeout();
     }},
    {1371, [] { jump(1500); }},
};

}  // namespace

const Chapter thirddaystates = chaptertable(rows);
