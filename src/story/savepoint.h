// A chapter's save point: the state it begins at, handed to whatever keeps the save file.
#pragma once

// Plugged in by the program before a game is played; with none set a save point keeps nothing.
extern void (*savehook)(int state);
// Called by a chapter as it begins; the chapter's history starts empty.
void savechapter(int state);
