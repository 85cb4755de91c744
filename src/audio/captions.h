// What each sound says as a line of text, and which of those lines are sounding now.
#pragma once

enum SoundFamily { FAMILY_PLACED, FAMILY_EFFECT, FAMILY_STEPS };

struct CaptionRow {
  SoundFamily family;
  int number;           // row of sound_path, effect_path or walk_path
  const char* caption;  // null: nothing a player would miss
  int shownms;          // shown this long after a start; 0 for as long as it sounds (a loop)
  float range;          // a placed sound is captioned only this near, in cells
};
extern const CaptionRow captiontable[];
extern const int CAPTIONROWCOUNT;
const int CAPTIONWIDTH = 38;  // characters across the screen in the game's font
const int MAXCAPTIONS = 2;    // lines shown at once; the newest win

extern bool captionson;  // the captions setting; off unless the settings file turns it on

// The row of a sound, or null when the table has none.
const CaptionRow* captionrow(SoundFamily family, int number);
// Called by the sound calls as they start and stop sounds, with the frame clock's time.
void captionstart(SoundFamily family, int number);
void captionstop(SoundFamily family, int number);
void captionplace(int number, float x, float y);
void captionstopall();
// The captions heard now, oldest first, at most `max`; returns how many were written.
int captionsnow(const char* out[], int max);
// Nothing sounding, as at start-up; part of the program-wide reset.
void resetcaptions();
