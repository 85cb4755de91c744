// The program-wide reset puts back what a fresh program holds, so one process can play
// several games as if each were the first. The test finds the globals itself: every data
// symbol that the game's own object files define is read out of this program's memory
// through its symbol table, fresh, then after a played chapter and a reset, byte for byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "playthrough_story.h"
#include "render/passes.h"
#include "shell/settings.h"
#include "story/history.h"
#include "story/savepoint.h"
#include "testutil.h"

#include <elf.h>  // last: it defines EV_NONE, which gfx.h names too

#if defined(__SANITIZE_ADDRESS__)
#define TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TEST_ASAN 1
#endif
#endif
#if TEST_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

using namespace play;

const bool reported = reportto([](const std::string& m) { ADD_FAILURE() << m; });

// What the reset leaves alone, by the symbol's name as the compiler wrote it, and why. Each
// is loaded or chosen once per program, or a cache built from the code itself; anything not
// here must come back byte for byte.
const std::map<std::string, const char*> KEPT = {
    // The screen, its colours and its scaling, opened once.
    {"_ZN3gfx6canvasE", "the screen"}, {"_ZN3gfx1wE", "the screen"}, {"_ZN3gfx1hE", "the screen"},
    {"_ZN3gfxL7hasavx2E", "the processor"}, {"_ZN3gfx12wideDoublingE", "the processor"},
    {"_ZN3gfxL11windowscaleE", "start-up's options"}, {"_ZN3gfxL12fullscreenonE", "start-up's options"},
    // The platform's window, its surface or renderer, and the pad, opened once.
    {"_ZN3gfx8platformL6windowE", "the window"}, {"_ZN3gfx8platformL7surfaceE", "the window"},
    {"_ZN3gfx8platformL8rendererE", "the window"}, {"_ZN3gfx8platformL7textureE", "the window"},
    {"_ZN3gfx8platformL3ownE", "the screen"}, {"_ZN3gfx8platformL6scalerE", "the screen"},
    {"_ZN3gfx8platformL7placedwE", "the screen"}, {"_ZN3gfx8platformL7placedhE", "the screen"},
    {"_ZN3gfx8platformL4pathE", "the screen"}, {"_ZN3gfx8platformL5vsyncE", "the screen"},
    {"_ZN3gfx8platformL8desktopwE", "the display"}, {"_ZN3gfx8platformL8desktophE", "the display"},
    {"_ZN3gfx8platformL11windowscaleE", "start-up's options"},
    {"_ZN3gfx8platformL12togglewantedE", "the window"}, {"_ZN3gfx8platformL8usertypeE", "the window"},
    {"_ZN3gfx8platformL3padE", "the pad plugged in"}, {"_ZN3gfx8platformL5padidE", "the pad plugged in"},
    {"_ZN3gfx8platformL7lastsdlE", "the keyboard as SDL last reported it"},
    // The font, decoded once.
    {"_ZN3gfx4fontE", "the font"}, {"_ZN3gfx12generateFontE", "the font"}, {"_ZN3gfxL9glyphrowsE", "the font"},
    // The clock runs on across games; the frame clock is set to it by the reset.
    {"_ZN3gfxL12virtualclockE", "the clock"}, {"_ZN3gfxL12virtualticksE", "the clock"},
    {"_ZN3gfxL5pacedE", "the clock"}, {"_ZN3gfxL8pacebaseE", "the clock"}, {"_ZN3gfxL8pacerealE", "the clock"},
    {"_ZN3gfx9delayhookE", "set by the test or tool driving the program"},
    {"_ZN10frameclock5ftimeE", "set to the clock's now, checked below"}, {"_ZN10frameclock8foldTimeE", "the same"},
    {"_ZL9lastticks", "the same"},
    // Where the data and the save live, chosen at start-up.
    {"_ZN3gfx7datadirB5cxx11E", "the data folder"}, {"_ZZN3gfx8dataPathERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEEE6prefix", "the data folder"},
    {"_Z8savefileB5cxx11", "the save's place"}, {"savefolderismine", "the save's place"},
    // The map, textures and sprites' pictures, loaded from the data.
    {"worldMap", "the map, loaded by each game's start"}, {"floorMap", "the map"}, {"ceillingMap", "the map"},
    {"mapWidth", "the map"}, {"mapHeight", "the map"},
    {"texture", "the textures"}, {"wall", "the textures"},
    // The sound system, its sounds and the speech voices, opened once.
    {"fmod_system", "the sound system"}, {"fmod_sound", "the sounds"}, {"fmod_effect", "the sounds"},
    {"_ZL10effectlate", "the sounds still arriving at start-up"},
    {"fmod_walk", "the sounds"}, {"version", "the sound system"}, {"sound_channel", "the sounds' channels"},
    {"effect_channel", "the sounds' channels"}, {"effect_walkchannel", "the sounds' channels"},
    {"speech_sound", "the speech stream"}, {"speech_channel", "the speech stream"},
    {"_ZL7started", "the speech stream"}, {"_ZL10voicenames", "the speech voices"},
    {"_ZL6groups", "the volume groups of the sound system"}, {"_ZL11groupsystem", "the volume groups"}, {"listenerpos", "the listener, placed every frame"},
    {"vel", "the listener"}, {"forward", "the listener"}, {"up", "the listener"},
    // The frame's scratch: filled afresh before it is read, every frame.
    {"buffer", "the picture"}, {"ZBuffer", "the frame's scratch"}, {"_ZZ9worldpassvE4hits", "the frame's scratch"},
    {"_ZZ9worldpassvE8withheld", "the frame's scratch"}, {"_ZL11spriteOrder", "the frame's scratch"},
    {"_ZL14spriteDistance", "the frame's scratch"}, {"_ZL10slottexels", "the frame's scratch"},
    {"_ZL12scratchfloor", "the frame's scratch"}, {"_ZL14scratchceiling", "the frame's scratch"},
    {"_ZL9slotindex", "the frame's scratch"},
    {"_ZL9slotsnear", "the frame's scratch"}, {"_ZL7rowdist", "the frame's scratch"},
    {"_ZL8rowlight", "the frame's scratch"},
    {"_ZL8bandseen", "the frame's scratch"}, {"_ZL11rowsshadows", "the shading rows' cache key"},
    {"_ZL12rowslighting", "the shading rows' cache key"}, {"passwidth", "the processor's widths"},
    {"_ZN12_GLOBAL__N_1L4OPENE", "the map's colours"}, {"_ZN12_GLOBAL__N_1L4DOORE", "the map's colours"},
    {"_ZN12_GLOBAL__N_1L4EDGEE", "the map's colours"}, {"_ZN12_GLOBAL__N_1L5ARROWE", "the map's colours"},
    {"_ZN12_GLOBAL__N_1L5PANELE", "the map's colours"},
    // Tables built once from the code.
    {"_ZZN12_GLOBAL__N_16bodiesEvE5table", "the script's table"}, {"_ZZN12_GLOBAL__N_16bodiesEvE5built", "the script's table"},
    {"_ZZ13chapterworldsvE5table", "the chapters' set-ups"},
    {"fps", "the frame timer, started by each game's loop"},
};

struct Global {
  std::string object;  // the object file that defines it, under src/
  std::string name;
  size_t size = 0;
  const unsigned char* at = nullptr;
};

// The game's data symbols, by object file, as nm lists them.
std::vector<Global> gamedata() {
  std::ifstream list(ORLENA_GAME_OBJECTS);
  std::string objects, path;
  while (std::getline(list, path))
    if (!path.empty()) objects += " '" + path + "'";
  std::vector<Global> found;
  FILE* nm = popen((std::string(ORLENA_NM) + " --defined-only -S -A" + objects).c_str(), "r");
  if (!nm) return found;
  char row[4096];
  while (std::fgets(row, sizeof row, nm)) {
    // "path.o:address size type name"
    const std::string line = row;
    const size_t colon = line.find(".o:");
    if (colon == std::string::npos) continue;
    const std::string file = line.substr(0, colon + 2);
    std::istringstream in(line.substr(colon + 3));
    std::string address, size, type, name;
    in >> address >> size >> type >> name;
    if (name.empty() || type.size() != 1 || std::string("bBdD").find(type) == std::string::npos) continue;
    if (name.rfind("_ZGV", 0) == 0) continue;  // a function's "initialised yet" flag
    const size_t src = file.rfind("/src/");
    found.push_back({src == std::string::npos ? file : file.substr(src + 1), name, std::stoul(size, nullptr, 16)});
  }
  pclose(nm);
  return found;
}

std::string base(const std::string& object) {  // "src/render/frame.cpp.o" -> "frame.cpp"
  std::string b = object.substr(object.rfind('/') + 1);
  return b.substr(0, b.size() - 2);
}

// Finds each global's place in this program through its own symbol table: a file-local one
// by its source file's name as well, since several files have their own `rows`.
void locate(std::vector<Global>& globals) {
  std::ifstream f("/proc/self/exe", std::ios::binary);
  const std::string elf((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const auto* eh = reinterpret_cast<const Elf64_Ehdr*>(elf.data());
  const auto* sh = reinterpret_cast<const Elf64_Shdr*>(elf.data() + eh->e_shoff);
  struct Symbol { std::string file; uint64_t value, size; bool local; };
  std::multimap<std::string, Symbol> symbols;
  for (int s = 0; s < eh->e_shnum; s++) {
    if (sh[s].sh_type != SHT_SYMTAB) continue;
    const char* names = elf.data() + sh[sh[s].sh_link].sh_offset;
    const auto* sym = reinterpret_cast<const Elf64_Sym*>(elf.data() + sh[s].sh_offset);
    std::string file;
    for (size_t i = 0; i < sh[s].sh_size / sizeof(Elf64_Sym); i++) {
      const int type = ELF64_ST_TYPE(sym[i].st_info);
      if (type == STT_FILE) file = names + sym[i].st_name;
      if (type == STT_OBJECT)
        symbols.insert({names + sym[i].st_name,
                        {file, sym[i].st_value, sym[i].st_size, ELF64_ST_BIND(sym[i].st_info) == STB_LOCAL}});
    }
  }
  // The program is loaded where it likes: posX's address says by how much.
  const auto posx = symbols.find("posX");
  ASSERT_NE(posx, symbols.end()) << "this program has no symbol table";
  const uintptr_t bias = reinterpret_cast<uintptr_t>(&posX) - posx->second.value;
  for (Global& g : globals) {
    auto [from, to] = symbols.equal_range(g.name);
    for (auto s = from; s != to; ++s)
      if (s->second.size == g.size && (!s->second.local || s->second.file == base(g.object)))
        g.at = reinterpret_cast<const unsigned char*>(bias + s->second.value);
  }
}

using Image = std::map<std::string, std::string>;  // object and name -> bytes

std::string key(const Global& g) { return g.object + " " + g.name; }

// Under AddressSanitizer clang's symbol sizes take in each global's red zone: the global is
// the bytes before the first one the sanitizer guards.
size_t readable(const unsigned char* at, size_t size) {
#if TEST_ASAN
  if (const void* guarded = __asan_region_is_poisoned(const_cast<unsigned char*>(at), size))
    return size_t(static_cast<const unsigned char*>(guarded) - at);
#endif
  return size;
}

Image image(const std::vector<Global>& globals) {
  Image bytes;
  for (const Global& g : globals)
    if (g.at) bytes[key(g)] = std::string(reinterpret_cast<const char*>(g.at), readable(g.at, g.size));
  return bytes;
}

// Everything a game and its player can change, changed: settings with a key bound, captions,
// a recording running, the opening played by the bot to the first day, the history and the
// map opened on it.
void playachapter(const std::string& folder) {
  startprogram("reset");
  std::ostringstream ignored;
  ASSERT_TRUE(parsesettings("captions = on\ntext_speed = fast\nkey_forward = w\nscale = 3\n", "settings.ini",
                            settings, ignored));
  bindsettingkeys();
  applysettings();
  ASSERT_EQ(gfx::startRecording(folder + "/game.rec"), "");
  std::filesystem::remove("data/save.dat");
  startgame(1);
  Bot bot;
  ASSERT_TRUE(playchapter(bot, story()[0]));
  // Into the first day: out of bed and through the bedroom door, seeing the rooms.
  for (size_t g = 0; g < 3; g++) ASSERT_TRUE(bot.run(story()[1].goals[g], "first day"));
  auto seen = [] {
    for (uint32_t word : seenbits)
      if (word) return true;
    return false;
  };
  ASSERT_TRUE(seen()) << "the first day showed nothing";
  for (int f = 0; f < 600 && !historyallowed(); f++) bot.frame();
  gfx::setKeyHeld(gfx::KEY_H, true);
  gfx::readKeys();
  ASSERT_TRUE(openhistory());
  mapshown = true;
}

TEST(Reset, EveryGlobalComesBackAsAFreshProgramHoldsIt) {
  std::vector<Global> globals = gamedata();
  ASSERT_FALSE(globals.empty()) << "nm listed none of the game's globals";
  ASSERT_NO_FATAL_FAILURE(locate(globals));
  for (const Global& g : globals) EXPECT_TRUE(g.at) << g.object << ": " << g.name << " is not in the program";
  // A stale entry shows only in gcc's objects: clang folds constant tables and scratch it can
  // see through, so it defines fewer of the kept names, and there that is no fault.
#if !defined(__clang__)
  for (const auto& [name, why] : KEPT) {
    bool named = false;
    for (const Global& g : globals) named |= g.name == name;
    EXPECT_TRUE(named) << "kept global " << name << " (" << why << ") is no longer defined";
  }
#endif

  // Fresh, as start-up leaves it before the first game (which the reset does too).
  game.nextstate = -1;
  savehook = savestate;
  const Image fresh = image(globals);

  ASSERT_NO_FATAL_FAILURE(playachapter(scratchdir("reset")));
  const Image played = image(globals);
  resetprogram();
  const Image reset = image(globals);

  // clang tags a few names gcc leaves plain (a string's "B5cxx11"): the tag is no other global.
  auto untagged = [](std::string name) {
    for (size_t at; (at = name.find("B5cxx11")) != std::string::npos;) name.erase(at, 7);
    return name;
  };
  std::set<std::string> kept;
  for (const auto& entry : KEPT) kept.insert(untagged(entry.first));
  for (const Global& g : globals) {
    if (!g.at || kept.count(untagged(g.name))) continue;
    EXPECT_TRUE(reset.at(key(g)) == fresh.at(key(g)))
        << g.object << ": " << g.name << " is not put back by its folder's reset";
  }
  // The clock runs on, so the frame clock is set to it: the next frame moves nothing.
  EXPECT_EQ(ftime, foldTime);
  EXPECT_EQ(ftime, double(gfx::getTicks()));
  // The play reached what the reset must undo, so the comparison above means something.
  for (const char* name : {"_ZN3gfxL8bindingsE", "settings", "captionson", "history", "seenbits",
                           "_ZN3gfxL10recordfileE", "game", "posX", "continuestate"}) {
    bool found = false;
    for (const Global& g : globals) {
      if (g.name != name) continue;
      found = true;
      EXPECT_TRUE(played.at(key(g)) != fresh.at(key(g))) << name << " was not played along";
    }
    EXPECT_TRUE(found) << name << " is no longer defined";
  }
}

}  // namespace
