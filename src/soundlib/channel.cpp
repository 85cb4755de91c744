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

double clock_of(const System* s) {
  if (s->loopback && !s->autorender) return double(s->rendered) / s->samplerate;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - s->started).count();
}

void apply_gain(System* s, Channel& c) {
  float g = c.volume * c.fade;
  if (c.group > 0 && c.group < int(s->groups.size())) g *= s->groups[c.group].volume * s->groups[c.group].duck;
  alSourcef(c.source, AL_GAIN, g);
}

bool ramping(const System* s) {
  if (!s->tails.empty()) return true;
  for (const Channel& c : s->channels)
    if (c.used && (c.fade != c.fadeto || c.volume != c.volumeto)) return true;
  for (const Group& g : s->groups)
    if (g.used && g.duck != g.ducktarget) return true;
  return false;
}

namespace {

ALuint take_source(System* s) {
  ALuint src = 0;
  if (!s->sparesources.empty()) {
    src = s->sparesources.back();
    s->sparesources.pop_back();
  } else {
    alGenSources(1, &src);
  }
  return src;
}

void retire_tail(System* s, Tail& t) {
  alSourceStop(t.source);
  alSourcei(t.source, AL_BUFFER, 0);
  if (t.buffers[0]) alDeleteBuffers(STREAMBUFFERS, t.buffers);
  s->sparesources.push_back(t.source);
}

}  // namespace

void stop_channel(System* s, Channel& c, bool fade) {
  ALint state = 0;
  alGetSourcei(c.source, AL_SOURCE_STATE, &state);
  float gain = 0;
  alGetSourcef(c.source, AL_GAIN, &gain);
  ALuint fresh = 0;
  if (fade && state == AL_PLAYING && gain > 0) fresh = take_source(s);
  if (fresh) {
    // The sound fades out on its own source; the channel goes on with a fresh one.
    Tail t;
    t.source = c.source;
    t.gain = gain;
    t.start = clock_of(s);
    if (c.stream) {
      std::copy_n(c.streambuf, STREAMBUFFERS, t.buffers);
      std::fill_n(c.streambuf, STREAMBUFFERS, 0u);
      c.freebufs.clear();
    }
    s->tails.push_back(t);
    c.source = fresh;
  } else {
    alSourceStop(c.source);
    alSourcei(c.source, AL_BUFFER, 0);
    if (c.stream) c.freebufs.assign(c.streambuf, c.streambuf + STREAMBUFFERS);
  }
  if (c.stream) {
    if (c.file) sf_close(c.file);
    c.file = nullptr;
  }
  c.used = false;
  c.sound = -1;
}

void free_tails(System* s) {
  for (Tail& t : s->tails) retire_tail(s, t);
  s->tails.clear();
  if (!s->sparesources.empty()) alDeleteSources(ALsizei(s->sparesources.size()), s->sparesources.data());
  s->sparesources.clear();
}

void free_channels(System* s) {
  for (Channel& c : s->channels) {
    if (c.used) stop_channel(s, c, false);
    if (c.streambuf[0]) alDeleteBuffers(STREAMBUFFERS, c.streambuf);
    if (c.source) alDeleteSources(1, &c.source);
    c = Channel{};
  }
  free_tails(s);
}

void drop_tails_of(System* s, ALuint buffer) {
  for (size_t i = 0; i < s->tails.size();) {
    ALint b = 0;
    alGetSourcei(s->tails[i].source, AL_BUFFER, &b);
    if (buffer && ALuint(b) == buffer) {
      retire_tail(s, s->tails[i]);
      s->tails[i] = s->tails.back();
      s->tails.pop_back();
    } else {
      i++;
    }
  }
}

void advance_ramps(System* s) {
  double now = clock_of(s), dt = std::max(0.0, now - s->lastservice);
  s->lastservice = now;
  for (size_t i = 0; i < s->tails.size();) {
    Tail& t = s->tails[i];
    double left = 1.0 - (now - t.start) / SOUNDLIB_FADESECONDS;
    ALint state = 0;
    alGetSourcei(t.source, AL_SOURCE_STATE, &state);
    if (left <= 0 || state != AL_PLAYING) {
      retire_tail(s, t);
      s->tails[i] = s->tails.back();
      s->tails.pop_back();
      continue;
    }
    alSourcef(t.source, AL_GAIN, float(t.gain * left));
    i++;
  }
  bool duckmoved = false;
  for (Group& g : s->groups) {
    if (!g.used || (g.under < 0 && g.duck == 1.0f)) continue;
    bool heard = false;  // a channel of the group under, playing
    for (const Channel& c : s->channels)
      if (c.used && c.group == g.under && !c.paused) heard = true;
    // In decibels, so that the way down and the way up sound even.
    const float floor = -60.0f;
    float at = g.duck > 0 ? std::max(floor, 20.0f * std::log10(g.duck)) : floor;
    float depth = g.duckgain > 0 ? std::max(floor, 20.0f * std::log10(g.duckgain)) : floor;
    float to = heard && g.under >= 0 ? depth : 0.0f;
    float time = to < at ? g.attack : g.release;
    float step = time > 0 ? float(-depth * dt / time) : 1e9f;
    float next = to < at ? std::max(to, at - step) : std::min(to, at + step);
    float duck = next >= 0.0f ? 1.0f : std::pow(10.0f, next / 20.0f);
    g.ducktarget = to >= 0.0f ? 1.0f : std::pow(10.0f, to / 20.0f);
    if (next == to) duck = g.ducktarget;
    if (duck != g.duck) duckmoved = true;
    g.duck = duck;
  }
  float step = float(dt / SOUNDLIB_FADESECONDS);
  for (Channel& c : s->channels) {
    if (!c.used) continue;
    bool moved = c.fade != c.fadeto;
    if (moved) c.fade = c.fadeto > c.fade ? std::min(c.fadeto, c.fade + step) : std::max(c.fadeto, c.fade - step);
    bool ramped = c.volume != c.volumeto;
    if (ramped) {
      float by = float(c.volumerate * dt);
      c.volume = c.volumeto > c.volume ? std::min(c.volumeto, c.volume + by) : std::max(c.volumeto, c.volume - by);
    }
    if (moved || ramped || (duckmoved && c.group > 0)) apply_gain(s, c);
    if (moved && c.fade == 0.0f && c.paused) alSourcePause(c.source);
  }
}

void service(System* s) {
  advance_ramps(s);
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
      stop_channel(s, c, false);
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
  c.volume = c.volumeto = 1.0f;
  c.fade = c.fadeto = 1.0f;
  c.group = 0;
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
  alSourcef(src, AL_MAX_GAIN, 4.0f);  // a volume above 1 is heard as asked
  apply_gain(s, c);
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
  advance_ramps(s);  // the fade is timed from now, not from the last service
  c->paused = paused != 0;
  ALint state = 0;
  alGetSourcei(c->source, AL_SOURCE_STATE, &state);
  if (c->paused) {
    // Down to silence first; the service pauses the source once there.
    c->fadeto = 0.0f;
    if (state != AL_PLAYING) c->fade = 0.0f;
    if (state == AL_PLAYING && c->fade == 0.0f) alSourcePause(c->source);
  } else {
    c->fadeto = 1.0f;
    // A playback never heard yet starts as it is; one heard before comes back in.
    if (state == AL_INITIAL || (c->stream && state == AL_STOPPED)) c->fade = 1.0f;
    if (state == AL_PAUSED || state == AL_INITIAL || (c->stream && state == AL_STOPPED)) alSourcePlay(c->source);
  }
  apply_gain(s, *c);
  s->wake.notify_all();  // the worker looks at the clock more often while this fades
  return FMOD_OK;
}

FMOD_RESULT FMOD_Channel_SetVolume(FMOD_CHANNEL* channel, float volume) {
  std::lock_guard<std::mutex> g(lock);
  System* s;
  Channel* c = find_channel(channel, &s);
  if (!c) return FMOD_ERR_INVALID_HANDLE;
  make_current(s);
  c->volume = c->volumeto = volume > 0 ? volume : 0.0f;
  apply_gain(s, *c);
  return FMOD_OK;
}

FMOD_RESULT soundlib_channel_ramp(FMOD_CHANNEL* channel, float volume, float seconds) {
  std::lock_guard<std::mutex> g(lock);
  System* s;
  Channel* c = find_channel(channel, &s);
  if (!c) return FMOD_ERR_INVALID_HANDLE;
  if (!(seconds >= 0)) return FMOD_ERR_INVALID_PARAM;
  make_current(s);
  advance_ramps(s);
  c->volumeto = volume > 0 ? volume : 0.0f;
  if (seconds == 0) c->volume = c->volumeto;
  c->volumerate = seconds > 0 ? std::fabs(c->volumeto - c->volume) / seconds : 0.0f;
  apply_gain(s, *c);
  s->wake.notify_all();
  return FMOD_OK;
}

FMOD_RESULT FMOD_Channel_SetChannelGroup(FMOD_CHANNEL* channel, FMOD_CHANNELGROUP* group) {
  std::lock_guard<std::mutex> g(lock);
  System* s;
  Channel* c = find_channel(channel, &s);
  if (!c) return FMOD_ERR_INVALID_HANDLE;
  System* owner = nullptr;
  int index = 0;
  if (!find_group(group, &owner, &index) || owner != s) return FMOD_ERR_INVALID_HANDLE;
  make_current(s);
  c->group = index;
  apply_gain(s, *c);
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
