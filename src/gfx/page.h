// What a browser page changes for the game: data files that arrive while it already plays, and
// no window of its own. Natively every file is there from the start and the window is the game's.
#pragma once
#include <string>

namespace gfx {

// Whether the file at this path is still on its way (the page streams the music in after the
// game starts). False natively, and for a file that is there or will never come.
bool dataArriving(const std::string& path);
// Waits, letting the page run, until the file has arrived; the page fetches it before the rest.
// Returns at once when it is not arriving.
void waitForData(const std::string& path);
// Whether the game has a window whose own options (full screen, scale, integer scaling, vsync)
// it sets. False in a page, which gives the picture its place itself.
bool ownWindow();

// Stands in for the page in tests: whether a path reads as still arriving. Null: the page's word.
extern bool (*arrivinghook)(const std::string& path);

}  // namespace gfx
