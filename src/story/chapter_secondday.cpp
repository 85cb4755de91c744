// The second day: Orlena opens the passage again, finds the chamber below and its prisoner.
#include "story/chapter.h"

namespace {

const StateRow rows[] = {
    // The prisoner. He has waited years for anyone to come.
    {300, [] {
       game.removeobject(300);
       mode(MODE_TEXT);
       boxm(SPEAKER_ORLENA, "Sir? Can you hear me? Who are you?");
     }},
    {301, [] { boxm(SPEAKER_PRISONER, "Light... it hurts... put it out..."); }},
    {302, [] { boxm(SPEAKER_ORLENA, "Who did this to you? My husband?"); }},
    {303, [] {
       boxm(SPEAKER_PRISONER, "Years... I count the drops of water.",
                           "He comes... he asks... he smiles...");
     }},
    {304, [] { boxm(SPEAKER_ORLENA, "I will find the key. I will free you."); }},
    {305, [] { boxm(SPEAKER_PRISONER, "No key. No door. Only... the end."); }},
    {306, [] { boxm(SPEAKER_ORLENA, "Then what can I do? Tell me."); }},
    {307, [] {
       boxm(SPEAKER_PRISONER, "A blade. Next door... his blades...",
                           "Quick. In the heart. Please. Please.");
     }},
    {308, [] {
       boxm(SPEAKER_ORLENA, "I cannot. I have never harmed a",
                         "living thing. Do not ask it of me.");
     }},
    {309, [] {
       boxm(SPEAKER_PRISONER, "Then I tell him. When he comes...",
                           "I tell him the lady was here.");
     }},
    {310, [] {
       boxm(SPEAKER_PRISONER, "He will know you opened his doors.",
                           "He knows... he always knows...");
     }},
    {311, [] {
       boxm(SPEAKER_PRISONER, "Think on the blade, lady. Think...",
                           "and come back. Come back to me.");
     }},
    {312, [] { boxm(SPEAKER_ORLENA, "I... I must go. Forgive me."); }},
    // Once he has spoken, the passage closes behind her and the bed waits.
    {313, [] {
       game.removetrigger(240);
       game.addtrigger(13, 19, 5000);
       bedtriggers(720);
       game.addobject(2, 10, 800, "Talk to prisoner");
       play_effect(CUE_SECRET);
       endscene();
     }},

    // The start of the day: the lord goes out, and leaves her the keys.
    {700, [] {
       savechapter(700);
       mode(MODE_TEXT);
       bedside();
       emptyworld();
       set_player(1);
       boxm(SPEAKER_ORLENA, "You are dressed for riding, my lord.",
                         "Will you be gone the whole day?");
     }},
    {701, [] { boxm(SPEAKER_LORD, "Until dusk. Do not wait at the gate."); }},
    {702, [] {
       boxm(SPEAKER_ORLENA, "Then I shall walk the halls again.",
                         "There is so much I have not seen.");
     }},
    {703, [] {
       boxm(SPEAKER_LORD, "Walk where you please, my dear.",
                       "Every key is yours but one.");
     }},
    {704, [] { do_fadein(); }},
    {705, [] {
       backdrop = BACKDROP_SKY;
       play_effect(CUE_SECONDDAY);
       intoworld(710);
     }},

    // The passage and the door beyond it.
    {706, [] {
       mode(MODE_TEXT);
       box(SPEAKER_ORLENA, "Someone has put the book back here.",
                        "He knows. And yet here I am again.");
     }},
    {707, [] {
       game.removeobject(706);
       setblock(BOOKCASECELL, BLOCK_OPEN);
       bookcasesound();
       endscene();
     }},
    {708, [] {
       mode(MODE_TEXT);
       game.removeobject(708);
       game.opendoor(4);
       box(SPEAKER_ORLENA, "Yesterday this door was locked.",
                        "Today it opens at a touch.");
     }},
    {709, [] { endscene(); }},

    // The world of the second day: the torture chamber unlocked, and its prisoner crying.
    {710, [] {
       emptyworld();
       game.placeDoors("lccccllllll");
       doorobject(DOOR_TORTURE, 708);
       setblock(BOOKCASECELL, BLOCK_BOOKCASE2);
       openhalldoors();
       setblock(FRONTDOORCELL, BLOCK_DOOR);
       doorobjects(211, {{13, 6}, {21, 6}, {24, 8}});
       game.addobject(13, 18, 706, "Open secret passage");
       game.addtrigger(13, 17, 238);
       addroom("treasury");
       addroom("torture");
       game.addtrigger(5, 10, 711);
       game.addtrigger(6, 10, 711);
       game.addobject(2, 10, 300, "Talk to Prisoner");
       prisonersound();
       jump(0);
     }},

    // The chamber's mouth: she turns and sees him.
    {711, [] {
       game.removetrigger(711);
       mode(MODE_LOCKED);
       faceq(0.0f);
     }},
    {712, [] {
       mode(MODE_TEXT);
       box(SPEAKER_ORLENA, "Dear God. There is a man in there.");
     }},
    {713, [] { box(SPEAKER_ORLENA, "Chained... and he is still alive."); }},
    {714, [] { endscene(); }},

    // Going to bed: his cries go on until the day has faded out.
    {720, [] {
       game.removetrigger(720);
       backdrop = BACKDROP_BLACK;
       mode(MODE_TEXT);
       next();
     }},
    {721, [] { do_fadeout(); }},
    {722, [] {
       deactivate_sound(SOUND_PRISONER);
       jump(1100);
     }},

    // What he says to her every time after.
    {800, [] {
       boxm(SPEAKER_PRISONER, "Go, then. Run to your soft bed.",
                           "I will tell him. I will tell him.");
     }},
    {801, [] { endscene(); }},

    // Out through the passage after the prisoner: it shuts, and she does not open it again.
    {5000, [] { cutscene(); }},
    {5001, [] { faceq(QUARTER); }},
    {5002, [] { walkback(); }},
    {5003, [] {
       setblock(BOOKCASECELL, BLOCK_BOOKCASE2);
       wait(10);
     }},
    {5004, [] {
       mode(MODE_TEXT);
       box(SPEAKER_ORLENA, "Let it stay shut. Let it stay shut.");
     }},
    {5005, [] {
       box(SPEAKER_ORLENA, "That poor man, hanging in the dark",
                        "for years, so near where I sleep.");
     }},
    {5006, [] {
       box(SPEAKER_ORLENA, "And my lord, with his gentle hands",
                        "and his soft voice. Can it be him?");
     }},
    {5007, [] {
       box(SPEAKER_ORLENA, "He begged me to kill him. I could",
                        "not. I cannot even think of it.");
     }},
    {5008, [] {
       box(SPEAKER_ORLENA, "If he tells my lord that I was",
                        "there... God help me if he does.");
     }},
    {5009, [] {
       box(SPEAKER_ORLENA, "I must sleep, and smile at him, and",
                        "show him nothing. Nothing at all.");
     }},
    {5010, [] { endscene(); }},
};

}  // namespace

const Chapter seconddaystates = chaptertable(rows);
