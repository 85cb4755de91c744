// The history of this chapter's text boxes and the panel that shows it.
#include "story/history.h"

#include <algorithm>

#include "audio/audio.h"
#include "gfx/frameclock.h"
#include "lang/lang.h"
#include "render/render.h"
#include "story/game.h"

std::vector<HistoryLine> history;
bool historyopen = false;
int historyscroll = 0;
static bool escapeheld = false;  // Escape closed the panel and has not been let go since

static int boxes = 0;  // boxes recorded, numbering each box's lines

static void keep(const std::string& text, int speaker) {
  if (text.empty()) return;
  if ((int)history.size() >= HISTORYKEPT) history.erase(history.begin());
  history.push_back({text, speaker, boxes});
}

void recordbox() {
  if (!game.textboxon) return;
  boxes++;
  const int n = game.numlines;
  switch (game.textboxtype) {
    case BOX_YESNO:
      keep(game.textline[0], game.speaker);
      if (n >= 3) keep("> " + game.textline[1 + (game.choice == 1)], game.speaker);
      break;
    case BOX_SINGLE:
      keep(game.textline[0], game.speaker);
      if (n >= 2) keep("> " + game.textline[1], game.speaker);
      break;
    default:
      for (int i = 0; i < n && i < MAXLINES; i++) keep(game.textline[i], game.speaker);
      break;
  }
}

void clearhistory() {
  history.clear();
  boxes = 0;
  historyopen = false;
  historyscroll = 0;
  escapeheld = false;
}

bool historyallowed() {
  return game.gamemode == MODE_WALK && game.state == 0 && !game.textboxon &&
         rendermode != RENDER_FADE;
}

bool openhistory() {
  // Polled in every mode so that a key held through a scene does not open it when walking resumes.
  bool pressed = gfx::actionPressed(gfx::ACTION_HISTORY);
  if (!pressed || !historyallowed()) return false;
  historyopen = true;
  historyscroll = 0;
  sound_walk(false);  // the footsteps stop with the walk
  drawhistory();  // over the frame just shown, so the panel answers the key at once
  gfx::redraw();
  return true;
}

std::vector<HistoryLine> historyrows() {
  if (!speakernames) return history;
  std::vector<HistoryLine> rows;
  for (size_t i = 0; i < history.size(); i++) {
    if (i == 0 || history[i].box != history[i - 1].box) {
      if (i > 0) rows.push_back({"", -1, history[i].box});
      rows.push_back({speakername(history[i].speaker), history[i].speaker, history[i].box});
    }
    rows.push_back(history[i]);
  }
  return rows;
}

static int mostscroll() { return std::max(0, (int)historyrows().size() - HISTORYROWS); }

void historyframe() {
  gfx::readKeys();
  bool byescape = gfx::actionPressed(gfx::ACTION_ESCAPE);
  if (byescape || gfx::actionPressed(gfx::ACTION_HISTORY)) {
    historyopen = false;
    escapeheld = byescape;
    resetframeclock();  // the walk and fades measure from now, not from before the pause
    return;
  }
  if (gfx::actionPressed(gfx::ACTION_FORWARD)) historyscroll = std::min(historyscroll + 1, mostscroll());
  if (gfx::actionPressed(gfx::ACTION_BACK)) historyscroll = std::max(historyscroll - 1, 0);
  drawhistory();
  gfx::redraw();
}

bool historyholdsescape() {
  if (historyopen) return true;
  if (escapeheld && gfx::actionDown(gfx::ACTION_ESCAPE)) return true;
  escapeheld = false;
  return false;
}

void drawhistory() {
  const int d = qglow / 4;
  gfx::drawRect(10, 10, 310, 230, gfx::RGB_Textbox);
  const std::string title =
      historyscroll > 0 ? trfont("history", "History (older)") : trfont("history", "History");
  gfx::printcenter(title, 14, game.gettextcol(d), 0, title);
  if (history.empty()) {
    const std::string none = trfont("history", "Nothing said yet.");
    gfx::printcenter(none, 118, game.getnocol(d), 0, none);
    return;
  }
  const std::vector<HistoryLine> rows = historyrows();
  int last = (int)rows.size() - 1 - historyscroll;  // the line on the bottom row
  int first = std::max(0, last - HISTORYROWS + 1);
  int y = 28 + 9 * (HISTORYROWS - 1 - (last - first));  // newest at the bottom
  for (int i = first; i <= last; i++, y += 9)
    if (rows[i].speaker >= 0) gfx::printcenter(rows[i].text, y, voicecolour(rows[i].speaker, d), 0, rows[i].text);
}
