// Our small sound library: systems, sounds, channels, a 3D listener and reverb, over OpenAL Soft.
#pragma once

// Handles are opaque; every one is checked on use, so a stale or null handle only returns an error.
struct FMOD_SYSTEM;
struct FMOD_SOUND;
struct FMOD_CHANNEL;
struct FMOD_CHANNELGROUP;  // channels whose gain is set together; the master group is the listener's
struct FMOD_CREATESOUNDEXINFO;  // extra creation data: only user streams take any, others pass null

typedef int FMOD_BOOL;
typedef unsigned int FMOD_MODE;
typedef unsigned int FMOD_CAPS;
typedef unsigned int FMOD_INITFLAGS;
typedef int FMOD_CHANNELINDEX;

// A fixed base makes every int a valid value, so any code may be passed to FMOD_ErrorString.
typedef enum : int {
  FMOD_OK = 0,
  FMOD_ERR_INVALID_HANDLE = 1,
  FMOD_ERR_INVALID_PARAM = 2,
  FMOD_ERR_UNINITIALIZED = 3,
  FMOD_ERR_INITIALIZED = 4,
  FMOD_ERR_FILE_NOTFOUND = 5,
  FMOD_ERR_FILE_BAD = 6,
  FMOD_ERR_FORMAT = 7,
  FMOD_ERR_MEMORY = 8,
  FMOD_ERR_CHANNEL_ALLOC = 9,
  FMOD_ERR_NEEDS3D = 10,
  FMOD_ERR_OUTPUT_INIT = 11,
  FMOD_ERR_INTERNAL = 12,
  FMOD_ERR_OUTPUT_CREATEBUFFER = 57,
} FMOD_RESULT;

// Sound modes, combined with |.
const FMOD_MODE FMOD_LOOP_OFF = 0x1;
const FMOD_MODE FMOD_LOOP_NORMAL = 0x2;
const FMOD_MODE FMOD_2D = 0x8;
const FMOD_MODE FMOD_3D = 0x10;
const FMOD_MODE FMOD_SOFTWARE = 0x40;
const FMOD_MODE FMOD_CREATESTREAM = 0x80;
const FMOD_MODE FMOD_OPENUSER = 0x800;  // a stream whose samples come from a callback, not a file

// A user stream's samples: writes up to frames 16-bit frames into out and returns how many.
// Fewer than asked ends the playback once those are heard. Called with the library's lock held,
// on its threads or in the call that starts the playback: it must neither wait nor call the library.
typedef int (*FMOD_SOUND_PCMREADCALLBACK)(void* userdata, short* out, int frames);
struct FMOD_CREATESOUNDEXINFO {
  int numchannels;       // 1, or 2 for a sound without a position
  int defaultfrequency;  // samples per second
  int decodebuffersize;  // frames per queued piece, which bounds the delay; 0 for the library's own
  FMOD_SOUND_PCMREADCALLBACK pcmreadcallback;
  void* userdata;
};

const FMOD_CAPS FMOD_CAPS_NONE = 0;
const FMOD_CAPS FMOD_CAPS_HARDWARE_EMULATED = 0x2;

const FMOD_INITFLAGS FMOD_INIT_NORMAL = 0;

const FMOD_CHANNELINDEX FMOD_CHANNEL_FREE = -1;
const FMOD_CHANNELINDEX FMOD_CHANNEL_REUSE = -2;

typedef enum {
  FMOD_SPEAKERMODE_MONO = 1,
  FMOD_SPEAKERMODE_STEREO = 2,
  FMOD_SPEAKERMODE_QUAD = 3,
  FMOD_SPEAKERMODE_5POINT1 = 5,
  FMOD_SPEAKERMODE_7POINT1 = 6,
} FMOD_SPEAKERMODE;

typedef enum { FMOD_SOUND_FORMAT_PCM16 = 2, FMOD_SOUND_FORMAT_PCMFLOAT = 5 } FMOD_SOUND_FORMAT;
typedef enum { FMOD_DSP_RESAMPLER_NOINTERP = 0, FMOD_DSP_RESAMPLER_LINEAR = 1 } FMOD_DSP_RESAMPLER;

struct FMOD_VECTOR { float x, y, z; };

struct FMOD_GUID {
  unsigned int Data1;
  unsigned short Data2, Data3;
  unsigned char Data4[8];
};

// Reverb environment in I3DL2 units: levels in millibels, times in seconds.
// Environment -1 switches the reverb off.
struct FMOD_REVERB_PROPERTIES {
  int Instance;
  int Environment;
  float EnvSize;
  float EnvDiffusion;
  int Room;
  int RoomHF;
  int RoomLF;
  float DecayTime;
  float DecayHFRatio;
  float DecayLFRatio;
  int Reflections;
  float ReflectionsDelay;
  float ReflectionsPan[3];
  int Reverb;
  float ReverbDelay;
  float ReverbPan[3];
  float EchoTime;
  float EchoDepth;
  float ModulationTime;
  float ModulationDepth;
  float AirAbsorptionHF;
  float HFReference;
  float LFReference;
  float RoomRolloffFactor;
  float Diffusion;
  float Density;
  unsigned int Flags;
};
const unsigned int FMOD_REVERB_FLAGS_DECAYHFLIMIT = 0x20;

FMOD_RESULT FMOD_System_Create(FMOD_SYSTEM** system);
FMOD_RESULT FMOD_System_GetVersion(FMOD_SYSTEM* system, unsigned int* version);
// Capability bits and speaker mode of driver 0 (the only one).
FMOD_RESULT FMOD_System_GetDriverCaps(FMOD_SYSTEM* system, int id, FMOD_CAPS* caps, int* minfrequency,
                                      int* maxfrequency, FMOD_SPEAKERMODE* controlpanelspeakermode);
FMOD_RESULT FMOD_System_SetSpeakerMode(FMOD_SYSTEM* system, FMOD_SPEAKERMODE mode);
FMOD_RESULT FMOD_System_SetDSPBufferSize(FMOD_SYSTEM* system, unsigned int bufferlength, int numbuffers);
FMOD_RESULT FMOD_System_GetDriverInfo(FMOD_SYSTEM* system, int id, char* name, int namelen, FMOD_GUID* guid);
FMOD_RESULT FMOD_System_SetSoftwareFormat(FMOD_SYSTEM* system, int samplerate, FMOD_SOUND_FORMAT format,
                                          int numoutputchannels, int maxinputchannels,
                                          FMOD_DSP_RESAMPLER resamplemethod);
// Opens the output. FMOD_ERR_OUTPUT_CREATEBUFFER when the speaker mode cannot be had.
FMOD_RESULT FMOD_System_Init(FMOD_SYSTEM* system, int maxchannels, FMOD_INITFLAGS flags, void* extradriverdata);
FMOD_RESULT FMOD_System_Set3DSettings(FMOD_SYSTEM* system, float dopplerscale, float distancefactor,
                                      float rolloffscale);
// Whole sounds are decoded here, once per file: loading the same unchanged file again shares its
// samples. FMOD_CREATESTREAM only opens the file, decoding happens while playing. Files of more
// than two channels are refused with FMOD_ERR_FORMAT. FMOD_OPENUSER takes no name and needs exinfo.
FMOD_RESULT FMOD_System_CreateSound(FMOD_SYSTEM* system, const char* name, FMOD_MODE mode,
                                    FMOD_CREATESOUNDEXINFO* exinfo, FMOD_SOUND** sound);
FMOD_RESULT FMOD_Sound_SetMode(FMOD_SOUND* sound, FMOD_MODE mode);
FMOD_RESULT FMOD_Sound_Set3DMinMaxDistance(FMOD_SOUND* sound, float min, float max);
FMOD_RESULT FMOD_Sound_Release(FMOD_SOUND* sound);
// FMOD_CHANNEL_REUSE with a live *channel restarts that channel and keeps its handle.
FMOD_RESULT FMOD_System_PlaySound(FMOD_SYSTEM* system, FMOD_CHANNELINDEX channelid, FMOD_SOUND* sound,
                                  FMOD_BOOL paused, FMOD_CHANNEL** channel);
FMOD_RESULT FMOD_System_Set3DListenerAttributes(FMOD_SYSTEM* system, int listener, const FMOD_VECTOR* pos,
                                                const FMOD_VECTOR* vel, const FMOD_VECTOR* forward,
                                                const FMOD_VECTOR* up);
FMOD_RESULT FMOD_System_Update(FMOD_SYSTEM* system);
FMOD_RESULT FMOD_System_SetReverbProperties(FMOD_SYSTEM* system, const FMOD_REVERB_PROPERTIES* prop);
FMOD_RESULT FMOD_System_Close(FMOD_SYSTEM* system);
FMOD_RESULT FMOD_System_Release(FMOD_SYSTEM* system);

FMOD_RESULT FMOD_Channel_Stop(FMOD_CHANNEL* channel);
FMOD_RESULT FMOD_Channel_SetPaused(FMOD_CHANNEL* channel, FMOD_BOOL paused);
FMOD_RESULT FMOD_Channel_SetVolume(FMOD_CHANNEL* channel, float volume);
FMOD_RESULT FMOD_Channel_Set3DAttributes(FMOD_CHANNEL* channel, const FMOD_VECTOR* pos, const FMOD_VECTOR* vel);
// Every playback starts in the master group; a new playback on a channel puts it back there.
FMOD_RESULT FMOD_Channel_SetChannelGroup(FMOD_CHANNEL* channel, FMOD_CHANNELGROUP* group);

// Groups: a group's volume multiplies the volume of each of its channels, at once. The master
// group's volume is the listener's gain, so it scales everything heard, reverb included.
FMOD_RESULT FMOD_System_CreateChannelGroup(FMOD_SYSTEM* system, const char* name, FMOD_CHANNELGROUP** group);
FMOD_RESULT FMOD_System_GetMasterChannelGroup(FMOD_SYSTEM* system, FMOD_CHANNELGROUP** group);
FMOD_RESULT FMOD_ChannelGroup_SetVolume(FMOD_CHANNELGROUP* group, float volume);
FMOD_RESULT FMOD_ChannelGroup_GetVolume(FMOD_CHANNELGROUP* group, float* volume);
// Its channels go to the master group; the master group itself cannot be released.
FMOD_RESULT FMOD_ChannelGroup_Release(FMOD_CHANNELGROUP* group);

const char* FMOD_ErrorString(FMOD_RESULT result);

// ---- Beyond the calls above: how stops sound, and ducking. ----

// A stop, a restart over a playing channel and a pause fade out over this long (the mixer's own
// smoothing of a gain change adds up to 1.5 ms), and a resume fades in over it, so that nothing is
// cut with a click. A stopped handle is stale at once; only its sound goes on for the fade.
const float SOUNDLIB_FADESECONDS = 0.007f;
// Moves the channel's volume to volume over seconds, linearly; FMOD_Channel_SetVolume is at once.
FMOD_RESULT soundlib_channel_ramp(FMOD_CHANNEL* channel, float volume, float seconds);
// While any channel of under plays (not paused), group is brought down by gain (0..1), reaching it
// over attack seconds and coming back over release seconds, linearly in decibels. gain 1 ends it.
FMOD_RESULT soundlib_group_duck(FMOD_CHANNELGROUP* group, FMOD_CHANNELGROUP* under, float gain, float attack,
                                float release);

// ---- Beyond the game's calls: headless output and introspection for tests and tools. ----

// A loopback output that nobody renders in the background: the caller pulls the mix with
// soundlib_render. name, caps, speakermode are what the driver queries report; a speaker mode
// needing more than maxoutputchannels fails Init with FMOD_ERR_OUTPUT_CREATEBUFFER; a nonzero
// version replaces the reported one.
struct SoundlibTestDevice {
  const char* name;
  FMOD_CAPS caps;
  FMOD_SPEAKERMODE speakermode;
  int maxoutputchannels;
  unsigned int version;
};
// Systems created after this call use the test device; null restores the normal choice.
void soundlib_use_test_device(const SoundlibTestDevice* device);
// Mixes frames of output into out (interleaved, soundlib_info's outputchannels per frame),
// feeding streams as it goes. Only for a system on the test device.
FMOD_RESULT soundlib_render(FMOD_SYSTEM* system, float* out, int frames);
// The same without feeding streams, as when the feeder falls behind: their queues run dry.
FMOD_RESULT soundlib_render_starved(FMOD_SYSTEM* system, float* out, int frames);

// EAX reverb parameters as EFX takes them.
struct SoundlibEaxReverb {
  float density, diffusion, gain, gainhf, gainlf;
  float decaytime, decayhfratio, decaylfratio;
  float reflectionsgain, reflectionsdelay, reflectionspan[3];
  float latereverbgain, latereverbdelay, latereverbpan[3];
  float echotime, echodepth, modulationtime, modulationdepth;
  float airabsorptiongainhf, hfreference, lfreference, roomrollofffactor;
  int decayhflimit;
};
// The I3DL2 to EAX conversion the reverb uses, clamped to what EFX accepts.
SoundlibEaxReverb soundlib_reverb_to_eax(const FMOD_REVERB_PROPERTIES& prop);

struct SoundlibInfo {
  bool initialized;
  bool loopback;          // no real device: a loopback output
  bool autorendered;      // the library renders and discards it in real time
  int samplerate;
  int outputchannels;
  FMOD_SPEAKERMODE speakermode;
  unsigned int dspbufferlength;
  int dspnumbuffers;
  int listenerupdates;    // calls of FMOD_System_Set3DListenerAttributes
  int updates;            // calls of FMOD_System_Update
  int reverbchanges;      // calls of FMOD_System_SetReverbProperties
  int filesdecoded;       // files decoded whole by FMOD_System_CreateSound
  bool reverbon;
  SoundlibEaxReverb reverb;  // read back from the effect, as EFX holds it
  int channelsplaying;    // channels alive (playing or paused)
};
FMOD_RESULT soundlib_info(FMOD_SYSTEM* system, SoundlibInfo* info);
// Whether the channel still holds a playback (paused or not); false for ended or stale handles.
bool soundlib_channel_alive(FMOD_CHANNEL* channel);
