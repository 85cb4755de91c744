// Channels: playbacks of sounds on OpenAL sources, the streaming of effects, and their ending.
#include <algorithm>
#include <cmath>

#include "soundlib/internal.h"

namespace soundlib {

namespace {

const int MAXREWINDS = 2;  // a file at least a piece long needs no more per piece

// Decodes the next piece of a stream into buf and queues it; false when nothing is left.
// The work is bounded by the piece: a looping file shorter than a piece repeats from memory.
bool fill(Channel& c, ALuint buf) {
  c.pcm.resize(size_t(c.pieceframes) * c.outchannels);
  short* pcm = c.pcm.data();
  int have = 0;
  if (c.read) {
    have = std::max(0, std::min(c.pieceframes, c.read(c.userdata, pcm, c.pieceframes)));
    if (have < c.pieceframes) c.eof = true;
  }
  if (!c.loopcache.empty()) {
    size_t frames = c.loopcache.size() / size_t(c.outchannels);
    while (have < STREAMFRAMES) {
      size_t n = std::min(frames - c.loopat, size_t(STREAMFRAMES - have));
      std::copy_n(&c.loopcache[c.loopat * c.outchannels], n * c.outchannels, pcm + size_t(have) * c.outchannels);
      have += int(n);
      c.loopat = (c.loopat + n) % frames;
    }
  }
  bool rewound = false;  // an empty file must not loop forever
  c.rewinds = 0;
  while (have < STREAMFRAMES && !c.eof && !c.read) {
    int got = decode(c.file, c.filechannels, c.outchannels, pcm + size_t(have) * c.outchannels,
                     STREAMFRAMES - have, c.scratch);
    have += got;
    if (got > 0) rewound = false;
    if (have < STREAMFRAMES) {
      if (c.loop && !rewound && c.rewinds < MAXREWINDS) {
        sf_seek(c.file, 0, SEEK_SET);
        rewound = true;
        c.rewinds++;
      } else if (c.loop && c.rewinds >= MAXREWINDS) {
        break;  // a file that says it is long but reads short: queue what there is
      } else {
        c.eof = true;
      }
    }
  }
  if (have == 0) return false;
  alBufferData(buf, al_format(c.outchannels), pcm, ALsizei(size_t(have) * c.outchannels * sizeof(short)), c.rate);
  alSourceQueueBuffers(c.source, 1, &buf);
  return true;
}

// A looping file shorter than one piece is decoded once, so that each piece is copies, not
// thousands of seeks and reads.
void cache_short_loop(Channel& c, sf_count_t fileframes) {
  c.loopcache.clear();
  c.loopat = 0;
  if (!c.loop || fileframes <= 0 || fileframes >= STREAMFRAMES) return;
  c.loopcache.resize(size_t(fileframes) * c.outchannels);
  int got = decode(c.file, c.filechannels, c.outchannels, c.loopcache.data(), int(fileframes), c.scratch);
  c.loopcache.resize(size_t(got) * c.outchannels);
  if (c.loopcache.empty()) c.eof = true;  // nothing to play
}

void feed(Channel& c) {
  ALint processed = 0;
  alGetSourcei(c.source, AL_BUFFERS_PROCESSED, &processed);
  while (processed-- > 0) {
    ALuint b;
    alSourceUnqueueBuffers(c.source, 1, &b);
    c.freebufs.push_back(b);
  }
  while (!c.freebufs.empty() && !c.eof) {
    if (!fill(c, c.freebufs.back())) break;
    c.freebufs.pop_back();
  }
}

int channel_index(System* s, Channel* c) { return int(c - s->channels.data()); }

}  // namespace

// A point source is panned hard: at the side it would be silent in the far ear. Spread over half
// the circle around the listener it reaches that ear about 10 dB down, whatever the distance.
// Web Audio's panner has no source radius: there placed sounds pan as OpenAL's plain points.
void soften_pan(Channel& c) {
#if !SOUNDLIB_WEB
  if (!c.is3d) return;
  float p[3], l[3];
  alGetSourcefv(c.source, AL_POSITION, p);
  alGetListenerfv(AL_POSITION, l);
  float dx = p[0] - l[0], dy = p[1] - l[1], dz = p[2] - l[2];
  alSourcef(c.source, AL_SOURCE_RADIUS, std::sqrt(dx * dx + dy * dy + dz * dz));
#endif
}

void stop_channel(System* s, Channel& c) {
  alSourceStop(c.source);
  alSourcei(c.source, AL_BUFFER, 0);
  if (c.stream) {
    c.freebufs.assign(c.streambuf, c.streambuf + STREAMBUFFERS);
    if (c.file) sf_close(c.file);
    c.file = nullptr;
  }
  c.used = false;
  c.sound = -1;
}

void free_channels(System* s) {
  for (Channel& c : s->channels) {
    if (c.used) stop_channel(s, c);
    if (c.streambuf[0]) alDeleteBuffers(STREAMBUFFERS, c.streambuf);
    if (c.source) alDeleteSources(1, &c.source);
    c = Channel{};
  }
}

void service(System* s) {
  for (Channel& c : s->channels) {
    if (!c.used) continue;
    // State before feeding: a source that stopped by then has used up its whole queue.
    ALint state = 0;
    alGetSourcei(c.source, AL_SOURCE_STATE, &state);
    if (c.stream) feed(c);
    if (state != AL_STOPPED) continue;
    // What is queued now is only what feed has just decoded.
    ALint queued = 0;
    if (c.stream) alGetSourcei(c.source, AL_BUFFERS_QUEUED, &queued);
    if (queued == 0)
      stop_channel(s, c);
    else if (!c.paused)
      alSourcePlay(c.source);  // ran dry before its end: carry on
  }
}

}  // namespace soundlib

using namespace soundlib;

FMOD_RESULT FMOD_System_PlaySound(FMOD_SYSTEM* system, FMOD_CHANNELINDEX channelid, FMOD_SOUND* sound,
                                  FMOD_BOOL paused, FMOD_CHANNEL** channel) {
  std::lock_guard<std::mutex> g(lock);
  FMOD_CHANNEL* previous = channel ? *channel : nullptr;
  if (channel) *channel = nullptr;
  System* s = find_system(system);
  if (!s) return FMOD_ERR_INVALID_HANDLE;
  if (!s->initialized) return FMOD_ERR_UNINITIALIZED;
  System* owner = nullptr;
  int soundindex;
  Sound* snd = find_sound(sound, &owner, &soundindex);
  if (!snd || owner != s) return FMOD_ERR_INVALID_HANDLE;
  make_current(s);

  int slot = -1;
  bool reuse = false;
  if (channelid == FMOD_CHANNEL_REUSE) {
    System* o = nullptr;
    Channel* c = find_channel(previous, &o);
    if (c && o == s) {
      slot = channel_index(s, c);
      reuse = true;
    }
  } else if (channelid >= 0) {
    if (channelid >= int(s->channels.size())) return FMOD_ERR_INVALID_PARAM;
    slot = channelid;
  } else if (channelid != FMOD_CHANNEL_FREE) {
    return FMOD_ERR_INVALID_PARAM;
  }
  if (slot < 0)
    for (int i = 0; i < int(s->channels.size()) && slot < 0; i++)
      if (!s->channels[i].used) slot = i;
  if (slot < 0) return FMOD_ERR_CHANNEL_ALLOC;

  Channel& c = s->channels[slot];
  if (c.used) stop_channel(s, c);
  if (!reuse) c.gen = (c.gen + 1) & 0xFFFFFF;  // a fresh playback: earlier handles to this slot go stale
  c.sound = soundindex;
  c.paused = paused != 0;
  c.is3d = snd->is3d;
  c.loop = (snd->mode & FMOD_LOOP_NORMAL) != 0;
  c.stream = snd->stream;
  c.eof = false;
  c.read = snd->read;
  c.userdata = snd->userdata;
  c.pieceframes = snd->read ? snd->userpiece : STREAMFRAMES;

  ALuint src = c.source;
  alSourceRewind(src);  // back to the initial state, so that unpausing starts it
  const float zero[3] = {0, 0, 0};
  alSourcef(src, AL_GAIN, 1.0f);
  alSourcef(src, AL_PITCH, 1.0f);
  alSourcefv(src, AL_POSITION, zero);
  alSourcefv(src, AL_VELOCITY, zero);
  if (c.is3d) {
    alSourcei(src, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcef(src, AL_REFERENCE_DISTANCE, snd->mindist);
    alSourcef(src, AL_MAX_DISTANCE, snd->maxdist);
    alSourcef(src, AL_ROLLOFF_FACTOR, s->rolloffscale);
  } else {
    // Heard the same from everywhere: at the listener, no roll-off.
    alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(src, AL_ROLLOFF_FACTOR, 0.0f);
  }
#if !SOUNDLIB_WEB
  alSourcef(src, AL_SOURCE_RADIUS, 0.0f);
#endif
  soften_pan(c);
#if !SOUNDLIB_WEB
  alSource3i(src, AL_AUXILIARY_SEND_FILTER, ALint(s->slot), 0, AL_FILTER_NULL);
#endif

  if (!c.stream) {
    alSourcei(src, AL_LOOPING, c.loop ? AL_TRUE : AL_FALSE);
    alSourcei(src, AL_BUFFER, ALint(snd->buffer));
  } else if (c.read) {
    alSourcei(src, AL_LOOPING, AL_FALSE);
    c.loop = false;  // a user stream goes on for as long as its callback gives samples
    c.file = nullptr;
    c.loopcache.clear();
    c.filechannels = c.outchannels = snd->userchannels;
    c.rate = snd->userrate;
    if (!c.streambuf[0]) alGenBuffers(STREAMBUFFERS, c.streambuf);
    c.freebufs.assign(c.streambuf, c.streambuf + STREAMBUFFERS);
    feed(c);
  } else {
    alSourcei(src, AL_LOOPING, AL_FALSE);  // streams loop by seeking back in the file
    SF_INFO info;
    FMOD_RESULT r = open_file(snd->path.c_str(), &c.file, &info);
    if (r != FMOD_OK) {
      c.file = nullptr;
      c.used = false;
      return r;
    }
    c.filechannels = info.channels;
    c.outchannels = fold_channels(info.channels, c.is3d);
    c.rate = info.samplerate;
    cache_short_loop(c, info.frames);
    if (!c.streambuf[0]) alGenBuffers(STREAMBUFFERS, c.streambuf);
    c.freebufs.assign(c.streambuf, c.streambuf + STREAMBUFFERS);
    feed(c);
  }
  c.used = true;
  if (!c.paused) alSourcePlay(src);
  if (channel) *channel = channel_handle(s, slot);
  return FMOD_OK;
}

FMOD_RESULT FMOD_Channel_Stop(FMOD_CHANNEL* channel) {
  std::lock_guard<std::mutex> g(lock);
  System* s;
  Channel* c = find_channel(channel, &s);
  if (!c) return FMOD_ERR_INVALID_HANDLE;
  make_current(s);
  stop_channel(s, *c);
  return FMOD_OK;
}

FMOD_RESULT FMOD_Channel_SetPaused(FMOD_CHANNEL* channel, FMOD_BOOL paused) {
  std::lock_guard<std::mutex> g(lock);
  System* s;
  Channel* c = find_channel(channel, &s);
  if (!c) return FMOD_ERR_INVALID_HANDLE;
  make_current(s);
  c->paused = paused != 0;
  ALint state = 0;
  alGetSourcei(c->source, AL_SOURCE_STATE, &state);
  if (c->paused && state == AL_PLAYING) alSourcePause(c->source);
  if (!c->paused && (state == AL_PAUSED || state == AL_INITIAL || (c->stream && state == AL_STOPPED)))
    alSourcePlay(c->source);
  return FMOD_OK;
}

FMOD_RESULT FMOD_Channel_SetVolume(FMOD_CHANNEL* channel, float volume) {
  std::lock_guard<std::mutex> g(lock);
  System* s;
  Channel* c = find_channel(channel, &s);
  if (!c) return FMOD_ERR_INVALID_HANDLE;
  make_current(s);
  alSourcef(c->source, AL_GAIN, volume > 0 ? volume : 0.0f);
  return FMOD_OK;
}

FMOD_RESULT FMOD_Channel_Set3DAttributes(FMOD_CHANNEL* channel, const FMOD_VECTOR* pos, const FMOD_VECTOR* vel) {
  std::lock_guard<std::mutex> g(lock);
  System* s;
  Channel* c = find_channel(channel, &s);
  if (!c) return FMOD_ERR_INVALID_HANDLE;
  if (!c->is3d) return FMOD_ERR_NEEDS3D;
  make_current(s);
  float a[3];
  if (pos) {
    to_al(*pos, a);
    alSourcefv(c->source, AL_POSITION, a);
    soften_pan(*c);
  }
  if (vel) {
    to_al(*vel, a);
    alSourcefv(c->source, AL_VELOCITY, a);
  }
  return FMOD_OK;
}

bool soundlib_channel_alive(FMOD_CHANNEL* channel) {
  std::lock_guard<std::mutex> g(lock);
  return find_channel(channel, nullptr) != nullptr;
}
