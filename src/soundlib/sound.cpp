// Sounds: files decoded whole into a buffer at create, or opened as streams that decode while playing.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>

#include "soundlib/internal.h"

namespace soundlib {

// Makes, shares and releases sounds. A whole file is decoded to 16-bit samples in an OpenAL
// buffer, which later sounds of the same unchanged file reuse; a stream is only opened as a check
// and closed again, and a user stream just records its callback. Finished sounds go into slots of
// the system's table, and callers get handles to them. There is no count of a buffer's users: the
// table is searched for another live holder before a buffer is deleted. The public calls take the
// lock, and the helpers rely on it being held.
ALenum al_format(int channels) { return channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16; }

// Returns frames, not samples, and out must have room for frames * outchannels shorts. A count
// below frames is how the caller learns that the file has ended.
int decode(SNDFILE* f, int filechannels, int outchannels, short* out, int frames, std::vector<float>& scratch) {
  // Read as floats: libsndfile then scales every sample type (integer, float, double) to
  // the same -1..1, where reading float files as shorts would leave them near zero.
  if (scratch.size() < size_t(frames) * filechannels) scratch.resize(size_t(frames) * filechannels);
  int got = int(sf_readf_float(f, scratch.data(), frames));
  if (got < 0) got = 0;
  for (int i = 0; i < got; i++) {
    const float* frame = &scratch[size_t(i) * filechannels];
    for (int c = 0; c < outchannels; c++) {
      // Fold to mono when positioned: OpenAL only positions and attenuates mono sources.
      float v = frame[c];
      // The average, not the sum, so that two loud channels cannot overflow: 0.5 and -0.25 fold to
      // 0.125, which is stored as 4096.
      if (outchannels < filechannels) {
        v = 0;
        for (int k = 0; k < filechannels; k++) v += frame[k];
        v /= float(filechannels);
      }
      float scaled = std::round(v * 32768.0f);  // 16-bit samples come back exactly
      // Full scale needs the clamp: 1.0 scales to 32768, one more than a short can hold, and is
      // stored as 32767.
      out[size_t(i) * outchannels + c] = short(std::max(-32768.0f, std::min(32767.0f, scaled)));
    }
  }
  return got;
}

void free_sounds(System* s) {
  for (Sound& snd : s->sounds) {
    // Sounds sharing a buffer are handled one by one: each release finds the next live holder and
    // leaves the buffer alone, and the last one deletes it.
    if (snd.used) release_buffer(s, snd);
    snd.used = false;
  }
}

void release_buffer(System* s, Sound& snd) {
  ALuint b = snd.buffer;
  // Cleared before the search, or a sound still marked used would find itself as a holder and the
  // buffer would never be deleted.
  snd.buffer = 0;
  if (!b) return;
  for (const Sound& other : s->sounds)
    if (other.used && other.buffer == b) return;
  alDeleteBuffers(1, &b);
}

namespace {
// What tells one file from another, or from itself after it was rewritten.
FileStamp stamp(const char* name) {
  struct stat st;
  // The default stamp has inode 0, which keeps CreateSound from sharing samples with a file it
  // could not identify.
  if (stat(name, &st) != 0) return FileStamp{};
  return FileStamp{uint64_t(st.st_dev), uint64_t(st.st_ino), int64_t(st.st_size),
                   int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}
}  // namespace

FMOD_RESULT open_file(const char* name, SNDFILE** f, SF_INFO* info) {
  *info = SF_INFO{};
  *f = sf_open(name, SFM_READ, info);
  if (*f) {
    if (info->channels < 1 || info->channels > MAXFILECHANNELS || info->samplerate < 1) {
      sf_close(*f);
      *f = nullptr;
      return FMOD_ERR_FORMAT;
    }
    sf_command(*f, SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
    return FMOD_OK;
  }
  // A failed sf_open does not say why, so a plain open tells a file that cannot be opened at all
  // from one that cannot be decoded.
  FILE* probe = fopen(name, "rb");
  if (!probe) return FMOD_ERR_FILE_NOTFOUND;
  fclose(probe);
  return FMOD_ERR_FORMAT;
}

namespace {

FMOD_SOUND* add_sound(System* s, const Sound& snd) {
  int i = 0;
  while (i < int(s->sounds.size()) && s->sounds[i].used) i++;
  if (i == int(s->sounds.size())) s->sounds.emplace_back();
  // Read before the slot is overwritten, since the copy brings its own gen of 0. A slot at 4 goes
  // to 5, so handles to its former sound no longer match.
  uint32_t gen = s->sounds[i].gen + 1;
  s->sounds[i] = snd;
  s->sounds[i].gen = gen;
  return sound_handle(s, i);
}

FMOD_RESULT create_user(System* s, FMOD_MODE mode, const FMOD_CREATESOUNDEXINFO* ex, FMOD_SOUND** sound) {
  if (!ex || !ex->pcmreadcallback || ex->defaultfrequency < 1000 || ex->defaultfrequency > 192000 ||
      ex->numchannels < 1 || ex->numchannels > MAXFILECHANNELS || ex->decodebuffersize < 0 ||
      ex->decodebuffersize > 65536)
    return FMOD_ERR_INVALID_PARAM;
  Sound snd;
  snd.used = true;
  // The stream flag is added even when the caller left it out, so the stored mode agrees with
  // snd.stream.
  snd.mode = mode | FMOD_CREATESTREAM;
  snd.stream = true;
  snd.is3d = (mode & FMOD_3D) != 0;
  if (snd.is3d && ex->numchannels != 1) return FMOD_ERR_INVALID_PARAM;  // OpenAL places mono only
  snd.read = ex->pcmreadcallback;
  snd.userdata = ex->userdata;
  snd.userchannels = ex->numchannels;
  snd.userrate = ex->defaultfrequency;
  snd.userpiece = ex->decodebuffersize ? ex->decodebuffersize : STREAMFRAMES;
  *sound = add_sound(s, snd);
  return FMOD_OK;
}

}  // namespace

}  // namespace soundlib

using namespace soundlib;

FMOD_RESULT FMOD_System_CreateSound(FMOD_SYSTEM* system, const char* name, FMOD_MODE mode,
                                    FMOD_CREATESOUNDEXINFO* exinfo, FMOD_SOUND** sound) {
  // Cleared before any check, so every failure leaves the caller with a null handle.
  if (sound) *sound = nullptr;
  std::lock_guard<std::mutex> g(lock);
  System* s = find_system(system);
  if (!s) return FMOD_ERR_INVALID_HANDLE;
  if (!s->initialized) return FMOD_ERR_UNINITIALIZED;
  if (!sound) return FMOD_ERR_INVALID_PARAM;
  if (mode & FMOD_OPENUSER) return create_user(s, mode, exinfo, sound);
  if (!name) return FMOD_ERR_INVALID_PARAM;

  Sound snd;
  snd.used = true;
  snd.mode = mode;
  snd.stream = (mode & FMOD_CREATESTREAM) != 0;
  snd.is3d = (mode & FMOD_3D) != 0;
  snd.path = name;
  // Taken before the file is read: if it is rewritten meanwhile, the older stamp stays here and a
  // later load decodes afresh. Sharing also needs the same is3d, as positioned sounds are folded
  // to mono.
  snd.stamp = stamp(name);
  if (!snd.stream)
    for (const Sound& other : s->sounds)
      if (other.used && !other.stream && other.buffer && other.is3d == snd.is3d && other.path == snd.path &&
          other.stamp == snd.stamp && snd.stamp.inode)
        snd.buffer = other.buffer;  // the same file loaded again: its samples are already decoded
  SNDFILE* f = nullptr;
  SF_INFO info;
  // With a shared buffer, f stays null and info is never filled, so info may only be used where
  // snd.buffer is still 0.
  if (!snd.buffer) {  // opening an Ogg file alone reads it through to learn its length
    FMOD_RESULT r = open_file(name, &f, &info);
    if (r != FMOD_OK) return r;
  }
  if (!snd.stream && !snd.buffer) {
    int outch = fold_channels(info.channels, snd.is3d);
    std::vector<short> pcm;
    std::vector<float> scratch;
    const int chunk = 16384;
    // Each round grows pcm by a full chunk and trims it to what arrived. A file of 40000 frames
    // takes rounds of 16384, 16384 and 7232; an exact multiple of the chunk ends with a round of
    // 0.
    for (;;) {
      size_t at = pcm.size();
      pcm.resize(at + size_t(chunk) * outch);
      int got = decode(f, info.channels, outch, pcm.data() + at, chunk, scratch);
      pcm.resize(at + size_t(got) * outch);
      if (got < chunk) break;
    }
    if (pcm.empty()) {
      sf_close(f);
      return FMOD_ERR_FILE_BAD;
    }
    s->filesdecoded++;
    // OpenAL calls act on the current context, so this must come before the buffer is made.
    make_current(s);
    alGenBuffers(1, &snd.buffer);
    alBufferData(snd.buffer, al_format(outch), pcm.data(), ALsizei(pcm.size() * sizeof(short)), info.samplerate);
    if (alGetError() != AL_NO_ERROR) {
      if (snd.buffer) alDeleteBuffers(1, &snd.buffer);
      sf_close(f);
      return FMOD_ERR_MEMORY;
    }
  }
  if (f) sf_close(f);  // a stream reopens its file for each playback

  *sound = add_sound(s, snd);
  return FMOD_OK;
}

// Replaces the loop bits and ignores all others: 0x92 given FMOD_LOOP_OFF becomes 0x91. A mode
// with neither loop bit changes nothing and still returns FMOD_OK.
FMOD_RESULT FMOD_Sound_SetMode(FMOD_SOUND* sound, FMOD_MODE mode) {
  std::lock_guard<std::mutex> g(lock);
  Sound* snd = find_sound(sound, nullptr, nullptr);
  if (!snd) return FMOD_ERR_INVALID_HANDLE;
  // Loop modes only; 2D/3D and streaming are fixed when the sound is made.
  if (mode & (FMOD_LOOP_OFF | FMOD_LOOP_NORMAL))
    snd->mode = (snd->mode & ~(FMOD_LOOP_OFF | FMOD_LOOP_NORMAL)) | (mode & (FMOD_LOOP_OFF | FMOD_LOOP_NORMAL));
  return FMOD_OK;
}

FMOD_RESULT FMOD_Sound_Set3DMinMaxDistance(FMOD_SOUND* sound, float min, float max) {
  std::lock_guard<std::mutex> g(lock);
  Sound* snd = find_sound(sound, nullptr, nullptr);
  if (!snd) return FMOD_ERR_INVALID_HANDLE;
  // Written as negated comparisons so that NaN is refused too; equal distances are allowed.
  if (!(min > 0) || !(max >= min)) return FMOD_ERR_INVALID_PARAM;
  snd->mindist = min;
  snd->maxdist = max;
  return FMOD_OK;
}

FMOD_RESULT FMOD_Sound_Release(FMOD_SOUND* sound) {
  std::lock_guard<std::mutex> g(lock);
  System* s;
  int index;
  Sound* snd = find_sound(sound, &s, &index);
  if (!snd) return FMOD_ERR_INVALID_HANDLE;
  // The order matters from here: OpenAL will not delete a buffer that a source still holds, so
  // channels and tails let go first, and snd->buffer must stay set until drop_tails_of has used
  // it.
  make_current(s);
  for (Channel& c : s->channels)
    if (c.used && c.sound == index) stop_channel(s, c, false);  // its samples go now
  drop_tails_of(s, snd->buffer);
  snd->used = false;
  release_buffer(s, *snd);
  return FMOD_OK;
}
