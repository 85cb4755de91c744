// The sound library's own state, shared by its source files; the only header that sees OpenAL.
#pragma once
#include <AL/al.h>
#include <AL/alc.h>
#ifdef __EMSCRIPTEN__
// OpenAL in the browser runs on Web Audio: no effects (reverb), no loopback device, and no
// threads without special server headers, so streams are fed from the update call alone.
#define SOUNDLIB_WEB 1
#else
#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>
#include <AL/efx.h>
#define SOUNDLIB_WEB 0
#endif
#include <sndfile.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "soundlib/soundlib.h"

namespace soundlib {

// One lock for everything: the game's thread and the workers never touch state without it.
extern std::mutex lock;

const int STREAMBUFFERS = 4;
const int STREAMFRAMES = 4096;   // per queued buffer: about a tenth of a second
const int DEFAULTRATE = 44100;

struct FileStamp {
  uint64_t device = 0, inode = 0;
  int64_t size = -1, mtime = 0;
  bool operator==(const FileStamp& o) const {
    return device == o.device && inode == o.inode && size == o.size && mtime == o.mtime;
  }
};

struct Sound {
  bool used = false;
  uint32_t gen = 0;
  FMOD_MODE mode = 0;
  bool stream = false;
  bool is3d = false;
  std::string path;        // streams reopen their file for every playback
  FileStamp stamp;         // which file path named when the sound was made
  ALuint buffer = 0;       // whole sounds: the decoded samples, shared by sounds of the same file
  float mindist = 1.0f;
  float maxdist = 10000.0f;
  // User streams: where the samples come from instead of a file.
  FMOD_SOUND_PCMREADCALLBACK read = nullptr;
  void* userdata = nullptr;
  int userchannels = 0, userrate = 0, userpiece = 0;
};

struct Channel {
  bool used = false;
  uint32_t gen = 0;
  ALuint source = 0;
  int sound = -1;
  bool paused = false;
  float volume = 1.0f;
  float volumeto = 1.0f, volumerate = 0.0f;  // a ramp of the volume, per second
  int group = 0;                   // 0 is the master group, whose volume is the listener's
  float fade = 1.0f, fadeto = 1.0f;  // the click-free ramp of a pause and a resume
  bool is3d = false;
  bool loop = false;
  bool stream = false;
  // Streaming: our own decoder and queued buffers.
  SNDFILE* file = nullptr;
  int filechannels = 0;
  int outchannels = 0;
  int rate = 0;
  bool eof = false;
  FMOD_SOUND_PCMREADCALLBACK read = nullptr;  // a user stream's source of samples
  void* userdata = nullptr;
  int pieceframes = STREAMFRAMES;
  int rewinds = 0;                 // loops back to the start within the piece being filled
  std::vector<short> loopcache;    // a looping file shorter than a piece, decoded once
  size_t loopat = 0;               // next frame of loopcache to queue
  std::vector<short> pcm;          // reused for every piece
  std::vector<float> scratch;
  ALuint streambuf[STREAMBUFFERS] = {};
  std::vector<ALuint> freebufs;
};

struct Group {
  bool used = false;
  uint32_t gen = 0;
  float volume = 1.0f;
  // Ducking: down to duckgain while a channel of group under plays.
  int under = -1;
  float duckgain = 1.0f, attack = 0.1f, release = 0.3f;
  float duck = 1.0f, ducktarget = 1.0f;  // where the ducking stands now, and where it heads
};

// A stopped playback fading out on a source of its own, so that its channel is free at once.
struct Tail {
  ALuint source = 0;
  ALuint buffers[STREAMBUFFERS] = {};  // a stream's queue, given up with the source
  float gain = 0.0f;
  double start = 0.0;
};

struct System {
  uint32_t serial = 0;
  bool initialized = false;
  // Settings made before Init.
  FMOD_SPEAKERMODE speakermode = FMOD_SPEAKERMODE_STEREO;
  unsigned int dspbufferlength = 1024;
  int dspnumbuffers = 4;
  int samplerate = DEFAULTRATE;
  FMOD_SOUND_FORMAT format = FMOD_SOUND_FORMAT_PCM16;
  FMOD_DSP_RESAMPLER resampler = FMOD_DSP_RESAMPLER_LINEAR;
  float dopplerscale = 1.0f, distancefactor = 1.0f, rolloffscale = 1.0f;
  bool testdevice = false;
  SoundlibTestDevice test = {};
  std::string testname;
  // Output.
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool loopback = false;
  bool autorender = false;
  int outchannels = 2;
  ALuint effect = 0, slot = 0;
  bool reverbon = false;
  std::vector<Sound> sounds;
  std::vector<Channel> channels;
  std::vector<Group> groups;       // 0: the master group
  std::vector<Tail> tails;
  std::vector<ALuint> sparesources;
  int64_t rendered = 0;            // frames pulled from a test device: its clock
  double lastservice = 0.0;
  std::chrono::steady_clock::time_point started;
  std::thread worker;
  bool quit = false;
  std::condition_variable wake;
  int listenerupdates = 0, updates = 0, reverbchanges = 0, filesdecoded = 0;
};

// Handles: system serial, slot generation and slot index packed into one opaque value.
FMOD_SYSTEM* system_handle(const System* s);
FMOD_SOUND* sound_handle(const System* s, int index);
FMOD_CHANNEL* channel_handle(const System* s, int index);
FMOD_CHANNELGROUP* group_handle(const System* s, int index);
System* find_system(FMOD_SYSTEM* h);
Group* find_group(FMOD_CHANNELGROUP* h, System** owner, int* index);
Sound* find_sound(FMOD_SOUND* h, System** owner, int* index);
Channel* find_channel(FMOD_CHANNEL* h, System** owner);

// All below: the caller holds the lock.
void make_current(System* s);
// Feeds streams, restarts ones that ran dry, retires channels whose playback ended.
void service(System* s);
// With fade, a playing channel hands its sound to a tail that fades out; without, it is cut.
void stop_channel(System* s, Channel& c, bool fade = true);
// Sets the source's gain from the channel's volume, its fade and its group.
void apply_gain(System* s, Channel& c);
// Seconds on the output's clock: frames rendered on a test device, real time otherwise.
double clock_of(const System* s);
// Whether a fade, a tail or a duck is moving, when the clock must be looked at more often.
bool ramping(const System* s);
// Gives a placed sound a radius equal to its distance from the listener; called whenever either moves.
void soften_pan(Channel& c);
void free_channels(System* s);
void free_tails(System* s);
// Cuts the tails still playing buffer, before it is deleted.
void drop_tails_of(System* s, ALuint buffer);
// Moves fades, tails and ducks on to the clock's now.
void advance_ramps(System* s);
void free_sounds(System* s);
// Drops snd's hold on its samples, deleting them when no live sound shares them.
void release_buffer(System* s, Sound& snd);
// Decodes up to frames frames of f as 16-bit samples at the file's level, whatever its sample
// type, folding to outchannels (1 or the file's 2); scratch is the caller's, kept between calls.
int decode(SNDFILE* f, int filechannels, int outchannels, short* out, int frames, std::vector<float>& scratch);
ALenum al_format(int channels);
const int MAXFILECHANNELS = 2;  // what OpenAL can play; files with more are refused
// Opens a sound file for reading: FMOD_ERR_FILE_NOTFOUND or FMOD_ERR_FORMAT when it can't.
FMOD_RESULT open_file(const char* name, SNDFILE** f, SF_INFO* info);
// Channels a file plays with: mono when positioned, else as recorded.
inline int fold_channels(int filechannels, bool is3d) { return is3d ? 1 : filechannels; }

void apply_reverb(System* s, const FMOD_REVERB_PROPERTIES& prop);
SoundlibEaxReverb read_reverb(System* s);

// World to OpenAL: the listener convention is left-handed, OpenAL right-handed; mirror y.
inline void to_al(const FMOD_VECTOR& v, float out[3]) { out[0] = v.x; out[1] = -v.y; out[2] = v.z; }

}  // namespace soundlib
