// Every text box of the story: each state that opens one, with the box's kind, speaker and
// number of lines, against one table of the story's rows.
#include <gtest/gtest.h>
#include <filesystem>
#include <map>
#include <string>
#include "story/game.h"
#include "story/script.h"
#include "testutil.h"
#include "world/sprites.h"

namespace {

// The story's three kinds of box, short so the table's columns stay readable.
const BoxKind BOX = BOX_TYPED, ASK = BOX_YESNO, SINGLE = BOX_SINGLE;

// An ASK box holds its question, YES and NO; a SINGLE its question and YES. `nostate` is
// where NO leads.
struct BoxRow { int state; BoxKind kind; int speaker, lines, nostate = -1; };

// Speakers: 0 Jeff, 1 Emily, 2 Orlena, 3 the husband, 4 the prisoner.
const BoxRow BOXES[] = {
    {    7, BOX,    0, 1},
    {  102, BOX,    1, 1},
    {  103, BOX,    0, 1},
    {  104, BOX,    1, 1},
    {  105, BOX,    0, 3},
    {  106, BOX,    1, 2},
    {  107, BOX,    1, 2},
    {  108, BOX,    0, 2},
    {  109, BOX,    1, 2},
    {  110, BOX,    1, 1},
    {  131, BOX,    0, 1},
    {  132, BOX,    0, 2},
    {  133, BOX,    0, 2},
    {  134, BOX,    0, 2},
    {  142, BOX,    1, 2},
    {  143, BOX,    0, 3},
    {  144, BOX,    0, 2},
    {  145, BOX,    1, 1},
    {  147, BOX,    1, 1},
    {  200, BOX,    2, 1},
    {  201, BOX,    3, 1},
    {  202, BOX,    2, 3},
    {  203, BOX,    3, 1},
    {  204, BOX,    2, 1},
    {  211, BOX,    2, 1},
    {  213, BOX,    2, 3},
    {  215, BOX,    2, 2},
    {  216, ASK,    2, 3, 0},
    {  218, BOX,    2, 1},
    {  219, BOX,    2, 1},
    {  223, BOX,    2, 2},
    {  224, BOX,    2, 2},
    {  226, BOX,    2, 1},
    {  230, BOX,    2, 1},
    {  231, BOX,    2, 3},
    {  232, ASK,    2, 3, 236},
    {  234, BOX,    2, 1},
    {  236, BOX,    2, 1},
    {  250, BOX,    2, 2},
    {  251, BOX,    2, 2},
    {  255, BOX,    2, 2},
    {  264, BOX,    2, 3},
    {  265, BOX,    2, 2},
    {  300, BOX,    2, 1},
    {  301, BOX,    4, 1},
    {  302, BOX,    2, 1},
    {  303, BOX,    4, 2},
    {  304, BOX,    2, 1},
    {  305, BOX,    4, 1},
    {  306, BOX,    2, 1},
    {  307, BOX,    4, 2},
    {  308, BOX,    2, 2},
    {  309, BOX,    4, 2},
    {  310, BOX,    4, 2},
    {  311, BOX,    4, 2},
    {  312, BOX,    2, 1},
    {  400, BOX,    3, 1},
    {  401, BOX,    2, 2},
    {  402, BOX,    3, 3},
    {  403, BOX,    2, 3},
    {  404, BOX,    3, 2},
    {  405, BOX,    2, 2},
    {  407, BOX,    0, 1},
    {  408, BOX,    0, 3},
    {  411, BOX,    0, 1},  // any locked door
    {  415, BOX,    0, 2},
    {  417, BOX,    0, 3},
    {  418, BOX,    0, 3},
    {  419, ASK,    0, 3, 0},
    {  422, BOX,    0, 3},
    {  424, BOX,    0, 2},
    {  425, BOX,    0, 2},
    {  426, ASK,    0, 3, 0},
    {  428, BOX,    0, 1},
    {  429, BOX,    0, 2},
    {  431, BOX,    0, 2},
    {  433, BOX,    0, 2},
    {  435, BOX,    0, 1},
    {  437, BOX,    0, 2},
    {  439, BOX,    0, 2},
    {  445, BOX,    0, 1},
    {  446, BOX,    0, 1},
    {  448, BOX,    0, 1},
    {  700, BOX,    2, 2},
    {  701, BOX,    3, 1},
    {  702, BOX,    2, 2},
    {  703, BOX,    3, 2},
    {  706, BOX,    2, 2},
    {  708, BOX,    2, 2},
    {  712, BOX,    2, 1},
    {  713, BOX,    2, 1},
    {  800, BOX,    4, 2},
    { 1100, BOX,    3, 1},
    { 1101, BOX,    2, 2},
    { 1102, BOX,    3, 1},
    { 1103, BOX,    2, 1},
    { 1104, BOX,    3, 2},
    { 1105, BOX,    2, 1},
    { 1112, BOX,    0, 2},
    { 1113, BOX,    0, 1},
    { 1115, BOX,    0, 1},
    { 1116, BOX,    0, 1},
    { 1117, BOX,    0, 1},
    { 1300, BOX,    2, 1},
    { 1301, BOX,    3, 1},
    { 1302, BOX,    2, 1},
    { 1303, BOX,    3, 2},
    { 1320, BOX,    2, 2},
    { 1321, BOX,    2, 2},
    { 1322, BOX,    2, 1},
    { 1333, BOX,    4, 1},
    { 1334, BOX,    2, 1},
    { 1335, BOX,    2, 1},
    { 1336, BOX,    4, 1},
    { 1340, BOX,    2, 2},
    { 1350, BOX,    2, 1},
    { 1351, BOX,    2, 1},
    { 1352, BOX,    2, 2},
    { 1353, BOX,    2, 2},
    { 1355, BOX,    2, 1},
    { 1360, BOX,    2, 2},
    { 1361, BOX,    2, 1},
    { 1500, BOX,    3, 1},
    { 1501, BOX,    2, 1},
    { 1502, BOX,    3, 1},
    { 1503, BOX,    2, 1},
    { 1504, BOX,    3, 1},
    { 1505, BOX,    2, 1},
    { 1520, BOX,    0, 2},
    { 1521, BOX,    0, 1},
    { 1522, BOX,    0, 2},
    { 1530, BOX,    0, 2},
    { 1531, BOX,    0, 1},
    { 1532, BOX,    0, 2},
    { 1533, BOX,    0, 1},
    { 1700, BOX,    3, 1},
    { 1701, BOX,    2, 2},
    { 1702, BOX,    3, 1},
    { 1703, BOX,    2, 2},
    { 1704, BOX,    3, 1},
    { 1715, BOX,    2, 1},
    { 1716, BOX,    2, 2},
    { 1725, BOX,    2, 2},
    { 1726, BOX,    2, 2},
    { 1772, BOX,    2, 2},
    { 1773, BOX,    2, 2},
    { 1775, BOX,    2, 1},
    { 1782, BOX,    2, 1},
    { 1811, BOX,    2, 1},
    { 2100, BOX,    3, 1},
    { 2101, BOX,    2, 2},
    { 2102, BOX,    3, 1},
    { 2103, BOX,    3, 2},
    { 2104, BOX,    2, 2},
    { 2105, BOX,    2, 1},
    { 2106, BOX,    3, 1},
    { 2107, BOX,    2, 1},
    { 2108, BOX,    2, 1},
    { 2109, BOX,    3, 1},
    { 2110, BOX,    2, 1},
    { 2118, BOX,    0, 1},
    { 2120, BOX,    0, 2},
    { 2122, BOX,    0, 1},
    { 2123, BOX,    0, 2},
    { 2132, BOX,    0, 2},
    { 2133, BOX,    0, 1},
    { 2134, BOX,    0, 2},
    { 2135, ASK,    0, 3, 0},
    { 2136, BOX,    0, 1},
    { 2137, BOX,    0, 2},
    { 2140, BOX,    0, 1},
    { 2400, BOX,    2, 1},
    { 2401, BOX,    2, 1},
    { 2402, BOX,    3, 2},
    { 2403, BOX,    3, 1},
    { 2502, BOX,    3, 1},
    { 2503, BOX,    3, 1},
    { 2505, BOX,    2, 1},
    { 2506, BOX,    3, 3},
    { 2508, BOX,    2, 1},
    { 2600, BOX,    3, 1},
    { 2601, BOX,    3, 1},
    { 2602, BOX,    2, 1},
    { 2603, BOX,    3, 1},
    { 2604, BOX,    2, 1},
    { 2605, BOX,    3, 2},
    { 2606, BOX,    2, 1},
    { 2607, BOX,    3, 2},
    { 2608, BOX,    3, 2},
    { 2701, BOX,    2, 1},
    { 2702, BOX,    3, 2},
    { 2703, BOX,    2, 2},
    { 2704, BOX,    3, 2},
    { 2705, BOX,    2, 1},
    { 2706, BOX,    2, 2},
    { 2707, BOX,    3, 2},
    { 2708, BOX,    3, 2},
    { 2709, SINGLE, 2, 2},
    { 2710, BOX,    2, 2},
    { 2711, BOX,    3, 1},
    { 2713, BOX,    3, 1},
    { 2714, BOX,    3, 1},
    { 2721, BOX,    2, 1},
    { 2723, BOX,    3, 2},
    { 2800, BOX,    0, 1},
    { 2801, BOX,    1, 1},
    { 2802, BOX,    0, 2},
    { 2803, BOX,    1, 2},
    { 2804, BOX,    1, 1},
    { 2805, BOX,    1, 2},
    { 5004, BOX,    2, 1},
    { 5005, BOX,    2, 2},
    { 5006, BOX,    2, 2},
    { 5007, BOX,    2, 2},
    { 5008, BOX,    2, 2},
    { 5009, BOX,    2, 2},
    { 5030, BOX,    0, 1},
    { 5031, BOX,    0, 2},
    { 5040, BOX,    0, 1},
    { 5041, BOX,    0, 1},
    { 5042, BOX,    0, 2},
};

// What a state's body opens, run on its own from a fresh game.
struct Opened { bool box; int kind, speaker, lines, nostate; };

// Runs one body by itself and reports the box it left open. The global game is replaced first, so
// text, speaker and line count from the body before cannot leak into this result. The body is
// called directly, not through updatestate, so no frame passes and no counter can close a timed
// box before it is read.
Opened run(int state, void (*body)()) {
  game = gameclass();
  // The body must find its own number here, because settextbox takes the following state from it:
  // opened in state 131, a box gets 132 as nextstate and state itself drops to 0.
  game.state = state;
  // No ASK row has -1 as its NO target (they use 0 or 236), so a question that never writes
  // nostate cannot match its row by luck.
  game.nostate = -1;
  // The sprite count lives outside game, so the reset above does not touch it.
  numsprites = 0;  // rooms added by earlier bodies must not fill the sprite table
  body();
  // The values follow the order of Opened's members, and that order is all that ties them
  // together. A body matching the row for state 216 gives true, BOX_YESNO, 2, 3, 0.
  return {game.textboxon, game.textboxtype, game.speaker, game.numlines, game.nostate};
}

// Compares the table and the script in both directions. Each body from allstates() is run and
// looked up by its state number, and a matched row is taken out of the map. A box without a row
// fails inside the loop, a row whose body opens nothing fails there too, and rows still in the map
// at the end are those with no body at all.
TEST(StoryBoxes, EveryBoxIsTheOneItsRowNames) {
  // Some bodies save the game; keep that file out of the working tree.
  std::filesystem::path home = std::filesystem::current_path();
  std::string dir = scratchdir("story_boxes");
  // The folders are made before the switch below, while dir still means the same place even if it
  // is a relative path.
  std::filesystem::create_directories(dir + "/data");
  std::filesystem::current_path(dir);

  std::map<int, BoxRow> rows;
  // emplace keeps the first row when a state number comes twice and returns false in second, so a
  // duplicate is reported instead of silently replacing the earlier row. The check does not stop
  // the test, so every duplicate is named in one run.
  for (const BoxRow& r : BOXES) EXPECT_TRUE(rows.emplace(r.state, r).second) << "state " << r.state << " listed twice";
  for (const StateRow& s : allstates()) {
    // The body runs before anyone knows whether it has a row, since that is the only way to notice
    // a box the table lacks.
    Opened o = run(s.state, s.body);
    auto row = rows.find(s.state);
    std::string where = "state " + std::to_string(s.state);
    // Having no row is fine for a state that opens no box. The continue is needed either way,
    // because row is the end iterator here and must not be dereferenced or erased.
    if (row == rows.end()) {
      EXPECT_FALSE(o.box) << where << " opens a box of kind " << o.kind << " that no row names";
      continue;
    }
    const BoxRow want = row->second;  // a copy: the row is erased next
    // Erasing marks the row as met. It also means that a state listed twice by allstates() finds
    // no row the second time, so its box is then reported as one that no row names.
    rows.erase(row);
    ASSERT_TRUE(o.box) << where << " opens no box";
    // These checks carry on after a mismatch, so a box with both the wrong speaker and the wrong
    // line count shows both in one run.
    EXPECT_EQ(o.kind, want.kind) << where;
    EXPECT_EQ(o.speaker, want.speaker) << where;
    EXPECT_EQ(o.lines, want.lines) << where;
    // Only a yes/no box has a NO to follow. BOX and SINGLE rows keep the default -1, which stands
    // for nothing to check, so their nostate is not compared. For the questions, state 232 must
    // lead to 236, while the others expect 0, the value with which NO ends the scene.
    if (want.kind == ASK) {
      EXPECT_EQ(o.nostate, want.nostate) << where;
    }
  }
  // What remains was never reached by the loop: a mistyped state number, for example, or a state
  // since removed from the script. The map is ordered, so the leftovers are named in rising state
  // order.
  for (const auto& [state, row] : rows) ADD_FAILURE() << "state " << state << " has a box row but no body";
  std::filesystem::current_path(home);
}

}  // namespace
