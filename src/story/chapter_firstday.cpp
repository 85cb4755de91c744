// The first day: Orlena's dream, the moving bookcase, the treasury and the silver necklace.
#include "story/chapter.h"

namespace {

// Plays the first day as a table of numbered states, each a small function that shows a line,
// changes the castle or hands on to another state. 200 to 206 run straight through in the bedroom;
// 210 then lays out the castle and jumps to 0, and from there objects and triggers start the other
// scenes by number. No flag records her choices: they live in which objects and triggers exist.
// Taking the necklace points the bed at 250, while refusing or returning it points the bed at 270,
// the one way on to the night.
const StateRow rows[] = {
    // Morning in the bedroom, before the screen lights.
    {200, [] {
       savechapter(200);
       mode(MODE_TEXT);
       morning();
       box(SPEAKER_ORLENA, "I dreamt again last night, my lord.");
     }},
    {201, [] { box(SPEAKER_LORD, "Did you. Tell me of it, my dear."); }},
    {202, [] {
       boxm(SPEAKER_ORLENA, "A young man, waiting in a garden.",
                         "He called a name that was mine,",
                         "and yet it was not. Then I woke.");
     }},
    {203, [] { box(SPEAKER_LORD, "You have my keys. Go where you will."); }},
    {204, [] { box(SPEAKER_ORLENA, "All but the one door. I remember."); }},
    {205, [] { do_fadein(); }},
    {206, [] {
       play_effect(CUE_FIRSTMORNING);
       backdrop = BACKDROP_SKY;
       intoworld(210);
     }},

    // The castle as she finds it: the library bookcase, the hall doors, a few doors she
    // cannot open, and the necklace waiting behind the shelves.
    {210, [] {
       cleartables();
       game.placeDoors("lccclllllll");
       game.addobject(13, 18, 215, "Examine Bookcase");
       setblock(BOOKCASECELL, BLOCK_BOOKCASE2);
       halldoors();
       game.addobject(11, 12, 213, "Open Door");
       doorobjects(211, {{13, 6}, {21, 6}, {24, 8}});
       game.addobject(20, 14, 230, "Examine Necklace");
       // Cells (17, 14), (17, 15) and (17, 16) share state 226, so the stain is noticed whichever
       // of them she crosses, and 226 can retire them by that one number.
       for (int y = 14; y <= 16; y++) game.addtrigger(17, y, 226);
       jump(0);
     }},

    {211, [] {
       mode(MODE_TEXT);
       box(SPEAKER_ORLENA, "None of my keys will turn this lock.");
     }},
    {212, [] { endscene(); }},
    {213, [] {
       mode(MODE_TEXT);
       box(SPEAKER_ORLENA, "Locked. And behind it, so faint...",
                        "like someone weeping, far away.",
                        "No. It is only the wind.");
     }},
    {214, [] { endscene(); }},

    {215, [] {
       mode(MODE_TEXT);
       box(SPEAKER_ORLENA, "One book sits out from the others,",
                        "its spine worn smooth by a hand.");
     }},
    {216, [] { ask(SPEAKER_ORLENA, "Move the book?", 0); }},
    {217, [] {
       // A no at 216 goes to 0 with this object still in place, so she can be asked again; it goes
       // once she has said yes.
       game.removeobject(215);
       setblock(BOOKCASECELL, BLOCK_OPEN);
       bookcasesound();
       wait(10);
     }},
    {218, [] {
       mode(MODE_TEXT);
       box(SPEAKER_ORLENA, "The whole bookcase has moved!");
     }},
    {219, [] {
       mode(MODE_TEXT);
       box(SPEAKER_ORLENA, "A passage. He never spoke of this.");
       addroom("treasury");
       doorobject(DOOR_TREASURY, 221);
       // This cell lies behind the shelf, so 238 waits until she has gone in and only then arms
       // the way out at (13, 19). Armed now, 240 would meet her on the library side.
       game.addtrigger(13, 17, 238);
     }},
    {220, [] { endscene(); }},
    {221, [] {
       game.opendoor(3);
       game.removeobject(221);
       next();
     }},
    {222, [] { faceq(HALF); }},
    {223, [] {
       mode(MODE_TEXT);
       box(SPEAKER_ORLENA, "Gold... chests and heaps of it,",
                        "more than I have ever seen.");
     }},
    {224, [] {
       box(SPEAKER_ORLENA, "Why hide it behind the books, when",
                        "the whole castle is his to keep?");
     }},
    {225, [] { endscene(); }},
    {226, [] {
       mode(MODE_TEXT);
       game.removetrigger(226);
       box(SPEAKER_ORLENA, "A dark stain on the stones. Blood?");
     }},
    {227, [] { endscene(); }},

    // The necklace.
    {230, [] {
       mode(MODE_TEXT);
       box(SPEAKER_ORLENA, "A silver necklace among the gold.");
     }},
    {231, [] {
       mode(MODE_TEXT);
       // 238 may have left a 240 trigger here, or 236 may have taken it away after a refusal.
       // Removing before adding suits both cases and avoids a second copy.
       game.removetrigger(240);
       game.addtrigger(13, 19, 240);
       box(SPEAKER_ORLENA, "It is not like his other treasure,",
                        "plain and small. And I feel as if",
                        "I had worn it once. How strange.");
     }},
    {232, [] { ask(SPEAKER_ORLENA, "Take the necklace?", 236); }},
    {233, [] {
       removesprites(61);
       game.removeobject(230);
       // The object is 230 at a first look and 231 once she has refused, so both numbers are
       // cleared.
       game.removeobject(231);
       wait(10);
     }},
    {234, [] {
       mode(MODE_TEXT);
       box(SPEAKER_ORLENA, "He has so much. He will not miss it.");
       // The bed now leads to her remorse, not to the day's end. If she refused first and then
       // came back, 236 had already set 260 and 270; left in place, they would shut the shelf for
       // good and end the day with the necklace still taken.
       bedtriggers(250);
       game.removetrigger(260);
       game.removetrigger(270);
     }},
    {235, [] {
       play_effect(CUE_TAKEN);
       endscene();
     }},
    {236, [] {
       game.removeobject(230);
       // Looking again starts at 231, past the opening line of 230, and still reaches the question
       // at 232, so a refusal can be undone.
       game.addobject(20, 14, 231, "Examine Necklace");
       mode(MODE_TEXT);
       box(SPEAKER_ORLENA, "No. Nothing here is mine to take.");
       // Having refused, she leaves the treasury for the last time: the way out is 260's.
       game.removetrigger(240);
       game.addtrigger(13, 19, 260);
       bedtriggers(270);
     }},
    {237, [] {
       play_effect(CUE_LEFT);
       endscene();
     }},

    // The passage: it closes behind her, and opens again while there is a choice to make.
    {238, [] {
       game.removetrigger(238);
       game.addtrigger(13, 19, 240);
       endscene();
     }},
    {240, [] { cutscene(); }},
    {241, [] { faceq(QUARTER); }},
    {242, [] { walkback(); }},
    {243, [] {
       game.addobject(13, 18, 245, "Open secret passage");
       // Readies the next visit: 245 reopens the shelf, and 238 arms the way out again once she is
       // through.
       game.addtrigger(13, 17, 238);
       setblock(BOOKCASECELL, BLOCK_BOOKCASE2);
       bookcasesound();
       wait(10);
     }},
    {244, [] { endscene(); }},
    {245, [] {
       setblock(BOOKCASECELL, BLOCK_OPEN);
       bookcasesound();
       game.removeobject(245);
       jump(0);
     }},

    // Going to bed with the necklace.
    {250, [] {
       game.removetrigger(250);
       mode(MODE_TEXT);
       box(SPEAKER_ORLENA, "I cannot sleep with it beside me.",
                        "It feels as though I stole it.");
     }},
    {251, [] {
       box(SPEAKER_ORLENA, "I must put it back where I found it,",
                        "before he sees that it is gone.");
       // With 250 spent and 270 not set until 255, the bed cannot end the day before she puts the
       // necklace back.
       game.addobject(20, 14, 255, "Return Necklace");
     }},
    {252, [] {
       play_effect(CUE_REMORSE);
       endscene();
     }},
    {255, [] {
       game.removeobject(255);
       mode(MODE_TEXT);
       addsprite(21.5, 14.5, 61);
       // From here the day closes as it does after a refusal: 270 at the bed, 260 at (13, 19). 240
       // has to go, since it is set on that same cell and would make the shelf open to her again.
       bedtriggers(270);
       game.addtrigger(13, 19, 260);
       game.removetrigger(240);
       box(SPEAKER_ORLENA, "There. Back among the gold, as if",
                        "I had never touched it at all.");
     }},
    {256, [] {
       play_effect(CUE_RETURNED);
       endscene();
     }},

    // Out of the treasury for the last time: the shelf shuts and stays shut.
    {260, [] {
       game.removeobject(245);  // shut for good: nothing offers to open it
       cutscene();
     }},
    {261, [] { faceq(QUARTER); }},
    {262, [] { walkback(); }},
    {263, [] {
       setblock(BOOKCASECELL, BLOCK_BOOKCASE2);
       bookcasesound();
       wait(10);
     }},
    {264, [] {
       mode(MODE_TEXT);
       box(SPEAKER_ORLENA, "It slid shut of itself. The book",
                        "that opens it... I will hide it",
                        "among the histories, out of sight.");
     }},
    {265, [] {
       box(SPEAKER_ORLENA, "Better I say nothing of this to him.",
                        "The light is failing. I should rest.");
       backdrop = BACKDROP_BLACK;
     }},
    {266, [] { endscene(); }},

    // Bed: the day is over.
    {270, [] {
       game.removetrigger(270);
       mode(MODE_TEXT);
       // The fade lasts many frames, so the jump to 400 has a row of its own and waits for the
       // dark.
       do_fadeout();
     }},
    {271, [] { jump(400); }},
};

}  // namespace

const Chapter firstdaystates = chaptertable(rows);
