// mixmeter: prints the loudness of the game's sounds as a player hears them, against the music.
#include <cstdio>
#include <cstring>
#include <string>

#include "cli.h"
#include "mix.h"

// Plays and measures the whole mix in one call, then prints it as a table, so nothing appears
// until every render is done. Most rows pair a loudness with its distance from the title theme,
// which serves as the reference level; ear balance and true peak are in other units and are
// printed on their own.
int main(int argc, char** argv) {
  const char* usage = "usage: mixmeter   (run from the repository root; measures data/sound as the game plays it)\n";
  // A negative status means carry on; zero or above is the exit code.
  if (int status = checkoptions(argc, argv, usage); status >= 0) return status;
  if (argc > 1) return badusage(usage);
  mix::Figures f = mix::measure();
  // With the music at -20.0, a sound at -23.0 prints -3.0 LU. A voice that could not start shows
  // -200.0, the meter's silence.
  auto row = [&](const char* what, double lufs) {
    std::printf("%-40s %6.1f LUFS  %+5.1f LU\n", what, lufs, lufs - f.music);
  };
  std::printf("%-40s %6.1f LUFS\n", "music: the title theme", f.music);
  // Covers effects 0 to 43; the scream is effect 44 and has its own row.
  std::printf("%-40s %6.1f .. %.1f LUFS (effects %d and %d), spread %.1f LU\n", "music: every cue, quietest .. loudest",
              f.quietestcue, f.loudestcue, f.quietest, f.loudest, f.loudestcue - f.quietestcue);
  row("walking, Jeff (volume 0.2)", f.walk[0]);
  row("walking, Orlena (volume 0.2)", f.walk[1]);
  row("the door opening 2 units ahead", f.door);
  row("the clock heard from the bed", f.clock);
  row("the prisoner 3 units away", f.prisoner3);
  row("the prisoner 8 units away", f.prisoner8);
  row("the scream", f.scream);
  // Indexed by voice number, so the order must match the VOICE_ constants; a missing name would be
  // a null pointer in the concatenation below.
  const char* const voicename[VOICECOUNT] = {"Jeff", "Emily", "Orlena", "the lord", "the prisoner", "the prompt"};
  for (int v = 0; v < VOICECOUNT; ++v) row((std::string("read aloud: ") + voicename[v]).c_str(), f.speech[v]);
  row("the door 2 units ahead, HALLWAY", f.doorhallway);
  row("the door 2 units ahead, STONECORRIDOR", f.doorcorridor);
  row("chamber: his cries from the doorway", f.chamberdoor);
  row("  loudest 400 ms", f.chamberdoorpeak);
  row("chamber: his cries beside him", f.chamberbeside);
  row("  loudest 400 ms", f.chamberbesidepeak);
  row("chamber: his cries under a box", f.chamberbox);
  row("  loudest 400 ms", f.chamberboxpeak);
  row("chamber: the scream (4.5 s)", f.chamberscream);
  row("  loudest 400 ms", f.chamberscreampeak);
  // Only this voice and Orlena are measured in the chamber; other entries stay 0, which would
  // print as a very loud 0.0 LUFS.
  row("chamber: read aloud, the prisoner", f.chamberspeech[VOICE_PRISONER]);
  row("  loudest 400 ms", f.chamberspeechpeak[VOICE_PRISONER]);
  row("chamber: read aloud, Orlena", f.chamberspeech[VOICE_ORLENA]);
  row("  loudest 400 ms", f.chamberspeechpeak[VOICE_ORLENA]);
  // 4.0 s plus 0.5 s are rendered first, then 3.0 s measured. The duck is this row minus the next.
  row("the title theme, 4.5 to 7.5 s", f.unducked);
  row("  the same under a voice (ducked)", f.ducked);
  // Right channel minus left, with the source moving to the right: positive means the left ear is
  // fainter.
  std::printf("far ear under near ear, sound 3 units away: 0 deg %.1f dB, 45 deg %.1f dB, 90 deg %.1f dB\n",
              f.balance[0], f.balance[1], f.balance[2]);
  // Taken from the decoded files, before any game volume or reverb.
  std::printf("highest true peak of any file: %.2f dBTP (%s)\n", f.truepeak, f.peakfile.c_str());
  return 0;
}
