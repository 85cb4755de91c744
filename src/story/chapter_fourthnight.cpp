// The fourth night: Jeff finds the fresh grave in the garden, digs, and takes a key from the bones.
#include "story/chapter.h"

namespace {

const StateRow rows[] = {
    // In the bedroom: he has seen her hands, and she has no good answer.
    {2100, [] {
       savechapter(2100);
       mode(MODE_TEXT);
       emptyworld();
       game.orlenapos();
       boxm(SPEAKER_LORD, "There is earth under your nails.");
     }},
    {2101, [] {
       boxm(SPEAKER_ORLENA, "I walked in the garden, my lord.",
                         "I did not know you kept one.");
     }},
    {2102, [] { boxm(SPEAKER_LORD, "I had almost forgotten it myself."); }},
    {2103, [] {
       boxm(SPEAKER_LORD, "Nothing grows there that I did not",
                       "plant with my own hands, my dear.");
     }},
    {2104, [] {
       boxm(SPEAKER_ORLENA, "The flowers were so lovely. I knelt",
                         "among them, that was all.");
     }},
    {2105, [] { boxm(SPEAKER_ORLENA, "Is that so very wicked?"); }},
    {2106, [] { boxm(SPEAKER_LORD, "Wicked? No. Only curious."); }},
    {2107, [] { boxm(SPEAKER_ORLENA, "You say it as if it were worse."); }},
    {2108, [] { boxm(SPEAKER_ORLENA, "My lord? Will you not answer me?"); }},
    {2109, [] { boxm(SPEAKER_LORD, "Sleep, Orlena. Tomorrow we will talk."); }},
    // Her last word, and the night passes to Jeff in the armory, by the empty rack.
    {2110, [] {
       boxm(SPEAKER_ORLENA, "As you wish, my lord. Good night.");
       changedir(-realdir);  // heading 0
       moveto(START_FOURTHNIGHT.x, START_FOURTHNIGHT.y);
       set_player(0);
     }},
    {2111, [] { do_fadein(); }},
    {2112, [] {
       backdrop = BACKDROP_SKY;
       play_effect(CUE_ARMORY);
       intoworld(2115);
     }},

    // The world of the fourth night: every door to the north open but the gate, and the
    // garden with its turned bed and its shovel.
    {2115, [] {
       backdrop = BACKDROP_SKY;
       emptyworld();
       setblock(BOOKCASECELL, BLOCK_OPEN);
       setdoor(DOOR_LIBRARY, BLOCK_OPEN);
       setdoor(DOOR_BEDROOM, BLOCK_OPEN);
       setblock(FRONTDOORCELL, BLOCK_DOOR);
       setdoor(DOOR_TORTURE, BLOCK_OPEN);
       setdoor(DOOR_ARMORY, BLOCK_OPEN);
       setdoor(DOOR_GARDEN, BLOCK_OPEN);
       setfloor(GRAVECELL, FLOOR_FLOWERBED);
       game.addobject(24, 8, 411, "Open Door");
       game.addobject(25, 3, 2120, "Examine Ground");
       game.addobject(29, 5, 2122, "Take Shovel");
       game.addtrigger(21, 5, 2118);
       addroom("garden");
       jump(0);
     }},

    // The first step into the garden.
    {2118, [] {
       mode(MODE_TEXT);
       game.removetrigger(2118);
       box(SPEAKER_JEFF, "A garden, here? It smells of earth.");
     }},
    {2119, [] { endscene(); }},

    // The flower bed: he can only look until he has something to dig with.
    {2120, [] {
       boxm(SPEAKER_JEFF, "The earth of this bed is freshly",
                       "turned, and pressed flat by hand.");
     }},
    {2121, [] { endscene(); }},
    {2122, [] {
       removesprites(62);
       game.removeobject(2122);
       game.removeobject(2120);
       game.addobject(25, 3, 2130, "Dig");
       boxm(SPEAKER_JEFF, "A shovel, fresh earth on its blade.");
     }},
    {2123, [] {
       boxm(SPEAKER_JEFF, "If it is her... No. I have to know",
                       "what lies under those flowers.");
     }},
    {2124, [] { endscene(); }},

    // The grave opens.
    {2130, [] {
       mode(MODE_LOCKED);
       game.removeobject(2130);
       wait(10);
     }},
    {2131, [] {
       setfloor(GRAVECELL, FLOOR_BLACK);
       wait(20);
     }},
    {2132, [] {
       mode(MODE_TEXT);
       box(SPEAKER_JEFF, "Bones. Only bones and rags, and yet",
                      "this earth was turned today.");
     }},
    {2133, [] { boxm(SPEAKER_JEFF, "Not her. Thank God, it is not her."); }},
    // Looked at again for as long as he will not touch it.
    {2134, [] {
       game.addobject(25, 3, 2134, "Examine Skeleton");
       boxm(SPEAKER_JEFF, "Something glints between the ribs.",
                       "A key, caught among the bones.");
     }},
    {2135, [] { askm(SPEAKER_JEFF, "Disturb the body?", 0); }},
    {2136, [] {
       game.removeobject(2134);
       boxm(SPEAKER_JEFF, "Forgive me. I need it more than you.");
       game.removeobject(411);
       game.addobject(24, 8, 2140, "Open Door");
     }},
    {2137, [] {
       boxm(SPEAKER_JEFF, "An old iron key, heavy enough for",
                       "the gate at the end of the gallery.");
     }},
    {2138, [] {
       play_effect(CUE_KEY);
       endscene();
     }},

    // The gate: the key turns, and the night ends on the threshold.
    {2140, [] {
       mode(MODE_TEXT);
       game.removeobject(2140);
       box(SPEAKER_JEFF, "It turns. Emily, I am coming.");
       doorsound(DOOR_GATE);
       backdrop = BACKDROP_BLACK;
     }},
    {2141, [] { do_fadeout(); }},
    {2142, [] {
       mode(MODE_TEXT);
       jump(2400);
     }},
};

}  // namespace

const Chapter fourthnightstates = chaptertable(rows);
