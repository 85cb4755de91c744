// The first night played through: the evening, the night's castle, the book and the necklace.
#include "chapter_play.h"

namespace {

using namespace play;

// Reads a scene through, answering its questions with `yes`.
void play(bool yes = true) { readscene(yes); }

class FirstNight : public Scene {
 protected:
  // The night's world, as the end of the evening's fade-in leaves it.
  void setup() {
    game.state = 407;
    game.gamemode = 1;
    play();
  }

  // Acting on the bookcase of a cell, as the action key on its prompt does.
  void examine(int x, int y, bool yes) {
    game.state = objectat(x, y);
    ASSERT_NE(game.state, 0) << "no object at " << x << "," << y;
    play(yes);
    EXPECT_EQ(game.gamemode, 0);
    EXPECT_EQ(game.state, 0);
  }
};

TEST_F(FirstNight, TheEveningSavesThenHandsTheNightToJeff) {
  set_player(1);
  moveto(5.5, 5.5);
  game.state = 400;
  game.gamemode = 2;
  play();
  EXPECT_EQ(saved(), 400);
  EXPECT_EQ(game.state, 406);  // every box read, and the fade-in under way
  EXPECT_TRUE(fadein);
  EXPECT_DOUBLE_EQ(posX, 19.5);
  EXPECT_DOUBLE_EQ(posY, 21.0);
  EXPECT_NEAR(realdir, (double)HALF, 1e-6);
  EXPECT_EQ(player, 0);
}

TEST_F(FirstNight, TheNightsCastleIsRebuiltWhateverTheDayLeft) {
  // What a day might leave: the shelf open, the necklace gone, triggers underfoot.
  worldMap[13][18] = 0;
  addsprite(21.5, 14.5, 52);
  game.addtrigger(13, 19, 260);
  game.addobject(20, 14, 255, "Return Necklace");
  setup();
  EXPECT_EQ(backdrop, 1);
  EXPECT_EQ(numsprites, 0);
  EXPECT_EQ(game.numtriggers, 0);
  EXPECT_EQ(worldMap[13][18], 40);
  EXPECT_EQ(worldMap[15][15], 47);
  struct Cell {
    int x, y, state;
  };
  const Cell cells[] = {
      {13, 18, 415}, {16, 23, 417}, {16, 18, 431}, {15, 18, 431}, {11, 18, 433},
      {10, 18, 433}, {11, 23, 435}, {10, 23, 435}, {8, 19, 437},  {8, 20, 437},
      {8, 21, 439},  {8, 22, 439},  {20, 14, 445}, {14, 23, 5},   {19, 23, 6},
      {15, 15, 114}, {11, 12, 411}, {13, 6, 411},  {21, 6, 411},  {24, 8, 411},
      {11, 32, 411}, {28, 13, 411}, {28, 30, 411}, {26, 42, 411},
  };
  for (const Cell& c : cells) EXPECT_EQ(objectat(c.x, c.y), c.state) << c.x << "," << c.y;
  EXPECT_EQ(game.numobjects, (int)(sizeof cells / sizeof cells[0]));
}

// Only the book opens the passage, and only once it is put on its own shelf.
TEST_F(FirstNight, TheBookMustBeFoundBeforeTheShelfOpens) {
  setup();
  examine(13, 18, true);  // without the book: a look, nothing more
  EXPECT_EQ(objectat(13, 18), 415);
  examine(16, 23, false);
  EXPECT_EQ(objectat(16, 23), 417);
  EXPECT_EQ(objectat(13, 18), 415);

  examine(16, 23, true);
  EXPECT_EQ(objectat(16, 23), 422);
  EXPECT_EQ(objectat(13, 18), 424);
  examine(16, 23, true);
  EXPECT_EQ(objectat(16, 23), 422);

  examine(13, 18, false);
  EXPECT_EQ(objectat(13, 18), 424);
  EXPECT_EQ(worldMap[13][18], 40);
  EXPECT_EQ(spritecount(61), 0);

  examine(13, 18, true);
  EXPECT_EQ(objectat(13, 18), 0);
  EXPECT_EQ(worldMap[13][18], 0);
  EXPECT_EQ(spritecount(61), 1);
  EXPECT_DOUBLE_EQ(getspritex(61), 20.5);
  EXPECT_DOUBLE_EQ(getspritey(61), 14.5);
  // Jeff finds the necklace "among the gold": the gold is there to be seen.
  for (int gold = 52; gold <= 59; gold++) EXPECT_EQ(spritecount(gold), 1) << "texture " << gold;
}

TEST_F(FirstNight, TheNecklaceEndsTheNight) {
  setup();
  examine(16, 23, true);
  examine(13, 18, true);
  game.state = objectat(20, 14);
  ASSERT_EQ(game.state, 445);
  play();
  EXPECT_EQ(spritecount(61), 0);
  EXPECT_EQ(game.state, 449);
  EXPECT_EQ(rendermode, 4);
  EXPECT_FALSE(fadein);

  game.state = 450;  // where the fade's end sends the script
  rendermode = 3;
  readframe(true);
  EXPECT_EQ(game.state, 700);
}

}  // namespace
