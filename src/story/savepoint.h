// A chapter's save point: the state it begins at, handed to whatever keeps the save file.
#pragma once
#include <string>

// Plugged in by the program before a game is played; with none set a save point keeps nothing.
extern void (*savehook)(int state);
// Called by a chapter as it begins; the chapter's history starts empty.
void savechapter(int state);

// The chapter begun last and the frames its title may still show over its opening (two
// seconds' worth as it begins); the frame counts them down while it draws the title.
extern int chapterbegun;
extern int chaptertitleframes;
const int CHAPTERTITLEFRAMES = 60;
// "The first day", "The second night"... for a chapter's save point; empty for any other state.
std::string chaptername(int state);
