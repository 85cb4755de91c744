// The first night: Jeff searches the library, finds the book that opens the passage, and
// the necklace he once gave Emily.
#include "story/chapter.h"

namespace {

// Plays the first night in the same way as the day: a table of numbered states, with this helper
// giving each shelf the same prompt but its own state. After the talk in the bedroom, 410 lays out
// the castle and jumps to 0, and the objects lead on from there. The way to the necklace is a
// chain in which each step sets up the next: 417 yields the book, 420 puts 424 on the scratched
// shelf, 427 opens it, and 445 ends the night by jumping to 700. The book he carries is recorded
// only by object 424 being there.
void bookcase(int x, int y, int state) { game.addobject(x, y, state, "Examine Bookcase"); }

// Each scene has to close with endscene() or a jump. Without 416, for example, the talk of the
// scratches would run on into 417, which belongs to another shelf.
const StateRow rows[] = {
    // Evening in the bedroom: the lord goes out, and Orlena is left to her dreams.
    {400, [] {
       // The saved number is this row's own, so the row also sets her position and the text mode
       // itself and does not lean on the day before it.
       savechapter(400);
       game.orlenapos();
       mode(MODE_TEXT);
       boxm(SPEAKER_LORD, "You were in the library today.");
     }},
    {401, [] {
       boxm(SPEAKER_ORLENA, "Only for a little while, my lord.",
                         "I like to read when you are away.");
     }},
    {402, [] {
       boxm(SPEAKER_LORD, "Read all you wish. But a lady of",
                       "this house does not go where she",
                       "is not asked. You understand me.");
     }},
    {403, [] {
       boxm(SPEAKER_ORLENA, "I understand. Will you ride out",
                         "again tonight? The castle is so",
                         "quiet when you are gone.");
     }},
    {404, [] {
       boxm(SPEAKER_LORD, "I will. Sleep well, Orlena.",
                       "Dream of nothing at all.");
     }},
    {405, [] {
       boxm(SPEAKER_ORLENA, "Good night, my lord. I will try.",
                         "But I think the young man will come.");
       // The view passes from Orlena to Jeff here, while the screen is still dark from the fade in
       // 270. It has to be done before 406 lights the room.
       moveto(START_FIRSTNIGHT.x, START_FIRSTNIGHT.y);
       turnto(START_FIRSTNIGHT.heading);
       set_player(0);
     }},
    {406, [] { do_fadein(); }},
    {407, [] {
       backdrop = BACKDROP_SKY;
       boxm(SPEAKER_JEFF, "I must have fallen asleep by her bed.");
     }},
    {408, [] {
       boxm(SPEAKER_JEFF, "Night again, and still no sign of",
                       "her. Where would she hide? Where",
                       "would he hide her? The library...");
     }},
    {409, [] {
       play_effect(CUE_SEARCH);
       intoworld(410);
     }},

    // The castle by night: the shelf is shut, and only the library has anything to tell.
    {410, [] {
       // Comes before everything that is placed below, so that the night starts from an empty
       // castle, whatever the day left open or shut.
       emptyworld();
       bookcase(13, 18, 415);
       setblock(BOOKCASECELL, BLOCK_BOOKCASE2);
       game.placeDoors("lccclllllll");
       halldoors();
       doorobjects(411, {{11, 12}, {13, 6}, {21, 6}, {24, 8}});
       // Placed from the start, though the treasury itself is added in 428, after the shelf has
       // opened.
       game.addobject(20, 14, 445, "Examine Necklace");
       bookcase(16, 23, 417);
       // From here on the shelves go in pairs, two neighboring cells to one state: (16, 18) and
       // (15, 18) both read 431, and so on to 439.
       bookcase(16, 18, 431);
       bookcase(15, 18, 431);
       bookcase(11, 18, 433);
       bookcase(10, 18, 433);
       bookcase(11, 23, 435);
       bookcase(10, 23, 435);
       bookcase(8, 19, 437);
       bookcase(8, 20, 437);
       bookcase(8, 21, 439);
       bookcase(8, 22, 439);
       jump(0);
     }},

    // The library's shelves.
    {415, [] {
       mode(MODE_TEXT);
       box(SPEAKER_JEFF, "Scratches on the floor before this",
                      "shelf, as if it had been dragged.");
     }},
    {416, [] { endscene(); }},
    {417, [] {
       mode(MODE_TEXT);
       box(SPEAKER_JEFF, "Old histories, bound alike, and one",
                      "book among them that is not like",
                      "the rest. Its spine has no title.");
     }},
    {418, [] {
       box(SPEAKER_JEFF, "Someone pushed it in here in haste,",
                      "crooked, the wrong way up. It does",
                      "not belong on this shelf.");
     }},
    {419, [] { ask(SPEAKER_JEFF, "Take the book?", 0); }},
    {420, [] {
       // Taking the book changes two shelves at once. (16, 23) goes from 417 to 422, where only a
       // gap is left, and (13, 18) goes from 415 to 424, which can ask him to put the book back. A
       // no at 419 comes before all this and leaves both as they were.
       game.removeobject(417);
       game.removeobject(415);
       bookcase(16, 23, 422);
       bookcase(13, 18, 424);
       next();
     }},
    {421, [] { endscene(); }},
    {422, [] {
       mode(MODE_TEXT);
       box(SPEAKER_JEFF, "Only the old histories now, and the",
                      "gap where that book was pushed in.",
                      "Nothing more for me on this shelf.");
     }},
    {423, [] { endscene(); }},
    {424, [] {
       mode(MODE_TEXT);
       box(SPEAKER_JEFF, "Scratches on the floor, and a gap",
                      "on this shelf the size of the book.");
     }},
    {425, [] {
       mode(MODE_TEXT);
       box(SPEAKER_JEFF, "The binding matches the books on",
                      "either side. This is where it goes.");
     }},
    {426, [] { ask(SPEAKER_JEFF, "Put the book on the shelf?", 0); }},
    {427, [] {
       // A no at 426 goes to 0 and keeps object 424, so he can try the shelf again later.
       setblock(BOOKCASECELL, BLOCK_OPEN);
       bookcasesound();
       wait(10);
     }},
    {428, [] {
       mode(MODE_TEXT);
       addroom("treasury");  // the gold, and the necklace among it
       box(SPEAKER_JEFF, "The shelf swings open like a door!");
     }},
    {429, [] {
       mode(MODE_TEXT);
       // Done after the yes, so the opened passage no longer offers a shelf to examine.
       game.removeobject(424);
       box(SPEAKER_JEFF, "A hidden way. Emily, did you find",
                      "this? Are you somewhere beyond it?");
       play_effect(CUE_PASSAGE);
     }},
    {430, [] { endscene(); }},
    {431, [] {
       // This and the scenes up to 440 only show text and change nothing, so they can be read in
       // any order and as often as he likes.
       mode(MODE_TEXT);
       box(SPEAKER_JEFF, "Sermons and books of prayer. No one",
                      "has opened these in many years.");
     }},
    {432, [] { endscene(); }},
    {433, [] {
       mode(MODE_TEXT);
       box(SPEAKER_JEFF, "Maps of lands I never heard of.",
                      "The lord has traveled far.");
     }},
    {434, [] { endscene(); }},
    {435, [] {
       mode(MODE_TEXT);
       box(SPEAKER_JEFF, "Rent rolls. Our village is here too.");
     }},
    {436, [] { endscene(); }},
    {437, [] {
       mode(MODE_TEXT);
       box(SPEAKER_JEFF, "Old tales. One lies open at the",
                      "story of a bride and a locked door.");
     }},
    {438, [] { endscene(); }},
    {439, [] {
       mode(MODE_TEXT);
       box(SPEAKER_JEFF, "Emily loved books like these. She",
                      "read them to me under the old oak.");
     }},
    {440, [] { endscene(); }},

    // The necklace among the gold.
    {445, [] {
       mode(MODE_TEXT);
       box(SPEAKER_JEFF, "A silver necklace, among the gold...");
     }},
    {446, [] { box(SPEAKER_JEFF, "It is the one I gave Emily!"); }},
    {447, [] {
       // Object 445 can stay: no row from here to 450 gives control back, so the necklace cannot
       // be examined twice.
       removesprites(61);
       wait(10);
     }},
    {448, [] {
       backdrop = BACKDROP_BLACK;
       play_effect(CUE_NECKLACE);
       box(SPEAKER_JEFF, "Emily... what has he done to you?");
     }},
    {449, [] { do_fadeout(); }},
    {450, [] { jump(700); }},
};

}  // namespace

// The count comes from the array itself, so a state added above needs no change here.
const Chapter firstnightstates = chaptertable(rows);
