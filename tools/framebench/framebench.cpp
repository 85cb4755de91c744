// Times the real renderer on fixed poses, headless on one thread, against two floors: a memset
// of a 640x480x4-byte picture (the real write floor) and a plain 4-byte-store fill of it.
// Usage: framebench [--fullscreen] [--scalar | --sse2 | --avx2] [frames]   (from the repository root)
// Prints median, min and max per row in milliseconds and each median as a ratio to the median
// of each floor: the fill's of the whole run, and the memset's of the row's own iterations (on
// a shared machine the speed of both moves over a run, and a row is compared with the floor
// measured beside it). Then one line with the worst ratio per kind to each floor.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cli.h"
#include "gfx/gfx.h"
#include "player/player.h"
#include "render/passes.h"
#include "shell/shell.h"
#include "story/game.h"
#include "world/sprites.h"
#include "world/textures.h"
#include "world/world.h"

namespace {

struct Pose { const char* name; double x, y, a; const char* room; };

// name              x     y     heading     room (its sprites)
const Pose POSES[] = {
  {"new game",        9.5, 65.5, 0.0,        "frontgarden"},
  {"grounds, trees", 60.5, 13.5, 0.0,        "kingdom"},
  {"back garden",    25.5,  4.5, 0.0,        "garden"},
  {"library",        15.5, 20.5, 0.3,        "library"},
  {"treasury",       16.5, 15.5, 2.8,        "treasury"},
  {"torture chamber", 6.5, 10.5, 0.0,        "torture"},
  {"long corridor",  30.5, 18.5, 3.14159265, ""},
};

void standat(const Pose& p) {
  ::standat(p.x, p.y, p.a);
  numsprites = 0;
  if (*p.room) addroom(p.room);
}

int frames = 300;

struct Row { std::string name; double median, min, max, memset = 0; };

// The floor: one plain 4-byte store per pixel of a 640x480 screen. The stores go through a
// volatile pointer so that no compiler turns the loop into a wide memset and moves the floor.
std::vector<uint32_t> memory(640 * 480);
uint32_t value = 0;
std::vector<double> fillms;  // every fill timed in the run

void fill() {
  volatile uint32_t* p = memory.data();
  value++;
  for (size_t i = 0; i < memory.size(); i++) p[i] = value;
}

// The write floor: the library's memset of the same bytes, a new value each time, and the
// barrier keeps the compiler from dropping stores nothing reads.
std::vector<uint32_t> plainmemory(640 * 480);
std::vector<double> memsetms;

void wipe() {
  std::memset(plainmemory.data(), int(++value & 0xFF), plainmemory.size() * sizeof(uint32_t));
  asm volatile("" : : "r"(plainmemory.data()) : "memory");
}

double since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

Row summary(const std::string& name, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return {name, ms[ms.size() / 2], ms.front(), ms.back()};
}

// Before each row the fill is timed again, back to back as the row's frames are, and the memset
// in every iteration of the row beside its frame, so that both floors are sampled all through
// the run, under the clock speeds, caches and neighbours of every row.
template <class F> Row timeit(const std::string& name, F&& body) {
  for (int i = 0; i < 31; i++) {
    auto t0 = std::chrono::steady_clock::now();
    fill();
    if (i > 0) fillms.push_back(since(t0));  // the first one finds the fill's memory cold
  }
  std::vector<double> ms, wipes;
  for (int i = 0; i < frames + 10; i++) {
    auto t0 = std::chrono::steady_clock::now();
    wipe();
    const double wiped = since(t0);
    t0 = std::chrono::steady_clock::now();
    body();
    if (i >= 10) {
      memsetms.push_back(wiped);
      wipes.push_back(wiped);
      ms.push_back(since(t0));
    }
  }
  Row r = summary(name, ms);
  r.memset = summary("", wipes).median;
  return r;
}

// The present alone, timed after the picture was drawn again (changed: one pixel of the
// buffer moves each time, so every present shows a new frame) or left as it was.
Row timepresent(const std::string& name, bool changed) {
  std::vector<double> ms;
  for (int i = 0; i < frames + 10; i++) {
    if (changed) {
      buffer[(i * 7919) % (SCREENW * SCREENH)] ^= 0x010101;
      gfx::drawBuffer(buffer);
    }
    auto t0 = std::chrono::steady_clock::now();
    gfx::redraw();
    if (i >= 10) ms.push_back(since(t0));
  }
  return summary(name, ms);
}

}  // namespace

int main(int argc, char** argv) {
  const char* usage =
      "usage: framebench [--fullscreen] [--texture] [--scalar | --sse2 | --avx2] [frames]\n"
      "(default 300 timed frames per row; a 640x480 window unless --fullscreen; SDL_VIDEODRIVER\n"
      "names a display, else none; --texture presents through SDL's renderer instead of the\n"
      "window's surface; --scalar, --sse2 (or --plain) and --avx2 time the passes a processor\n"
      "or build without the wider ones takes)\n";
  if (int status = checkoptions(argc, argv, usage,
                                {"--fullscreen", "--texture", "--scalar", "--plain", "--sse2", "--avx2"});
      status >= 0)
    return status;
  bool fullscreen = false;
  int counts = 0, width = -1;
  for (int i = 1; i < argc; i++) {
    if (!std::strcmp(argv[i], "--fullscreen")) fullscreen = true;
    else if (!std::strcmp(argv[i], "--texture")) gfx::setPresentPath(gfx::PRESENT_TEXTURE);
    else if (!std::strcmp(argv[i], "--scalar")) width = SCALARPASSES;
    else if (!std::strcmp(argv[i], "--plain") || !std::strcmp(argv[i], "--sse2")) width = SSE2PASSES;
    else if (!std::strcmp(argv[i], "--avx2")) width = AVX2PASSES;
    else if (counts++ > 0 || (frames = std::atoi(argv[i])) < 1) return badusage(usage);
  }
  if (width >= 0 && width > passwidth) {
    std::fprintf(stderr, "framebench: this build or processor has no %s passes\n",
                 width == AVX2PASSES ? "AVX2" : "SSE2");
    return 1;
  }
  if (width >= 0) passwidth = PassWidth(width);
  setenv("SDL_VIDEODRIVER", "dummy", 0);  // a real display when one is named
  gfx::screen(SCREENW, SCREENH, fullscreen, "Orlena framebench");
  if (loadtextures()) {
    std::fprintf(stderr, "framebench: the textures under data/graphics/ did not load\n");
    return 1;
  }
  std::printf("\n");
  loadmap("level1");

  std::vector<Row> world, frame, dissolve, textbox, title;
  backdrop = 1;
  rendermode = 0;
  for (const Pose& p : POSES) {
    standat(p);
    world.push_back(timeit(std::string("world: ") + p.name, [] { fillbackdrop(); worldpass(); }));
    frame.push_back(timeit(std::string("frame: ") + p.name, [] { gamerender(); }));
  }

  // The frame's own parts beyond the world pass, on the last pose.
  frame.push_back(timeit("  of which: doubling", [] { gfx::drawBuffer(buffer); }));
  frame.push_back(timeit("  of which: backdrop", [] { fillbackdrop(); }));
  // The present after each frame changed, as in play, and of the same frame again; the size
  // shown and the path say which present it is.
  int shownw = 0, shownh = 0;
  gfx::shownSize(shownw, shownh);
  const std::string where = std::string(gfx::isFullscreen() ? "full " : "window ") +
                            std::to_string(shownw) + "x" + std::to_string(shownh) +
                            (gfx::presentPath() == gfx::PRESENT_TEXTURE ? " texture" : "");
  frame.push_back(timepresent("  present: " + where, true));
  frame.push_back(timepresent("  present, same: " + where, false));
  const size_t posecount = sizeof POSES / sizeof POSES[0];

  // The heaviest pose under a half-done fade; ftime stays put so the share stays a half.
  standat(POSES[1]);
  rendermode = 4;
  fadein = false;
  fadeblackness = 0.5f;
  dissolve.push_back(timeit("dissolve: world", [] { fillbackdrop(); worldpass(); }));
  dissolve.push_back(timeit("dissolve: frame", [] {
    fadeblackness = 0.5f;
    ftime = foldTime = 0;
    gamerender();
  }));
  rendermode = 0;

  // A four-line box, all typed out, over the same pose.
  game.settextbox("Orlena looks up at the dark windows of the tower,", 1, 1, 0, true);
  game.addline("where a light moved a moment ago and is gone now.");
  game.addline("Nobody was to be up there tonight, he had said.");
  game.addline("She counts the windows twice.");
  game.textcount = 1000;
  textbox.push_back(timeit("text box frame", [] { gamerender(); }));
  game.removetextbox();

  int shown = -1;
  title.push_back(timeit("title: idle frame", [&] { titleframe(0, shown); }));
  title.push_back(timeit("title: drawn", [] { drawtitle(0); }));

  const Row fill = summary("640x480x4 fill", fillms);
  const Row wiped = summary("640x480x4 memset", memsetms);
  auto print = [&](const Row& r) {
    std::printf("%-26s %8.3f %8.3f %8.3f %7.2fx %7.2fx\n", r.name.c_str(), r.median, r.min, r.max,
                r.median / fill.median, r.median / (r.memset > 0 ? r.memset : wiped.median));
  };
  std::printf("%-26s %8s %8s %8s %8s %8s\n", "row", "median", "min", "max", "/fill", "/memset");
  print(fill);
  print(wiped);
  for (auto* rows : {&world, &frame, &dissolve, &textbox, &title})
    for (const Row& r : *rows) print(r);
  auto worst = [&](const std::vector<Row>& rows, size_t from, size_t to) {
    double m = 0;
    for (size_t i = from; i < to && i < rows.size(); i++) m = std::max(m, rows[i].median);
    return m;
  };
  auto worstratio = [&](const std::vector<Row>& rows, size_t from, size_t to) {
    double m = 0;
    for (size_t i = from; i < to && i < rows.size(); i++)
      m = std::max(m, rows[i].median / rows[i].memset);
    return m;
  };
  const double worlds = worst(world, 0, world.size()), wholes = worst(frame, 0, posecount);
  const double boxes = worst(textbox, 0, 1);
  double plain = frame[1].median;  // the text box is drawn over this pose
  std::printf("world/fill %.2f  frame/fill %.2f  dissolve/fill %.2f  textbox/fill %.2f  "
              "title/fill %.2f\n",
              worlds / fill.median, wholes / fill.median, worst(dissolve, 0, 1) / fill.median,
              boxes / fill.median, worst(title, 0, 1) / fill.median);
  std::printf("world/memset %.2f  frame/memset %.2f  dissolve/memset %.2f  textbox/memset %.2f\n",
              worstratio(world, 0, world.size()), worstratio(frame, 0, posecount),
              worstratio(dissolve, 1, 2), worstratio(textbox, 0, 1));
  std::printf("text box frame / its plain frame %.2f\n", textbox[0].median / plain);
  return 0;
}
