// The first day played through: the morning, the bookcase, and every way the necklace can go.
#include <algorithm>
#include "chapter_play.h"

namespace {

using namespace play;

// The states dispatched, each once, since the scene began.
std::vector<int> ran;

// Reads a scene through, answering its questions with `yes`; the states it ran.
std::vector<int> play(bool yes = true) {
  ran.clear();
  readscene(yes, -1, &ran);
  return ran;
}

class FirstDay : public Scene {
 protected:
  // The world of the day, as the end of the morning's fade-in leaves it.
  void setup() {
    game.state = 206;
    game.gamemode = 1;
    play();
  }
};

TEST_F(FirstDay, TheMorningSavesAndWakesOrlenaInTheBedroom) {
  changedir(2.0);
  set_player(0);
  game.state = 200;
  game.gamemode = 2;
  play();
  EXPECT_EQ(saved(), 200);
  expectbedside();
  EXPECT_EQ(player, 1);
  EXPECT_EQ(game.state, 205);  // every box read, and the fade-in under way
  EXPECT_TRUE(fadein);

  rendermode = 0;
  game.state = 206;  // where the fade's end sends the script
  play();
  EXPECT_EQ(backdrop, 1);
  EXPECT_EQ(game.gamemode, 0);
  EXPECT_EQ(game.state, 0);
  EXPECT_EQ(worldMap[13][18], 40);
  EXPECT_EQ(worldMap[11][32], 8);
  EXPECT_EQ(worldMap[15][15], 47);
  EXPECT_EQ(worldMap[11][12], 56);
  EXPECT_EQ(objects(), std::vector<std::string>({
                           "11,32 411 Open Door", "15,15 114 Open Door", "28,13 411 Open Door",
                           "28,30 411 Open Door", "26,42 411 Open Door",
                           "13,18 215 Examine Bookcase", "14,23 5 Open Door", "19,23 6 Open Door",
                           "11,12 213 Open Door", "13,6 211 Open Door", "21,6 211 Open Door",
                           "24,8 211 Open Door", "20,14 230 Examine Necklace"}));
  EXPECT_EQ(triggers(), std::vector<std::string>({"17,14 226", "17,15 226", "17,16 226"}));
}

TEST_F(FirstDay, TheBookcaseAsksUntilTheBookIsMovedAndOpensTheTreasury) {
  setup();
  game.state = 215;
  play(false);
  EXPECT_EQ(objectat(13, 18), 215);
  EXPECT_EQ(worldMap[13][18], 40);
  EXPECT_EQ(spritecount(61), 0);

  game.state = 215;
  play(true);
  EXPECT_EQ(objectat(13, 18), 0);
  EXPECT_EQ(worldMap[13][18], 0);
  EXPECT_EQ(objectat(15, 15), 221);
  EXPECT_EQ(spritecount(61), 1);
  EXPECT_DOUBLE_EQ(getspritex(61), 20.5);
  EXPECT_DOUBLE_EQ(getspritey(61), 14.5);
  EXPECT_EQ(triggers(), std::vector<std::string>({"17,14 226", "17,15 226", "17,16 226",
                                                  "13,17 238"}));

  moveto(14.5, 15.5);
  game.state = 221;
  play();
  EXPECT_EQ(worldMap[15][15], 0);
  EXPECT_EQ(objectat(15, 15), 0);
  EXPECT_NEAR(realdir, (double)HALF, 1e-6);
}

// Something the player does in the day, the state it must start, and a state its scene
// must come to.
struct Deed {
  char kind;  // 't' step on a trigger cell, 'o' act on the object of a cell
  int x, y;
  int starts;
  bool yes;  // the answer to any question of the scene
  int reaches;
};

struct NecklaceCase {
  const char* name;
  std::vector<Deed> deeds;
  int passageobject;  // object on the bookcase at the end
  int necklaces;      // sprites of it among the gold at the end
};

void PrintTo(const NecklaceCase& c, std::ostream* os) { *os << c.name; }

class Necklace : public FirstDay, public ::testing::WithParamInterface<NecklaceCase> {};

// Two triggers can share (13, 19); the last added wins, and the first body of a trigger
// state removes only its own, so a second one left there starts while she still stands on
// the cell. The order in which each scene adds them decides where every way out leads.
TEST_P(Necklace, EveryStepStartsItsScene) {
  const NecklaceCase& c = GetParam();
  setup();
  game.state = 215;
  play();
  moveto(13.5, 17.5);
  play();  // inside: 238 arms the way out
  std::vector<int> road;  // every state of the day so far
  for (size_t i = 0; i < c.deeds.size(); i++) {
    const Deed& d = c.deeds[i];
    std::string where = "deed " + std::to_string(i);
    if (d.kind == 't') {
      moveto(d.x + 0.5, d.y + 0.5);
      game.checktrigger(d.x, d.y);
    } else {
      game.state = objectat(d.x, d.y);  // what the action key on its prompt does
    }
    ASSERT_EQ(game.state, d.starts) << where;
    play(d.yes);
    EXPECT_NE(std::find(ran.begin(), ran.end(), d.reaches), ran.end())
        << where << " ran " << ::testing::PrintToString(ran);
    road.insert(road.end(), ran.begin(), ran.end());
    if (d.starts == 270) {
      EXPECT_NE(std::find(road.begin(), road.end(), 264), road.end()) << "asleep unspoken";
      EXPECT_EQ(rendermode, 4) << where;
    } else {
      EXPECT_EQ(rendermode, 0) << where;
      EXPECT_EQ(game.gamemode, 0) << where;
    }
  }
  EXPECT_EQ(worldMap[13][18], 40);
  EXPECT_EQ(spritecount(61), c.necklaces);
  EXPECT_EQ(objectat(13, 18), c.passageobject);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, Necklace,
    ::testing::Values(
        // Having refused, the way out shuts the passage for good with her last words.
        NecklaceCase{"Refused",
                     {{'o', 20, 14, 230, false, 236},
                      {'t', 13, 19, 260, true, 264},
                      {'t', 13, 25, 270, true, 270}},
                     0, 1},
        NecklaceCase{"RefusedTwice",
                     {{'o', 20, 14, 230, false, 236},
                      {'o', 20, 14, 231, false, 236},
                      {'t', 13, 19, 260, true, 264},
                      {'t', 15, 25, 270, true, 270}},
                     0, 1},
        NecklaceCase{"RefusedThenTakenAndReturned",
                     {{'o', 20, 14, 230, false, 236},
                      {'o', 20, 14, 231, true, 234},
                      {'t', 13, 19, 240, true, 243},
                      {'t', 13, 25, 250, true, 251},
                      {'o', 13, 18, 245, true, 245},
                      {'t', 13, 17, 238, true, 238},
                      {'o', 20, 14, 255, true, 255},
                      {'t', 13, 19, 260, true, 264},
                      {'t', 13, 25, 270, true, 270}},
                     0, 1},
        NecklaceCase{"TakenAndReturned",
                     {{'o', 20, 14, 230, true, 234},
                      {'t', 13, 19, 240, true, 243},
                      {'t', 15, 25, 250, true, 251},
                      {'o', 13, 18, 245, true, 245},
                      {'t', 13, 17, 238, true, 238},
                      {'o', 20, 14, 255, true, 255},
                      {'t', 13, 19, 260, true, 264},
                      {'t', 15, 25, 270, true, 270}},
                     0, 1},
        // Each way back inside re-arms 240, and the passage can be opened again.
        NecklaceCase{"TakenAndLeftTwice",
                     {{'o', 20, 14, 230, true, 234},
                      {'t', 13, 19, 240, true, 243},
                      {'o', 13, 18, 245, true, 245},
                      {'t', 13, 17, 238, true, 238},
                      {'t', 13, 19, 240, true, 243},
                      {'t', 13, 25, 250, true, 251},
                      {'o', 13, 18, 245, true, 245},
                      {'t', 13, 17, 238, true, 238},
                      {'o', 20, 14, 255, true, 255},
                      {'t', 13, 19, 260, true, 264},
                      {'t', 13, 25, 270, true, 270}},
                     0, 1},
        // Left with the passage shut but openable: the object stays on the shelf.
        NecklaceCase{"TakenNotYetReturned",
                     {{'o', 20, 14, 230, true, 234},
                      {'t', 13, 19, 240, true, 243},
                      {'t', 13, 25, 250, true, 251}},
                     245, 0}),
    [](const ::testing::TestParamInfo<NecklaceCase>& i) { return std::string(i.param.name); });

// Carrying the necklace, the way to bed only brings her remorse; the day ends only once
// it lies among the gold again.
TEST_F(FirstDay, TheBedWaitsForTheNecklace) {
  setup();
  game.state = 215;
  play();
  game.state = 230;
  play(true);
  EXPECT_EQ(spritecount(61), 0);
  EXPECT_EQ(objectat(20, 14), 0);
  game.checktrigger(15, 25);
  ASSERT_EQ(game.state, 250);
  play();
  EXPECT_EQ(objectat(20, 14), 255);
  EXPECT_EQ(rendermode, 0);
  for (int x : {13, 15}) {
    game.checktrigger(x, 25);
    EXPECT_EQ(game.state, 0) << "x " << x;
  }
}

}  // namespace
