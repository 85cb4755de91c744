// The captions of what is sounding, drawn under the prompt bar and above any text box.
#include "lang/lang.h"
#include <string>
#include "audio/captions.h"
#include "render/render.h"
#include "story/game.h"

const int CAPTIONTOP = 27;  // the prompt bar ends at 22; the story's tallest box starts at 190
const int CAPTIONSTEP = 13;

void drawcaptions() {
  const char* lines[MAXCAPTIONS];
  int n = captionsnow(lines, MAXCAPTIONS);
  for (int k = 0; k < n; k++) {
    const std::string text = trfont("caption", lines[k]);
    const int y = CAPTIONTOP + CAPTIONSTEP * k, half = 4 * int(text.size());
    gfx::drawRect(160 - half - 4, y - 3, 160 + half + 3, y + 10, gfx::RGB_Textbox);
    gfx::printcenter(text, y, game.gettextcol(qglow / 4), 0, text);
  }
}
