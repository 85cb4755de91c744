// The settings screen: F1 from the title menu or while walking; play waits while it shows.
#pragma once
#include <string>

extern bool settingsopen;
extern int settingsrow;        // the highlighted row
extern bool settingscapture;   // a key row waits for the key to bind
extern std::string settingsnotice;  // one line at the foot, such as a file that could not be written

// The rows the screen shows, from the settings table and the row that puts the keys back.
int settingsrowcount();
std::string settingsrowtext(int row);  // "Label: value", or the label alone
void settingsrowparts(int row, std::string& label, std::string& value);
// Free walking with no scene, no box and no fade running, as for the history.
bool settingsallowed();
// Polled each frame of play; opens the screen when F1 or a pad's Guide is newly pressed and it
// is allowed.
// True when it opened: that frame reads no other input and runs no logic.
bool opensettings();
// One frame while it shows: its input, then it is drawn over the last picture and shown.
void settingsframe();
// The screen from the title menu: frames until it closes.
void settingsloop();
// The frame loop's Escape-held check stands aside while it shows, and after Escape closed it
// until the key is let go.
bool settingsholdsescape();
void drawsettings();
