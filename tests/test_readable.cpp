// The reading aids: the speakers' colours against the box in both modes, computed as WCAG
// contrast; speaker names on the box and in the history; chapter titles over the opening.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gfx/gfx.h"
#include "render/render.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "story/game.h"
#include "story/history.h"
#include "story/savepoint.h"

namespace {

double luminance(const gfx::ColorRGB& c) {
  auto channel = [](int v) {
    double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double contrast(const gfx::ColorRGB& a, const gfx::ColorRGB& b) {
  double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The least and most contrast a speaker's colour takes over every pulse step (and many of
// the prisoner's flickers).
std::pair<double, double> span(int speaker) {
  double least = 99, most = 0;
  for (int d = 0; d <= 255 / 4; d++)
    for (int i = 0; i < 1024; i++) {
      double c = contrast(voicecolour(speaker, d), gfx::RGB_Textbox);
      least = std::min(least, c);
      most = std::max(most, c);
    }
  return {least, most};
}

class Readable : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { gfx::screen(320, 240, false, "t"); }
  void SetUp() override { resetprogram(); }
  void TearDown() override { resetprogram(); }
};

TEST_F(Readable, EverySpeakerColourAgainstTheBox) {
  struct Case { int speaker; double normalleast, normalmost; };
  // As the game always drew them, from the dimmest pulse to the brightest: the prisoner's
  // red from 1.1:1 to 4.8:1, the lord's at most 5.8:1.
  const Case cases[] = {
      {SPEAKER_JEFF, 10.46, 19.03}, {SPEAKER_EMILY, 6.02, 7.84}, {SPEAKER_ORLENA, 8.85, 14.98},
      {SPEAKER_LORD, 5.23, 5.84},   {SPEAKER_PRISONER, 1.11, 4.76},
  };
  for (const Case& c : cases) {
    highcontrast = false;
    auto normal = span(c.speaker);
    EXPECT_NEAR(normal.first, c.normalleast, 0.01) << c.speaker;
    EXPECT_NEAR(normal.second, c.normalmost, 0.01) << c.speaker;
    highcontrast = true;
    auto raised = span(c.speaker);
    if (c.speaker == SPEAKER_PRISONER) {
      EXPECT_GT(raised.first, 4.5) << "his flicker stays readable";
      EXPECT_GE(raised.second, 7.0);
      EXPECT_GT(raised.second - raised.first, 1.5) << "and still flickers";
    } else {
      EXPECT_GE(raised.first, 7.0) << c.speaker;
    }
  }

  highcontrast = true;  // the question's lines and the prompt are raised with them
  for (auto colour : {game.gettextcol(0), game.getyescol(0), game.getnocol(0)})
    EXPECT_GE(contrast(colour, gfx::RGB_Textbox), 7.0);
  EXPECT_EQ(gfx::RGBtoINT(gfx::RGB_Textbox), 0x101010u) << "the box is opaque near-black as it was";
}

// Colour at logical (x, y), read back from the doubled screen.
uint32_t at(int x, int y) { return gfx::pixelAt(2 * x + 1, 2 * y + 1); }

TEST_F(Readable, TheSpeakersNameTabsTheBoxOnlyWhenAsked) {
  const std::string block = "\xDB\xDB";
  for (bool names : {false, true}) {
    gfx::cls();
    speakernames = names;
    game.settextbox(block, SPEAKER_EMILY, BOX_SHOWN, 0, true);
    drawtextbox();
    // The box of one line has its top at 218; the tab stands above its left end.
    EXPECT_EQ(at(160, 225), gfx::RGBtoINT(voicecolour(SPEAKER_EMILY, 0))) << "the line";
    int ink = 0;
    for (int x = 12; x < 12 + 8 * 5; x++)
      for (int y = 209; y < 217; y++) ink += at(x, y) == gfx::RGBtoINT(voicecolour(SPEAKER_EMILY, qglow / 4));
    if (names)
      EXPECT_GT(ink, 40) << "\"Emily\" in her colour";
    else
      EXPECT_EQ(ink, 0);
  }
}

TEST_F(Readable, TheHistoryNamesEachBoxAfterABlankRow) {
  game.settextbox("Who is there?", SPEAKER_JEFF, BOX_TYPED, 0, true);
  game.addline("Hello?");
  game.removetextbox();
  game.settextbox("Only me.", SPEAKER_EMILY, BOX_TYPED, 0, true);
  game.removetextbox();
  game.settextbox("Again me.", SPEAKER_EMILY, BOX_TYPED, 0, true);
  game.removetextbox();
  auto texts = [] {
    std::vector<std::string> out;
    for (const HistoryLine& r : historyrows()) out.push_back(r.speaker < 0 ? "" : r.text);
    return out;
  };
  EXPECT_EQ(texts(), (std::vector<std::string>{"Who is there?", "Hello?", "Only me.", "Again me."}))
      << "as it was without names";
  speakernames = true;
  EXPECT_EQ(texts(), (std::vector<std::string>{"Jeff", "Who is there?", "Hello?", "", "Emily", "Only me.", "",
                                               "Emily", "Again me."}));
}

TEST_F(Readable, AChaptersTitleShowsForTwoSecondsOfItsOpening) {
  EXPECT_EQ(chaptername(200), "The first day");
  EXPECT_EQ(chaptername(1100), "The second night");
  EXPECT_EQ(chaptername(2400), "The fifth day");
  EXPECT_EQ(chaptername(201), "");
  for (int on : {0, 1}) {
    settings.chapter_titles = on;
    savechapter(1100);
    int shown = 0;
    for (int frame = 0; frame < 3 * FRAMES_PER_SECOND; frame++) {
      gfx::cls();
      drawchaptertitle();
      int ink = 0;
      for (int x = 80; x < 240; x++) ink += at(x, 118) != 0 && at(x, 118) != 0x101010;
      shown += ink > 20;
    }
    EXPECT_EQ(shown, on ? 2 * FRAMES_PER_SECOND : 0) << on;
  }
  settings.chapter_titles = 0;
}

}  // namespace
