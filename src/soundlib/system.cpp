// Systems: the device (a real one, or a loopback we render ourselves), settings, listener, workers.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "soundlib/internal.h"

namespace soundlib {

// Implements the system-level calls of an FMOD-style API on top of OpenAL. Settings are stored on
// a System until Init opens a real device or a loopback, creates one source per channel and,
// outside the browser, starts a worker thread that services the streams. Handles are packed
// numbers, not pointers, and are looked up in the systems table. This one mutex guards that table,
// the systems in it and the test-device settings. The calls therefore share a pattern: take the
// lock, resolve the handle, make that system's context current, then touch OpenAL.
std::mutex lock;

namespace {

// Never destroyed: a program may exit with a system still running, and its worker must not outlive it.
std::map<uint32_t, std::unique_ptr<System>>& systems = *new std::map<uint32_t, std::unique_ptr<System>>;
uint32_t nextserial = 1;
// Create copies usetest, testdevice and testname into the new System, so a later change affects
// only systems made after it.
bool usetest = false;
SoundlibTestDevice testdevice = {};
std::string testname;

const unsigned int VERSION = 0x00043000;

// Handle layout with 64-bit pointers: serial in bits 48..63, generation in 24..47, slot
// index + 1 in 0..23. With 32-bit pointers (the browser): 24..31, 12..23 and 0..11.
const bool WIDE = sizeof(uintptr_t) >= 8;
// Generation and slot fields have the same width, GENSHIFT bits, so SLOTMASK serves for both. On
// 32-bit pointers that leaves 12 bits for a slot and 8 for a serial.
const int SERIALSHIFT = WIDE ? 48 : 24, GENSHIFT = WIDE ? 24 : 12;
const uintptr_t SERIALMASK = WIDE ? 0xFFFF : 0xFF, SLOTMASK = (uintptr_t(1) << GENSHIFT) - 1;
// With 64-bit pointers, pack(1, 2, 0) gives 0x0001000002000001: serial 1, generation 2, slot 0
// stored as 1. Storing index + 1 lets find_slot treat a zero slot field as invalid.
uintptr_t pack(uint32_t serial, uint32_t gen, int index) {
  return ((uintptr_t(serial) & SERIALMASK) << SERIALSHIFT) | ((uintptr_t(gen) & SLOTMASK) << GENSHIFT) |
         uintptr_t(index + 1);
}

// Zero means there is no layout for the mode; SetSpeakerMode relies on that to refuse it before it
// can reach open_output.
int speaker_channels(FMOD_SPEAKERMODE m) {
  switch (m) {
    case FMOD_SPEAKERMODE_MONO: return 1;
    case FMOD_SPEAKERMODE_STEREO: return 2;
    case FMOD_SPEAKERMODE_QUAD: return 4;
    case FMOD_SPEAKERMODE_5POINT1: return 6;
    case FMOD_SPEAKERMODE_7POINT1: return 8;
  }
  return 0;
}

#if !SOUNDLIB_WEB
// Takes the counts that speaker_channels gives, so the default case stands for 8.
ALCenum loopback_channels(int n) {
  switch (n) {
    case 1: return ALC_MONO_SOFT;
    case 2: return ALC_STEREO_SOFT;
    case 4: return ALC_QUAD_SOFT;
    case 6: return ALC_5POINT1_SOFT;
    default: return ALC_7POINT1_SOFT;
  }
}
#endif

void apply_3d_settings(System* s) {
  alDopplerFactor(s->dopplerscale);
  // distancefactor is world units per metre.
  alSpeedOfSound(343.3f * s->distancefactor);
#if !SOUNDLIB_WEB
  alListenerf(AL_METERS_PER_UNIT, 1.0f / s->distancefactor);
#endif
  for (Channel& c : s->channels)
    if (c.used && c.is3d) alSourcef(c.source, AL_ROLLOFF_FACTOR, s->rolloffscale);
}

#if !SOUNDLIB_WEB
// Real device: keep streams fed. Loopback: render and discard in real time so playback advances.
void worker_loop(System* s) {
  using clock = std::chrono::steady_clock;
  std::vector<float> scratch;
  auto next = clock::now();
  // The lock is held through each pass and given up only in the wait at the bottom, so API calls
  // never see a half-finished pass and the context cannot change hands during one.
  std::unique_lock<std::mutex> g(lock);
  while (!s->quit) {
    make_current(s);
    service(s);
    if (s->autorender) {
      int frames = int(s->dspbufferlength);
      scratch.resize(size_t(frames) * s->outchannels);
      alcRenderSamplesSOFT(s->device, scratch.data(), frames);
      s->rendered += frames;
      // Advancing from the previous deadline, not from now, keeps late wake-ups from adding up. At
      // 48000 Hz, 1024 frames move it by 21333 microseconds. The product is taken in 64 bits
      // because 65536 frames times a million does not fit in 32.
      next += std::chrono::microseconds(int64_t(frames) * 1000000 / s->samplerate);
      if (next < clock::now() - std::chrono::milliseconds(200)) next = clock::now();  // don't race to catch up
    } else {
      // A fade of a few milliseconds needs its gain moved more often than the streams need feeding.
      next = clock::now() + std::chrono::milliseconds(ramping(s) ? 1 : 10);
    }
    // Waiting releases the lock, which gives other threads their turn. The predicate ends the wait
    // early once stop_worker sets quit.
    s->wake.wait_until(g, next, [s] { return s->quit; });
  }
}
#endif

// Opens the output for Init; the caller holds the lock.
#if SOUNDLIB_WEB
// The browser's one device; there is no loopback to render a test device or a missing card into.
FMOD_RESULT open_output(System* s) {
  if (s->testdevice) return FMOD_ERR_OUTPUT_INIT;
  s->device = alcOpenDevice(nullptr);
  if (!s->device) return FMOD_ERR_OUTPUT_INIT;
  s->loopback = s->autorender = false;
  s->outchannels = speaker_channels(s->speakermode);
  s->context = alcCreateContext(s->device, nullptr);
  if (!s->context) {
    alcCloseDevice(s->device);
    s->device = nullptr;
    return FMOD_ERR_OUTPUT_INIT;
  }
  return FMOD_OK;
}
#else
// Chooses between three cases: a test device becomes a loopback that soundlib_render pulls, a
// working sound card is opened directly, and a missing card becomes a loopback that the worker
// renders and throws away. On failure the device and context are left null, so Init can be tried
// again.
FMOD_RESULT open_output(System* s) {
  int want = speaker_channels(s->speakermode);
  if (s->testdevice) {
    // Checked before anything is opened: asking for 5.1, six channels, on a test device limited to
    // two fails here with nothing to undo.
    if (want > s->test.maxoutputchannels) return FMOD_ERR_OUTPUT_CREATEBUFFER;
    s->loopback = true;
    s->autorender = false;
  } else {
    s->device = alcOpenDevice(nullptr);
    s->loopback = s->device == nullptr;
    s->autorender = s->loopback;  // no sound card: nobody else would pull the mix
  }
  if (s->loopback) {
    s->device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!s->device) return FMOD_ERR_OUTPUT_INIT;
    // Asking first lets an unsupported rate or layout return its own error code, distinct from a
    // context that could not be created.
    if (!alcIsRenderFormatSupportedSOFT(s->device, s->samplerate, loopback_channels(want), ALC_FLOAT_SOFT)) {
      alcCloseDevice(s->device);
      s->device = nullptr;
      return FMOD_ERR_OUTPUT_CREATEBUFFER;
    }
    s->outchannels = want;
    // Attributes are name and value pairs ended by a zero. HRTF is turned off so that the rendered
    // channels stay a plain speaker mix and are not filtered for headphones.
    ALCint attrs[] = {ALC_FREQUENCY, s->samplerate, ALC_FORMAT_CHANNELS_SOFT, loopback_channels(want),
                      ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_HRTF_SOFT, ALC_FALSE, 0};
    s->context = alcCreateContext(s->device, attrs);
  } else {
    s->outchannels = want;  // the device's own layout is OpenAL's choice; this is what we asked for
    ALCint attrs[] = {ALC_FREQUENCY, s->samplerate, 0};
    s->context = alcCreateContext(s->device, attrs);
  }
  if (!s->context) {
    alcCloseDevice(s->device);
    s->device = nullptr;
    return FMOD_ERR_OUTPUT_INIT;
  }
  return FMOD_OK;
}
#endif

// Also undoes a half-finished Init, so each OpenAL object is checked before it is freed. The
// worker must already be stopped and the lock held. Channels go before sounds because OpenAL will
// not delete a buffer still attached to a source, and the effect slot goes before the effect it
// may hold. Settings such as the speaker mode and sample rate are kept for another Init.
void close_output(System* s) {
  if (s->context) {
    make_current(s);
    free_channels(s);
    free_sounds(s);
#if !SOUNDLIB_WEB
    if (s->slot) alDeleteAuxiliaryEffectSlots(1, &s->slot);
    if (s->effect) alDeleteEffects(1, &s->effect);
#endif
    s->slot = s->effect = 0;
    // A context must not be current when it is destroyed. Other systems bind their own again
    // through make_current.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(s->context);
  }
  if (s->device) alcCloseDevice(s->device);
  s->context = nullptr;
  s->device = nullptr;
  s->sounds.clear();
  s->channels.clear();
  s->groups.clear();
  s->tails.clear();
  s->sparesources.clear();
  s->initialized = false;
  s->reverbon = false;
}

// Expects g to hold the lock and returns with it held again. It has to unlock around the join,
// because the worker needs the lock to leave its wait and see quit; joining while holding it would
// deadlock. Other calls can run in that gap. quit is cleared afterwards so that a worker started
// by a later Init does not stop at once.
void stop_worker(System* s, std::unique_lock<std::mutex>& g) {
  if (!s->worker.joinable()) return;
  s->quit = true;
  s->wake.notify_all();
  g.unlock();
  s->worker.join();
  g.lock();
  s->quit = false;
}

// At exit the workers stop first, before OpenAL tears down the devices they render.
void stop_all_workers() {
  std::unique_lock<std::mutex> g(lock);
  for (auto& entry : systems) stop_worker(entry.second.get(), g);
}

}  // namespace

// A system's handle is just its serial, which starts at 1, so a valid handle is never null.
FMOD_SYSTEM* system_handle(const System* s) { return reinterpret_cast<FMOD_SYSTEM*>(uintptr_t(s->serial)); }
FMOD_SOUND* sound_handle(const System* s, int i) {
  return reinterpret_cast<FMOD_SOUND*>(pack(s->serial, s->sounds[i].gen, i));
}
FMOD_CHANNEL* channel_handle(const System* s, int i) {
  return reinterpret_cast<FMOD_CHANNEL*>(pack(s->serial, s->channels[i].gen, i));
}
FMOD_CHANNELGROUP* group_handle(const System* s, int i) {
  return reinterpret_cast<FMOD_CHANNELGROUP*>(pack(s->serial, s->groups[i].gen, i));
}

// The handle is only a key and is never dereferenced, so one whose system has been released gives
// null. The caller must hold the lock, and the pointer returned lasts only until the system is
// released.
System* find_system(FMOD_SYSTEM* h) {
  auto it = systems.find(uint32_t(reinterpret_cast<uintptr_t>(h)));
  if (!h || it == systems.end()) return nullptr;
  return it->second.get();
}

namespace {
// Unpacks what pack built: 0x0001000002000001 leads to system 1, slot 0, and matches only while
// that slot is in use with generation 2. Generations are compared under the mask because the
// handle keeps only their low bits. owner and index are written only on success. The pointer is
// into a vector, so adding to that table can invalidate it.
template <class T>
T* find_slot(uintptr_t v, std::vector<T> System::*table, System** owner, int* index) {
  if (!v) return nullptr;
  auto it = systems.find(uint32_t(v >> SERIALSHIFT));
  if (it == systems.end()) return nullptr;
  System* s = it->second.get();
  int i = int(v & SLOTMASK) - 1;
  std::vector<T>& t = s->*table;
  if (i < 0 || i >= int(t.size()) || !t[i].used) return nullptr;
  if ((t[i].gen & SLOTMASK) != ((v >> GENSHIFT) & SLOTMASK)) return nullptr;
  if (owner) *owner = s;
  if (index) *index = i;
  return &t[i];
}
}  // namespace

Sound* find_sound(FMOD_SOUND* h, System** owner, int* index) {
  return find_slot(reinterpret_cast<uintptr_t>(h), &System::sounds, owner, index);
}
Channel* find_channel(FMOD_CHANNEL* h, System** owner) {
  return find_slot(reinterpret_cast<uintptr_t>(h), &System::channels, owner, nullptr);
}
Group* find_group(FMOD_CHANNELGROUP* h, System** owner, int* index) {
  return find_slot(reinterpret_cast<uintptr_t>(h), &System::groups, owner, index);
}

// OpenAL calls act on whichever context is current, and several systems can exist at once, so this
// has to run before al calls made for a system. It does nothing while the system has no context.
void make_current(System* s) {
  if (s->context && alcGetCurrentContext() != s->context) alcMakeContextCurrent(s->context);
}

}  // namespace soundlib

using namespace soundlib;

FMOD_RESULT FMOD_System_Create(FMOD_SYSTEM** system) {
  if (!system) return FMOD_ERR_INVALID_PARAM;
  std::lock_guard<std::mutex> g(lock);
  static bool atexitset = false;
  if (!atexitset) atexit(stop_all_workers);
  atexitset = true;
  auto s = std::make_unique<System>();
  s->serial = nextserial;
  // Keeps serials within 1..SERIALMASK so they fit the handle field and never become 0. With
  // 64-bit pointers, 65534 is followed by 65535, and 65535 by 1.
  nextserial = uint32_t(nextserial % SERIALMASK + 1);
  s->testdevice = usetest;
  s->test = testdevice;
  s->testname = testname;
  // The copied struct still points at a name outside this System, so it is pointed at the System's
  // own string. The System lives on the heap and does not move when its unique_ptr does, so the
  // pointer stays good.
  s->test.name = s->testname.c_str();
  *system = system_handle(s.get());
  // std::move is only a cast, so s->serial can still be read for the key; s is emptied by the
  // assignment itself. The handle has to be written out before this line.
  systems[s->serial] = std::move(s);
  return FMOD_OK;
}

// A test device whose version is 0 reports VERSION, as a real one does.
FMOD_RESULT FMOD_System_GetVersion(FMOD_SYSTEM* system, unsigned int* version) {
  std::lock_guard<std::mutex> g(lock);
  System* s = find_system(system);
  if (!s) return FMOD_ERR_INVALID_HANDLE;
  if (!version) return FMOD_ERR_INVALID_PARAM;
  *version = s->testdevice && s->test.version ? s->test.version : VERSION;
  return FMOD_OK;
}

// Each output pointer may be null and is then skipped. The frequency limits are the same range
// that SetSoftwareFormat accepts.
FMOD_RESULT FMOD_System_GetDriverCaps(FMOD_SYSTEM* system, int id, FMOD_CAPS* caps, int* minfrequency,
                                      int* maxfrequency, FMOD_SPEAKERMODE* controlpanelspeakermode) {
  std::lock_guard<std::mutex> g(lock);
  System* s = find_system(system);
  if (!s) return FMOD_ERR_INVALID_HANDLE;
  if (id != 0) return FMOD_ERR_INVALID_PARAM;
  if (caps) *caps = s->testdevice ? s->test.caps : FMOD_CAPS_NONE;
  if (minfrequency) *minfrequency = 8000;
  if (maxfrequency) *maxfrequency = 192000;
  if (controlpanelspeakermode)
    *controlpanelspeakermode = s->testdevice ? s->test.speakermode : FMOD_SPEAKERMODE_STEREO;
  return FMOD_OK;
}

FMOD_RESULT FMOD_System_SetSpeakerMode(FMOD_SYSTEM* system, FMOD_SPEAKERMODE mode) {
  std::lock_guard<std::mutex> g(lock);
  System* s = find_system(system);
  if (!s) return FMOD_ERR_INVALID_HANDLE;
  // open_output reads the speaker mode once, during Init, so a change after that would not reach
  // the running device. The buffer size and software format are refused for the same reason.
  if (s->initialized) return FMOD_ERR_INITIALIZED;
  if (speaker_channels(mode) == 0) return FMOD_ERR_INVALID_PARAM;
  s->speakermode = mode;
  return FMOD_OK;
}

FMOD_RESULT FMOD_System_SetDSPBufferSize(FMOD_SYSTEM* system, unsigned int bufferlength, int numbuffers) {
  std::lock_guard<std::mutex> g(lock);
  System* s = find_system(system);
  if (!s) return FMOD_ERR_INVALID_HANDLE;
  if (s->initialized) return FMOD_ERR_INITIALIZED;
  // When the worker drives a loopback it renders bufferlength frames per pass, so zero would never
  // advance its clock.
  if (bufferlength == 0 || bufferlength > 65536 || numbuffers < 2) return FMOD_ERR_INVALID_PARAM;
  s->dspbufferlength = bufferlength;
  s->dspnumbuffers = numbuffers;
  return FMOD_OK;
}

FMOD_RESULT FMOD_System_GetDriverInfo(FMOD_SYSTEM* system, int id, char* name, int namelen, FMOD_GUID* guid) {
  std::lock_guard<std::mutex> g(lock);
  System* s = find_system(system);
  if (!s) return FMOD_ERR_INVALID_HANDLE;
  if (id != 0) return FMOD_ERR_INVALID_PARAM;
  if (name && namelen > 0) {
    // alcGetString can return null when there is no device, which becomes an empty name below.
    // snprintf cuts a long name to fit and still ends it with a zero.
    const char* n = s->testdevice ? s->testname.c_str() : alcGetString(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER);
    snprintf(name, size_t(namelen), "%s", n ? n : "");
  }
  if (guid) memset(guid, 0, sizeof *guid);
  return FMOD_OK;
}

// The output channel count follows from the speaker mode and the number of channels from Init, so
// those two arguments are not stored.
FMOD_RESULT FMOD_System_SetSoftwareFormat(FMOD_SYSTEM* system, int samplerate, FMOD_SOUND_FORMAT format,
                                          int numoutputchannels, int maxinputchannels,
                                          FMOD_DSP_RESAMPLER resamplemethod) {
  std::lock_guard<std::mutex> g(lock);
  System* s = find_system(system);
  if (!s) return FMOD_ERR_INVALID_HANDLE;
  if (s->initialized) return FMOD_ERR_INITIALIZED;
  if (samplerate < 8000 || samplerate > 192000) return FMOD_ERR_INVALID_PARAM;
  s->samplerate = samplerate;
  s->format = format;
  s->resampler = resamplemethod;
  return FMOD_OK;
}

FMOD_RESULT FMOD_System_Init(FMOD_SYSTEM* system, int maxchannels, FMOD_INITFLAGS flags, void* extradriverdata) {
  std::lock_guard<std::mutex> g(lock);
  System* s = find_system(system);
  if (!s) return FMOD_ERR_INVALID_HANDLE;
  if (s->initialized) return FMOD_ERR_INITIALIZED;
  // 4000 channels still fit the 12-bit slot field of a 32-bit handle, which can number 4095.
  if (maxchannels < 1 || maxchannels > 4000) return FMOD_ERR_INVALID_PARAM;
  FMOD_RESULT r = open_output(s);
  if (r != FMOD_OK) return r;
  make_current(s);
#if !SOUNDLIB_WEB
  // The effect and effect slot calls below belong to this extension, so a device without it is
  // closed again.
  if (!alcIsExtensionPresent(s->device, "ALC_EXT_EFX")) {
    close_output(s);
    return FMOD_ERR_OUTPUT_INIT;
  }
#endif
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
#if !SOUNDLIB_WEB
  alGenEffects(1, &s->effect);
  alEffecti(s->effect, AL_EFFECT_TYPE, AL_EFFECT_EAXREVERB);
  alGenAuxiliaryEffectSlots(1, &s->slot);  // starts empty: no reverb until a preset is set
#endif
  s->channels.resize(size_t(maxchannels));
  for (Channel& c : s->channels) {
    alGenSources(1, &c.source);
    // alGetError keeps the first error until it is read, so a failure in the effect set-up above
    // also shows up here, on the first channel. close_output then undoes what was made.
    if (alGetError() != AL_NO_ERROR) {
      close_output(s);
      return FMOD_ERR_OUTPUT_INIT;
    }
  }
  apply_3d_settings(s);
  // Group 0 is the master group. It exists from Init until close and is the group that channels
  // fall back to when their own is released.
  s->groups.assign(1, Group{});
  s->groups[0].used = true;
  alListenerf(AL_GAIN, 1.0f);
  s->rendered = 0;
  s->lastservice = 0.0;
  s->started = std::chrono::steady_clock::now();
  s->initialized = true;
#if !SOUNDLIB_WEB
  // The new thread blocks on the lock until Init returns, so it starts with the system complete.
  // The raw pointer stays valid because Release joins the worker before it erases the system.
  s->worker = std::thread(worker_loop, s);
#endif
  return FMOD_OK;
}

FMOD_RESULT FMOD_System_Set3DSettings(FMOD_SYSTEM* system, float dopplerscale, float distancefactor,
                                      float rolloffscale) {
  std::lock_guard<std::mutex> g(lock);
  System* s = find_system(system);
  if (!s) return FMOD_ERR_INVALID_HANDLE;
  // distancefactor is used as a divisor, so zero is refused, while a Doppler or rolloff scale of
  // zero is allowed. Before Init the values are only stored; Init applies them.
  if (dopplerscale < 0 || distancefactor <= 0 || rolloffscale < 0) return FMOD_ERR_INVALID_PARAM;
  s->dopplerscale = dopplerscale;
  s->distancefactor = distancefactor;
  s->rolloffscale = rolloffscale;
  if (s->initialized) {
    make_current(s);
    apply_3d_settings(s);
  }
  return FMOD_OK;
}

FMOD_RESULT FMOD_System_Set3DListenerAttributes(FMOD_SYSTEM* system, int listener, const FMOD_VECTOR* pos,
                                                const FMOD_VECTOR* vel, const FMOD_VECTOR* forward,
                                                const FMOD_VECTOR* up) {
  std::lock_guard<std::mutex> g(lock);
  System* s = find_system(system);
  if (!s) return FMOD_ERR_INVALID_HANDLE;
  if (!s->initialized) return FMOD_ERR_UNINITIALIZED;
  if (listener != 0) return FMOD_ERR_INVALID_PARAM;
  make_current(s);
  float a[3], b[3];
  // A null vector leaves that part of the listener as it was. A new position also means redoing
  // soften_pan for the channels in use.
  if (pos) {
    to_al(*pos, a);
    alListenerfv(AL_POSITION, a);
    for (Channel& c : s->channels)
      if (c.used) soften_pan(c);
  }
  if (vel) {
    to_al(*vel, a);
    alListenerfv(AL_VELOCITY, a);
  }
  // OpenAL takes the orientation as six floats, forward then up, so one vector without the other
  // is ignored.
  if (forward && up) {
    to_al(*forward, a);
    to_al(*up, b);
    float orient[6] = {a[0], a[1], a[2], b[0], b[1], b[2]};
    alListenerfv(AL_ORIENTATION, orient);
  }
  s->listenerupdates++;
  return FMOD_OK;
}

FMOD_RESULT FMOD_System_Update(FMOD_SYSTEM* system) {
  std::lock_guard<std::mutex> g(lock);
  System* s = find_system(system);
  if (!s) return FMOD_ERR_INVALID_HANDLE;
  if (!s->initialized) return FMOD_ERR_UNINITIALIZED;
  make_current(s);
  // Outside the browser the worker calls service too. In the browser no worker is started, so
  // playback there relies on the game calling Update regularly.
  service(s);
  s->updates++;
  return FMOD_OK;
}

FMOD_RESULT FMOD_System_SetReverbProperties(FMOD_SYSTEM* system, const FMOD_REVERB_PROPERTIES* prop) {
  std::lock_guard<std::mutex> g(lock);
  System* s = find_system(system);
  if (!s) return FMOD_ERR_INVALID_HANDLE;
  if (!s->initialized) return FMOD_ERR_UNINITIALIZED;
  if (!prop) return FMOD_ERR_INVALID_PARAM;
  make_current(s);
  apply_reverb(s, *prop);
  s->reverbchanges++;
  return FMOD_OK;
}

FMOD_RESULT FMOD_System_Close(FMOD_SYSTEM* system) {
  std::unique_lock<std::mutex> g(lock);
  System* s = find_system(system);
  if (!s) return FMOD_ERR_INVALID_HANDLE;
  // The worker uses the context, so it has to be gone before close_output destroys it. The System
  // stays in the table with its settings and can be initialised again.
  stop_worker(s, g);
  close_output(s);
  return FMOD_OK;
}

FMOD_RESULT FMOD_System_Release(FMOD_SYSTEM* system) {
  std::unique_lock<std::mutex> g(lock);
  System* s = find_system(system);
  if (!s) return FMOD_ERR_INVALID_HANDLE;
  stop_worker(s, g);
  close_output(s);
  // Comes last because it destroys the System along with its thread object, which must have been
  // joined by then. From here on the handle no longer resolves.
  systems.erase(s->serial);
  return FMOD_OK;
}

FMOD_RESULT FMOD_System_CreateChannelGroup(FMOD_SYSTEM* system, const char*, FMOD_CHANNELGROUP** group) {
  std::lock_guard<std::mutex> g(lock);
  if (group) *group = nullptr;
  System* s = find_system(system);
  if (!s) return FMOD_ERR_INVALID_HANDLE;
  if (!s->initialized) return FMOD_ERR_UNINITIALIZED;
  if (!group) return FMOD_ERR_INVALID_PARAM;
  // The search for a free slot starts at 1, as slot 0 is the master group.
  size_t i = 1;
  while (i < s->groups.size() && s->groups[i].used) i++;
  if (i == s->groups.size()) s->groups.emplace_back();
  // Read before the slot is reset, since Group{} would wipe it. A slot last used with generation 3
  // comes back as 4, so handles to the released group stop matching.
  uint32_t gen = (s->groups[i].gen + 1) & 0xFFFFFF;
  s->groups[i] = Group{};
  s->groups[i].used = true;
  s->groups[i].gen = gen;
  *group = group_handle(s, int(i));
  return FMOD_OK;
}

FMOD_RESULT FMOD_System_GetMasterChannelGroup(FMOD_SYSTEM* system, FMOD_CHANNELGROUP** group) {
  std::lock_guard<std::mutex> g(lock);
  if (group) *group = nullptr;
  System* s = find_system(system);
  if (!s) return FMOD_ERR_INVALID_HANDLE;
  if (!s->initialized) return FMOD_ERR_UNINITIALIZED;
  if (!group) return FMOD_ERR_INVALID_PARAM;
  *group = group_handle(s, 0);
  return FMOD_OK;
}

FMOD_RESULT FMOD_ChannelGroup_SetVolume(FMOD_CHANNELGROUP* group, float volume) {
  std::lock_guard<std::mutex> g(lock);
  System* s;
  int index;
  Group* gr = find_group(group, &s, &index);
  if (!gr) return FMOD_ERR_INVALID_HANDLE;
  // Written as a negation so that NaN, which fails every comparison, becomes 0 along with negative
  // volumes.
  if (!(volume >= 0)) volume = 0;
  gr->volume = volume;
  make_current(s);
  // The master volume is the listener's gain, which scales the whole mix at once. Another group's
  // volume has to be worked into the gain of each channel playing in it.
  if (index == 0) {
    alListenerf(AL_GAIN, volume);
  } else {
    for (Channel& c : s->channels)
      if (c.used && c.group == index) apply_gain(s, c);
  }
  return FMOD_OK;
}

FMOD_RESULT FMOD_ChannelGroup_GetVolume(FMOD_CHANNELGROUP* group, float* volume) {
  std::lock_guard<std::mutex> g(lock);
  Group* gr = find_group(group, nullptr, nullptr);
  if (!gr) return FMOD_ERR_INVALID_HANDLE;
  if (!volume) return FMOD_ERR_INVALID_PARAM;
  *volume = gr->volume;
  return FMOD_OK;
}

FMOD_RESULT FMOD_ChannelGroup_Release(FMOD_CHANNELGROUP* group) {
  std::lock_guard<std::mutex> g(lock);
  System* s;
  int index;
  Group* gr = find_group(group, &s, &index);
  if (!gr) return FMOD_ERR_INVALID_HANDLE;
  if (index == 0) return FMOD_ERR_INVALID_PARAM;
  make_current(s);
  gr->used = false;
  // Groups ducked under this one are let go and returned to full gain. Otherwise their index would
  // point at whichever group takes this slot next.
  for (Group& other : s->groups)
    if (other.under == index) {
      other.under = -1;
      other.duckgain = 1.0f;
    }
  // Channels in the group keep playing. They move to the master group, and their gain is worked
  // out again without this group's volume.
  for (Channel& c : s->channels)
    if (c.used && c.group == index) {
      c.group = 0;
      apply_gain(s, c);
    }
  return FMOD_OK;
}

FMOD_RESULT soundlib_group_duck(FMOD_CHANNELGROUP* group, FMOD_CHANNELGROUP* under, float gain, float attack,
                                float release) {
  std::lock_guard<std::mutex> g(lock);
  System *s, *s2 = nullptr;
  int index, underindex = -1;
  Group* gr = find_group(group, &s, &index);
  if (!gr) return FMOD_ERR_INVALID_HANDLE;
  // Both groups must belong to the same system, since under is stored as a bare index into that
  // system's table.
  if (!find_group(under, &s2, &underindex) || s2 != s) return FMOD_ERR_INVALID_HANDLE;
  // The negated comparisons turn away NaN as well as values out of range. The master group cannot
  // be ducked, though another group may be ducked under it.
  if (index == 0 || underindex == index || !(gain >= 0 && gain <= 1) || !(attack >= 0) || !(release >= 0))
    return FMOD_ERR_INVALID_PARAM;
  make_current(s);
  // Ramps are advanced under the old settings before the new ones replace them.
  advance_ramps(s);
  // A gain of 1 would change nothing, so it removes the ducking; under must still be a valid group
  // in that case.
  gr->under = gain < 1.0f ? underindex : -1;
  gr->duckgain = gain;
  gr->attack = attack;
  gr->release = release;
  s->wake.notify_all();
  return FMOD_OK;
}

// Passing null goes back to real output for systems created later. The name is copied, and Create
// uses that copy, so the caller's string need not outlive the call.
void soundlib_use_test_device(const SoundlibTestDevice* device) {
  std::lock_guard<std::mutex> g(lock);
  usetest = device != nullptr;
  if (device) {
    testdevice = *device;
    testname = device->name ? device->name : "";
  }
}

namespace {
// The lock is held for the whole render, so the worker cannot service streams in between. out must
// have room for frames times outchannels floats. With feed false the fades still advance but the
// streams get no new data, as if the feeding thread had stalled.
FMOD_RESULT render(FMOD_SYSTEM* system, float* out, int frames, bool feed) {
  std::lock_guard<std::mutex> g(lock);
  System* s = find_system(system);
  if (!s) return FMOD_ERR_INVALID_HANDLE;
  if (!s->initialized) return FMOD_ERR_UNINITIALIZED;
  // Only a test device's loopback may be pulled from here; an autorendered one is already being
  // rendered by the worker.
  if (!s->loopback || s->autorender || !out || frames < 0) return FMOD_ERR_INVALID_PARAM;
#if SOUNDLIB_WEB
  return FMOD_ERR_INVALID_PARAM;  // never a loopback in the browser
#else
  make_current(s);
  // Small steps, feeding streams between them, as a real-time mixer thread would.
  // Shorter steps while something fades, so that a fade of a few milliseconds is a smooth ramp.
  for (int done = 0; done < frames;) {
    if (feed)
      service(s);
    else
      advance_ramps(s);
    // 600 frames with no fade are rendered as 256, 256 and 88. At 48000 Hz a step of 64 frames
    // lasts about 1.3 ms, against 5.3 ms for 256. The choice is made again at each step, so steps
    // lengthen once a fade ends.
    int step = ramping(s) ? 64 : 256;
    int n = frames - done < step ? frames - done : step;
    alcRenderSamplesSOFT(s->device, out + size_t(done) * s->outchannels, n);
    s->rendered += n;
    done += n;
  }
  return FMOD_OK;
#endif
}

}  // namespace

FMOD_RESULT soundlib_render(FMOD_SYSTEM* system, float* out, int frames) { return render(system, out, frames, true); }
FMOD_RESULT soundlib_render_starved(FMOD_SYSTEM* system, float* out, int frames) {
  return render(system, out, frames, false);
}

FMOD_RESULT soundlib_info(FMOD_SYSTEM* system, SoundlibInfo* info) {
  std::lock_guard<std::mutex> g(lock);
  System* s = find_system(system);
  if (!s) return FMOD_ERR_INVALID_HANDLE;
  if (!info) return FMOD_ERR_INVALID_PARAM;
  *info = SoundlibInfo{};
  info->initialized = s->initialized;
  info->loopback = s->loopback;
  info->autorendered = s->autorender;
  info->samplerate = s->samplerate;
  info->outputchannels = s->outchannels;
  info->speakermode = s->speakermode;
  info->dspbufferlength = s->dspbufferlength;
  info->dspnumbuffers = s->dspnumbuffers;
  info->listenerupdates = s->listenerupdates;
  info->updates = s->updates;
  info->reverbchanges = s->reverbchanges;
  info->filesdecoded = s->filesdecoded;
  info->reverbon = s->reverbon;
  // read_reverb needs a live context; before Init and after Close the reverb fields stay at their
  // defaults.
  if (s->initialized) {
    make_current(s);
    info->reverb = read_reverb(s);
  }
  // Each channel in use adds one to the count.
  for (const Channel& c : s->channels) info->channelsplaying += c.used;
  return FMOD_OK;
}
