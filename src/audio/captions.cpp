// The caption table beside the sound tables, and the captions of what is sounding now.
#include "audio/captions.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include "audio/audio.h"
#include "gfx/frameclock.h"

// Keeps one record for each row of the caption table, at the same index, and answers from those
// records which captions to show. The start, stop and place calls look up their row by family and
// number, ignore a pair the table lacks, and only change the record. No timer runs: whether a
// caption has expired or its source is too far away is judged when captionsnow asks, against the
// frame clock and the listener's position. A placed sound must be placed before it is started,
// since placing is what makes a start count.
bool captionson = false;

const int MUSIC = 4000;  // a cue's mood is named as it begins, not for its whole length

// One row per positioned sound, effect and footstep loop.
const CaptionRow captiontable[] = {
    {FAMILY_PLACED, SOUND_PRISONER, "[a man moans and sobs far off]",      0,    20},
    {FAMILY_PLACED, SOUND_CLOCK,    "[a clock ticks]",                     0,    8},
    {FAMILY_PLACED, SOUND_DOOR,     "[a heavy door creaks]",               2800, 0},
    {FAMILY_PLACED, SOUND_BOOKCASE, "[a bookcase grinds open]",            3500, 0},
    {FAMILY_PLACED, SOUND_SCREAMS,  "[a man screams far off]",             3000, 0},
    {FAMILY_EFFECT, CUE_TITLE,       "[music: a grave gothic theme]",      MUSIC, 0},
    {FAMILY_EFFECT, CUE_GARDENNIGHT, "[music: longing, uneasy strings]",   MUSIC, 0},
    {FAMILY_EFFECT, CUE_EMILYLEADS,  "[music: a tender flute]",            MUSIC, 0},
    {FAMILY_EFFECT, CUE_EMILYINSIDE, "[music: ominous strings, a bell]",   MUSIC, 0},
    {FAMILY_EFFECT, CUE_FIRSTMORNING, "[music: a bright, uneasy morning]", MUSIC, 0},
    {FAMILY_EFFECT, CUE_TAKEN,       "[music: glittering temptation]",     MUSIC, 0},
    {FAMILY_EFFECT, CUE_LEFT,        "[music: relief, still uneasy]",      MUSIC, 0},
    {FAMILY_EFFECT, CUE_SEARCH,      "[music: stealthy plucked strings]",  MUSIC, 0},
    {FAMILY_EFFECT, CUE_MIDNIGHT,    "[a bell tolls midnight]",            MUSIC, 0},
    {FAMILY_EFFECT, CUE_PASSAGE,     "[music: dread, a bell tolls]",       MUSIC, 0},
    {FAMILY_EFFECT, CUE_NECKLACE,    "[music: sorrowful violin, organ]",   MUSIC, 0},
    {FAMILY_EFFECT, CUE_FADING,      "[music: a harp fading away]",        MUSIC, 0},
    {FAMILY_EFFECT, CUE_ORGAN,       "[music: a solemn organ]",            MUSIC, 0},
    {FAMILY_EFFECT, CUE_REMORSE,     "[music: guilty strings]",            MUSIC, 0},
    {FAMILY_EFFECT, CUE_RETURNED,    "[music: a subdued calm]",            MUSIC, 0},
    {FAMILY_EFFECT, CUE_SECONDDAY,   "[music: darker, a bell tolls]",      MUSIC, 0},
    {FAMILY_EFFECT, CUE_CHANT,       "[a low chant far off]",              MUSIC, 0},
    {FAMILY_EFFECT, CUE_BLOODTRAIL,  "[music: tense strings, drums]",      MUSIC, 0},
    {FAMILY_EFFECT, CUE_HANGED,      "[music: a lament]",                  MUSIC, 0},
    {FAMILY_EFFECT, CUE_THIRDDAY,    "[music: grim organ, a bell tolls]",  MUSIC, 0},
    {FAMILY_EFFECT, CUE_HEARTBEAT,   "[a slow heartbeat]",                 MUSIC, 0},
    {FAMILY_EFFECT, CUE_WIND,        "[wind moans in the corridors]",      MUSIC, 0},
    {FAMILY_EFFECT, CUE_WARNING,     "[music: warning brass]",             MUSIC, 0},
    {FAMILY_EFFECT, CUE_ALARM,       "[music: drums rising to brass]",     MUSIC, 0},
    {FAMILY_EFFECT, CUE_CREEPING,    "[music: creeping strings]",          MUSIC, 0},
    {FAMILY_EFFECT, CUE_KEY,         "[music: revelation, high bells]",    MUSIC, 0},
    {FAMILY_EFFECT, CUE_DARKCHAMBER, "[music: horror, a heartbeat]",       MUSIC, 0},
    {FAMILY_EFFECT, CUE_LULLABY,     "[a music box plays a lullaby]",      MUSIC, 0},
    {FAMILY_EFFECT, CUE_FOURTHDAY,   "[music: a wistful flute]",           MUSIC, 0},
    {FAMILY_EFFECT, CUE_DAGGER,      "[music: cold, sharp brass]",         MUSIC, 0},
    {FAMILY_EFFECT, CUE_LAMENT,      "[music: a falling lament]",          MUSIC, 0},
    {FAMILY_EFFECT, CUE_CHIME,       "[a castle clock chimes the hour]",   MUSIC, 0},
    {FAMILY_EFFECT, CUE_STORM,       "[rain and thunder far off]",         MUSIC, 0},
    {FAMILY_EFFECT, CUE_BURIED,      "[music: a funeral choir]",           MUSIC, 0},
    {FAMILY_EFFECT, CUE_SECRET,      "[music: a secret, unresolved]",      MUSIC, 0},
    {FAMILY_EFFECT, CUE_HUSBANDKNOWS, "[music: foreboding low brass]",     MUSIC, 0},
    {FAMILY_EFFECT, CUE_DREAM,       "[music: a dreamlike harp]",          MUSIC, 0},
    {FAMILY_EFFECT, CUE_DOOM,        "[music: a chant of doom]",           MUSIC, 0},
    {FAMILY_EFFECT, CUE_FORGIVENESS, "[music: a slow, false waltz]",       MUSIC, 0},
    {FAMILY_EFFECT, CUE_FLIGHT,      "[music: terror, thunder]",           MUSIC, 0},
    {FAMILY_EFFECT, CUE_MENACE,      "[music: a menacing brass stab]",     MUSIC, 0},
    {FAMILY_EFFECT, CUE_ARMORY,      "[music: suspense]",                  MUSIC, 0},
    {FAMILY_EFFECT, CUE_CODA,        "[music: harp and bells]",            MUSIC, 0},
    {FAMILY_EFFECT, CUE_END,         "[music: the main theme returns]",    MUSIC, 0},
    {FAMILY_EFFECT, CUE_SCREAM,      "[a man screams]",                    3000, 0},
    {FAMILY_STEPS,  0,               nullptr,                              0,    0},  // the player's own
    {FAMILY_STEPS,  1,               nullptr,                              0,    0},
};
const int CAPTIONROWCOUNT = sizeof captiontable / sizeof captiontable[0];
// The sum is 5 + 45 + 2 = 52, so a sound added to either count needs its caption row before this
// compiles.
static_assert(sizeof captiontable / sizeof captiontable[0] == SOUNDCOUNT + EFFECTCOUNT + 2,
              "one caption row per sound");

namespace {

// Laid out without holes, so that a copy carries no stray bytes: the reset test compares a
// fresh program's globals with a reset one's byte for byte.
struct Sounding {
  // Set by a start and cleared by a stop or a new placing; it stays set after the caption's time
  // has run out, so it alone does not mean the caption shows.
  bool on = false;
  bool ready = false;  // a placed sound placed since its last stop, so unpausing sounds it
  char unused[6] = {};
  double since = 0;  // frame clock at the start
  // Starts within one frame share the same clock value, so the time alone could not rank them.
  int64_t order = 0;  // starts counted, so the newest captions can be told
  float x = 0, y = 0;
};
// The sum is 2 + 6 + 8 + 8 + 8 = 32 bytes; a new field must be added here too, with the filler
// resized to keep the double aligned.
static_assert(sizeof(Sounding) == 2 + 6 + sizeof(double) + sizeof(int64_t) + 2 * sizeof(float),
              "a Sounding has no padding");
Sounding sounding[CAPTIONROWCOUNT];
int64_t starts = 0;

int rowof(SoundFamily family, int number) {
  for (int i = 0; i < CAPTIONROWCOUNT; i++)
    if (captiontable[i].family == family && captiontable[i].number == number) return i;
  return -1;
}

// A row with a shown time drops out once that time is reached: a door started at 1000 shows at
// 3799 and not at 3800. Rows without caption text, such as the footsteps, are never heard here.
bool heard(int i) {
  const CaptionRow& row = captiontable[i];
  const Sounding& s = sounding[i];
  if (!s.on || !row.caption) return false;
  if (row.shownms > 0 && ftime - s.since >= row.shownms) return false;
  // A range of 0 means no distance limit. The limit is inclusive and measured from the listener's
  // current position, so a loop's caption comes and goes as the player walks: the clock's shows up
  // to 8 cells away.
  if (row.family == FAMILY_PLACED && row.range > 0)
    return std::hypot(listenerpos.x - s.x, listenerpos.y - s.y) <= row.range;
  return true;
}

}  // namespace

const CaptionRow* captionrow(SoundFamily family, int number) {
  int i = rowof(family, number);
  return i < 0 ? nullptr : &captiontable[i];
}

// An effect or footstep row starts afresh on each call, with a new time and a new place in the
// order; placed sounds pass through further checks first.
void captionstart(SoundFamily family, int number) {
  int i = rowof(family, number);
  if (i < 0) return;
  if (family == FAMILY_PLACED) {
    if (!sounding[i].ready) return;  // stopped or played out: unpausing it is silent
    if (captiontable[i].shownms > 0) sounding[i].ready = false;  // a one-shot plays once
    // Returning here keeps the old order number, so a loop activated again does not push newer
    // captions off the screen.
    if (sounding[i].on) return;     // a loop unpaused again goes on as it was
  }
  sounding[i].on = true;
  sounding[i].since = ftime;
  sounding[i].order = ++starts;
}

// Clearing ready as well means a stopped placed sound stays uncaptioned until captionplace is
// called again.
void captionstop(SoundFamily family, int number) {
  int i = rowof(family, number);
  if (i >= 0) sounding[i].on = sounding[i].ready = false;
}

void captionplace(int number, float x, float y) {
  int i = rowof(FAMILY_PLACED, number);
  if (i < 0) return;
  sounding[i].on = false;  // placed paused: silent until activated
  sounding[i].ready = true;
  sounding[i].x = x;
  sounding[i].y = y;
}

void captionstopall() {
  for (Sounding& s : sounding) s.on = s.ready = false;
}

// The caller's array needs room for max entries; the pointers written are the table's own strings.
int captionsnow(const char* out[], int max) {
  // The newest `max` of those heard, then put oldest first.
  int picked[CAPTIONROWCOUNT], n = 0;
  for (int i = 0; i < CAPTIONROWCOUNT; i++)
    if (heard(i)) picked[n++] = i;
  // Insertion sort by start order; each start takes a new number, so no two picked rows tie.
  for (int a = 1; a < n; a++)
    for (int b = a; b > 0 && sounding[picked[b]].order < sounding[picked[b - 1]].order; b--)
      std::swap(picked[b], picked[b - 1]);
  // With three heard and max 2, first is 1: the oldest is skipped, the other two land in out[0]
  // and out[1], and 2 is returned.
  int first = n > max ? n - max : 0;
  for (int k = first; k < n; k++) out[k - first] = captiontable[picked[k]].caption;
  return n - first;
}

// Whole records are replaced, so positions, times and order numbers also return to their initial
// values, which captionstopall leaves as they were.
void resetcaptions() {
  captionson = false;
  for (Sounding& s : sounding) s = Sounding();
  starts = 0;
}
