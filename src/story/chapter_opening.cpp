// The opening: Jeff comes to the castle to meet Emily, follows her in, and loses her.
#include "story/chapter.h"

namespace {

// Plays the first night as a table of numbered states, from Jeff's arrival to Emily's empty bed.
// The numbers do not follow the order of play: 1 jumps to 130, whose scene sets the triggers for
// 139, 100 and 140, the door scene sets 5020, and the rooms inside lead on through 5030 and 5040
// to 7, which ends in the jump to 200. Between scenes the player walks freely, and each scene
// plants the trigger or object that starts a later one, so dropping such a call strands the story.
// Emily is sprite 45 while she stands and 46 while she walks, and scenes rely on the sprite an
// earlier one left.
const StateRow rows[] = {
    // A new game: Jeff at the end of the hedge lane, every door shut.
    {1, [] {
       backdrop = BACKDROP_SKY;
       game.placeDoors("ccccccccccc");
       halldoors();
       turnto(START_ARRIVAL.heading);
       moveto(START_ARRIVAL.x, START_ARRIVAL.y);
       jump(130);
       set_reverb(REVERB_PLAIN);
     }},

    // Bed: the search ends at her empty bed, and the night closes over him.
    {7, [] {
       // The four bed cells share this id, so examining any of them leads here.
       game.removeobject(7);
       mode(MODE_TEXT);
       backdrop = BACKDROP_BLACK;
       box(SPEAKER_JEFF, "Cold. No one has lain here tonight.");
     }},
    {8, [] { do_fadeout(); }},
    {9, [] { jump(200); }},

    // The meeting on the bridge.
    {100, [] { cutscene(); }},
    {101, [] { faceq(QUARTER); }},
    {102, [] {
       mode(MODE_TEXT);
       box(SPEAKER_EMILY, "Jeff, you came! I was afraid...");
     }},
    {103, [] { box(SPEAKER_JEFF, "You wrote, and I came. How else?"); }},
    {104, [] { box(SPEAKER_EMILY, "Hush. Softly. The walls have ears."); }},
    {105, [] {
       box(SPEAKER_JEFF, "You are so pale, Emily. Is he cruel",
                      "to you? Say one word and we leave",
                      "tonight, and never look back.");
     }},
    {106, [] {
       box(SPEAKER_EMILY, "Not here, not out in the open.",
                       "There are things I must tell you.");
     }},
    {107, [] {
       box(SPEAKER_EMILY, "My lord rides out at nightfall and",
                       "does not come back before morning.");
     }},
    {108, [] {
       box(SPEAKER_JEFF, "Then let him ride. Lead on, and I",
                      "will follow you anywhere.");
     }},
    {109, [] {
       box(SPEAKER_EMILY, "Come to the door, then, and keep",
                       "to the shadow of the hedges.");
     }},
    {110, [] { box(SPEAKER_EMILY, "Quickly now. The light is going."); }},
    {111, [] {
       mode(MODE_LOCKED);
       removesprites(45);
       // The walking sprite starts exactly where the standing one was, so the swap does not make
       // her jump.
       addsprite(12.5, 50.5, 46);
       play_effect(CUE_EMILYLEADS);
       next();
     }},
    // She walks ahead; Jeff may follow at his own pace.
    {112, [] {
       mode(MODE_WALK);
       movesprite(0.0, -0.25, 46);
       // This state repeats until she is past the mark. From 50.5 in steps of 0.25, 67 passes
       // bring her to 33.75, and the 68th to 33.5, which is below 33.6.
       if (getspritey(46) < 33.6) next();
     }},
    {113, [] {
       removesprites(46);
       // She may overshoot by part of a step, so the standing sprite goes at a fixed 33.6, where
       // the door scene expects her.
       addsprite(12.5, 33.6, 45);
       mode(MODE_WALK);
       jump(0);
     }},

    // The start of the lane: Jeff thinks of her on the way in.
    {130, [] {
       mode(MODE_TEXT);
       numsprites = 0;
       game.removetriggers(20, 49);
       next();
     }},
    {131, [] { box(SPEAKER_JEFF, "So this is where he brought her."); }},
    {132, [] {
       box(SPEAKER_JEFF, "Her letter said to come at dusk,",
                      "and to tell no one in the village.");
     }},
    {133, [] {
       box(SPEAKER_JEFF, "A year since the wedding, and not",
                      "one word from her until now.");
     }},
    {134, [] {
       box(SPEAKER_JEFF, "If her lord should find me here...",
                      "No. She sent for me. I will go on.");
     }},
    {135, [] {
       mode(MODE_LOCKED);
       play_effect(CUE_GARDENNIGHT);
       next();
     }},
    {136, [] {
       // Both rows cover x 10 to 12. The one at y 52 stops him just short of Emily at 50.5, the
       // one at y 34 just short of her place by the door at 33.6.
       triggerrow(10, 12, 52, 100);
       triggerrow(10, 12, 34, 140);
       game.addtrigger(2, 56, 139);
       setblock(WAYBACKCELL, BLOCK_BLACK);  // the lane closes behind him
       addroom("frontgarden");
       endscene();
     }},
    // The garden opens out and she is there, across the moat.
    {139, [] {
       // Removed first, or crossing the cell again would add a second Emily.
       game.removetrigger(139);
       addsprite(12.5, 50.5, 45);
       jump(0);
     }},

    // At the front door.
    {140, [] { cutscene(); }},
    {141, [] { faceq(QUARTER); }},
    {142, [] {
       mode(MODE_TEXT);
       box(SPEAKER_EMILY, "Inside, the halls are dark. Keep",
                       "quiet, and do not call my name.");
     }},
    {143, [] {
       box(SPEAKER_JEFF, "Emily, wait. The necklace I gave",
                      "you, the silver one... you do not",
                      "wear it any more?");
     }},
    {144, [] {
       box(SPEAKER_JEFF, "Whatever he has done to you, I will",
                      "not leave this place without you.");
     }},
    {145, [] { box(SPEAKER_EMILY, "Inside. You will know everything."); }},
    {146, [] {
       setblock(FRONTDOORCELL, BLOCK_OPEN);
       doorsound(DOOR_FRONT);
       wait(15);
     }},
    {147, [] { box(SPEAKER_EMILY, "Count to ten, then follow me in."); }},
    {148, [] {
       mode(MODE_LOCKED);
       removesprites(45);
       addsprite(12.5, 33.6, 46);
       play_effect(CUE_EMILYINSIDE);
       next();
     }},
    {149, [] {
       mode(MODE_LOCKED);
       movesprite(0.0, -0.35, 46);
       // From 33.6 in steps of 0.35 this takes 24 passes, ending near 25.2, well inside the door
       // opened in 146.
       if (getspritey(46) < 25.5) next();
     }},
    {150, [] {
       movesprite(0.1, 0.0, 46);
       if (getspritex(46) > 12.5) next();
     }},
    {151, [] {
       removesprites(46);
       // Set only after her sprite is gone, so the scene inside cannot begin while she is still in
       // view.
       game.addtrigger(11, 30, 5020);
       endscene();
     }},

    // Inside: the door shuts behind him and she is nowhere.
    {5020, [] { cutscene(); }},
    {5021, [] { faceq(THREEQ); }},
    {5022, [] { wait(10); }},
    {5023, [] {
       // He has been turned to face the doorway by 5021, so he sees it shut; 5024 turns him back.
       setblock(FRONTDOORCELL, BLOCK_DOOR);
       doorsound(DOOR_FRONT);
       wait(10);
     }},
    {5024, [] { faceq(QUARTER); }},
    {5025, [] {
       triggerrow(13, 15, 22, 5030);
       endscene();
     }},
    {5030, [] {
       mode(MODE_TEXT);
       // Without this, walking over the row again would repeat the scene.
       game.removetrigger(5030);
       box(SPEAKER_JEFF, "Emily? Are you in here?");
     }},
    {5031, [] {
       // The second room's row is planted only now, so its scene cannot come before this one.
       triggerrow(18, 20, 22, 5040);
       box(SPEAKER_JEFF, "Only books and dust. She must have",
                      "gone through the other door.");
     }},
    {5032, [] { endscene(); }},
    {5040, [] {
       mode(MODE_TEXT);
       game.removetrigger(5040);
       box(SPEAKER_JEFF, "Emily, where are you? Answer me!");
     }},
    {5041, [] {
       // The bed fills a two by two block, and each cell gets the same id, so he can examine it
       // from whichever side he reaches. Before this scene there is nothing to examine, which
       // keeps the ending from coming early.
       game.addobject(23, 20, 7, "Examine Bed");
       game.addobject(23, 21, 7, "Examine Bed");
       game.addobject(22, 20, 7, "Examine Bed");
       game.addobject(22, 21, 7, "Examine Bed");
       box(SPEAKER_JEFF, "A bedchamber. Her bed, it must be.");
     }},
    {5042, [] {
       box(SPEAKER_JEFF, "She cannot have gone far. Unless",
                      "she hides from someone... from him.");
     }},
    {5043, [] { endscene(); }},
};

}  // namespace

// The rows are private to this file, so the rest of the program reaches them through this object.
const Chapter openingstates = chaptertable(rows);
