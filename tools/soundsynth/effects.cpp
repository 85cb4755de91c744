// The sounds of things and people: the scream, the prisoner, the clock, doors, the bookcase, footsteps.
#include <algorithm>
#include "pieces.h"
#include "voices.h"

namespace {
size_t at(double t) { return t <= 0 ? 0 : size_t(t * SR); }

// A point on a curve over the length of a sound: u in 0..1, value.
struct Point {
  double u, v;
};
double curve(const std::vector<Point>& c, double u) {
  if (u <= c.front().u) return c.front().v;
  for (size_t i = 1; i < c.size(); ++i)
    if (u <= c[i].u) {
      double k = (u - c[i - 1].u) / (c[i].u - c[i - 1].u);
      return c[i - 1].v + (c[i].v - c[i - 1].v) * (0.5 - 0.5 * std::cos(PI * k));
    }
  return c.back().v;
}

// Formants of a man's vowels: centre frequencies in Hz.
struct Vowel {
  double f[4];
};
const Vowel AA = {{820, 1250, 2600, 3400}};
const Vowel AH = {{700, 1150, 2450, 3200}};
const Vowel OH = {{500, 850, 2400, 3150}};
const Vowel OO = {{330, 760, 2300, 3050}};
const Vowel UH = {{600, 1050, 2400, 3200}};

struct Utterance {
  double t, dur;
  std::vector<Point> hz;  // pitch over the utterance
  Vowel from, to;
  double level;
  double rough;   // 0 smooth moan .. 1 torn scream
  double breath;  // share of breath noise
};

// A human voice: a glottal buzz through four formant filters, with jitter and roughness.
void voice(Buf& b, const Utterance& u, Rng& rng) {
  static const double gain[4] = {1.0, 0.75, 0.35, 0.22};
  Biquad form[4];
  OnePole tilt;
  tilt.set(1800 + 2500 * u.rough);
  double ph = 0, sub = 0, am = rng.uni(), jit = 0, jt = 0;
  size_t i0 = at(u.t), cnt = at(u.dur + 0.05);
  for (size_t k = 0; k < cnt; ++k) {
    double t = double(k) / SR, x = t / u.dur;
    if ((k & 31) == 0) {
      for (int i = 0; i < 4; ++i) {
        double fc = u.from.f[i] + (u.to.f[i] - u.from.f[i]) * std::min(1.0, x);
        form[i].bandpass(fc * (1 + 0.15 * u.rough), 6.0 - 2.5 * u.rough);
      }
      jt = rng.sym();
    }
    jit += (jt - jit) * 0.002;
    double f = curve(u.hz, x) * (1 + jit * (0.01 + 0.03 * u.rough));
    ph += f / SR;
    ph -= std::floor(ph);
    sub += f * 0.5 / SR;
    sub -= std::floor(sub);
    double src = blepsaw(ph, f / SR) + u.rough * 0.45 * blepsaw(sub, f * 0.5 / SR);
    // roughness: the folds flutter and the amplitude shakes
    src *= 1.0 - u.rough * 0.45 * (0.5 + 0.5 * tsin(am += rng.range(35, 75) / SR));
    src = tilt.run(src) + rng.sym() * u.breath;
    double v = 0;
    for (int i = 0; i < 4; ++i) v += form[i].run(src) * gain[i];
    double e = env(t, u.dur * 0.8, std::min(0.08, u.dur * 0.2), u.dur * 0.2 + 0.04);
    if (u.rough > 0.5) v = std::tanh(v * 2.5) / 2.5;
    b.add(i0 + k, v * e * u.level, 0);
  }
}

// Iron links knocking together.
void chains(Buf& b, double t0, double level, Rng& rng) {
  int links = 7 + int(rng.uni() * 4);
  double t = t0;
  for (int j = 0; j < links; ++j) {
    double f = rng.range(1700, 3200);
    double a = rng.range(0.3, 1.0) * level;
    static const double ratio[] = {1, 2.76, 5.4, 8.9};
    double ph[4] = {0, 0, 0, 0};
    size_t i0 = at(t), cnt = at(0.12);
    for (size_t k = 0; k < cnt; ++k) {
      double s = double(k) / SR, v = 0;
      for (int p = 0; p < 4; ++p) {
        if (f * ratio[p] > 11000) break;  // higher modes would only fold back as pings near the top of hearing
        v += std::exp(-s * (40 + 25 * p)) * tsin(ph[p] += f * ratio[p] / SR) / (p + 1);
      }
      b.add(i0 + k, v * a * 0.3, 0);
    }
    t += rng.range(0.03, 0.12);
  }
}

// One resonant knock of wood or iron: a set of modes, each with frequency, level and decay (s).
struct Mode {
  double f, a, decay;
};
void knock(Buf& b, double t0, const std::vector<Mode>& modes, double level, Rng& rng, double noise) {
  double len = 0;
  for (const Mode& m : modes) len = std::max(len, m.decay * 7);
  std::vector<double> ph(modes.size());
  for (double& p : ph) p = rng.uni();
  Biquad hp, lp;
  hp.highpass(2000, 0.7);
  lp.lowpass(9000, 0.7);  // the strike's noise stops short of the hiss at the top of hearing
  size_t i0 = at(t0), cnt = at(len);
  for (size_t k = 0; k < cnt; ++k) {
    double t = double(k) / SR, v = 0;
    for (size_t i = 0; i < modes.size(); ++i) v += modes[i].a * std::exp(-t / modes[i].decay) * tsin(ph[i] += modes[i].f / SR);
    v += lp.run(hp.run(rng.sym())) * noise * std::exp(-t * 900);
    b.add(i0 + k, v * level * std::min(1.0, t * 8000), 0);
  }
}

// Stick and slip of a dry hinge: a train of grabs at a wandering rate, ringing the wood.
void creak(Buf& b, double t0, double dur, const std::vector<Point>& rate, const std::vector<double>& body,
           double level, Rng& rng) {
  std::vector<Biquad> res(body.size());
  for (size_t i = 0; i < body.size(); ++i) res[i].bandpass(body[i], 18);
  double ph = 0, wob = 0, wt = 0;
  size_t i0 = at(t0), cnt = at(dur);
  for (size_t k = 0; k < cnt; ++k) {
    double t = double(k) / SR, u = t / dur;
    if ((k & 255) == 0) wt = rng.sym();
    wob += (wt - wob) * 0.001;
    double r = curve(rate, u) * (1 + 0.25 * wob);
    ph += r / SR;
    double x = 0;
    if (ph >= 1) {
      ph -= 1;
      x = rng.range(0.5, 1.0);
    }
    double v = 0;
    for (size_t i = 0; i < res.size(); ++i) v += res[i].run(x) / (1 + 0.35 * i);
    double e = env(t, dur - 0.15, 0.08, 0.15) * (0.7 + 0.3 * std::abs(wob));
    b.add(i0 + k, v * e * level * 3.0, 0);
  }
}

// The dull blow of something heavy against stone or a frame.
void thud(Buf& b, double t0, double level, double pitch, Rng& rng) {
  Biquad lp, wood;
  lp.lowpass(380, 0.8);
  wood.bandpass(pitch * 2.6, 5);
  double ph = 0;
  size_t i0 = at(t0), cnt = at(0.8);
  for (size_t k = 0; k < cnt; ++k) {
    double t = double(k) / SR;
    ph += pitch * (1 + 0.5 * std::exp(-t * 35)) / SR;
    double n = rng.sym();
    double v = tsin(ph) * std::exp(-t * 9) + lp.run(n) * std::exp(-t * 22) * 2.5 + wood.run(n) * std::exp(-t * 14) * 1.5;
    b.add(i0 + k, v * level * std::min(1.0, t * 2000), 0);
  }
}

// Wood dragged over a stone floor: a dry rasp in the mids, in grains, with no rumble under it.
void scrape(Buf& b, double t0, double dur, double level, Rng& rng) {
  Biquad lo, mid, high, soft;
  soft.lowpass(7000, 0.7);
  lo.bandpass(650, 1.3);
  mid.bandpass(1500, 1.8);
  high.bandpass(3300, 2.2);
  double grain = 0;
  size_t i0 = at(t0), cnt = at(dur);
  for (size_t k = 0; k < cnt; ++k) {
    double t = double(k) / SR;
    double bump = rng.uni();
    if (bump < 60.0 / SR) grain = rng.range(0.4, 1.0);  // the grain of the boards catching
    grain *= 0.9990;
    double n = soft.run(rng.sym());
    double e = env(t, dur - 0.35, 0.2, 0.35) * (0.35 + 0.65 * grain);
    b.add(i0 + k, (lo.run(n) * 0.9 + mid.run(n) * 0.8 + high.run(n) * 0.35) * e * level, 0);
  }
}

// The shoe on stone: heel strike, then the roll onto the toe.
void footstep(Buf& b, double t0, int who, double level, Rng& rng) {
  struct Foot {
    double heelf, heelq, heeldecay, thump, thumpf, toedelay, toelevel, toef, scuff;
  };
  static const Foot FEET[2] = {
      {520, 1.1, 0.035, 0.9, 85, 0.085, 0.5, 900, 0.10},    // Jeff: heavy boots
      {2100, 1.6, 0.018, 0.25, 140, 0.06, 0.35, 1700, 0.04},  // Orlena: light heeled shoes
  };
  const Foot& f = FEET[who];
  double var = rng.range(0.9, 1.1);
  for (int part = 0; part < 2; ++part) {
    double start = t0 + (part ? f.toedelay * rng.range(0.9, 1.1) : 0);
    double a = (part ? f.toelevel : 1.0) * level * rng.range(0.93, 1.0);
    Biquad bp, lp;
    bp.bandpass((part ? f.toef : f.heelf) * var, f.heelq);
    lp.lowpass(5000, 0.7);
    double ph = 0;
    size_t i0 = at(start), cnt = at(0.25);
    for (size_t k = 0; k < cnt; ++k) {
      double t = double(k) / SR, n = rng.sym();
      double hit = bp.run(n) * std::exp(-t / f.heeldecay) * 3.0;
      ph += f.thumpf * var / SR;
      double low = tsin(ph) * std::exp(-t * 45) * f.thump * (part ? 0.4 : 1.0);
      double sc = lp.run(n) * f.scuff * std::exp(-t * 18);
      b.add(i0 + k, (hit + low + sc) * a * std::min(1.0, t * 4000), 0);
    }
  }
}

const ReverbSettings STONECELL = {0.75, 0.7, 3.0, 0.03, 1.0};
const ReverbSettings CHAMBER = {0.7, 0.5, 1.6, 0.015, 0.9};
const ReverbSettings SMALLROOM = {0.3, 0.6, 0.5, 0.004, 0.35};
}  // namespace

Buf scream() {
  Rng rng(44);
  Buf b(4);
  // a man's cry torn out of him: it leaps up, holds shaking, and breaks as it dies
  voice(b, Utterance{0.02, 2.4, {{0, 300}, {0.06, 470}, {0.25, 560}, {0.6, 530}, {0.85, 400}, {1, 240}}, AA, AH, 1.0, 0.9, 0.12}, rng);
  voice(b, Utterance{0.03, 2.3, {{0, 295}, {0.06, 462}, {0.25, 548}, {0.6, 521}, {0.85, 392}, {1, 236}}, AA, UH, 0.5, 0.7, 0.08}, rng);
  voice(b, Utterance{2.45, 0.7, {{0, 180}, {1, 120}}, AH, UH, 0.25, 0.3, 0.2}, rng);  // the last breath
  highpass(b, 80);
  reverb(b, CHAMBER);
  trimtail(b, size_t(3.2 * SR));
  return b;
}

Buf ambientscream() {
  Rng rng(100);
  const double period = 24.0;
  Buf b(period + 6);
  const Utterance cries[] = {
      {0.8, 2.8, {{0, 150}, {0.4, 175}, {1, 120}}, OH, AH, 0.8, 0.15, 0.1},
      {6.5, 1.2, {{0, 300}, {0.3, 380}, {1, 250}}, AH, AA, 0.7, 0.5, 0.1},
      {9.0, 3.2, {{0, 130}, {0.5, 160}, {1, 110}}, OO, OH, 0.7, 0.1, 0.12},
      {13.5, 0.35, {{0, 220}, {1, 200}}, UH, UH, 0.4, 0.2, 0.3},
      {14.0, 0.35, {{0, 240}, {1, 210}}, UH, UH, 0.4, 0.2, 0.3},
      {14.5, 0.4, {{0, 230}, {1, 190}}, UH, OH, 0.45, 0.2, 0.3},
      {16.0, 1.8, {{0, 260}, {0.2, 420}, {0.6, 300}, {1, 220}}, AH, AA, 1.0, 0.6, 0.1},
      {20.5, 2.6, {{0, 140}, {0.5, 150}, {1, 100}}, OH, OO, 0.75, 0.12, 0.1},
  };
  for (const Utterance& u : cries) voice(b, u, rng);
  chains(b, 4.2, 0.6, rng);
  chains(b, 19.0, 0.5, rng);
  // heard through stone from far off: dull, and mostly the room
  for (auto* ch : {&b.l, &b.r}) {
    Biquad lp;
    lp.lowpass(2200, 0.7);
    for (auto& v : *ch) v = float(lp.run(v));
  }
  highpass(b, 70);
  reverb(b, STONECELL);
  foldloop(b, size_t(period * SR));
  return b;
}

Buf clocktick() {
  Rng rng(101);
  const double period = 2.0;  // tick and tock, one a second
  Buf b(period + 2);
  // the escapement's click, then the tall wooden case ringing on after it
  const std::vector<Mode> tick = {{1850, 1.0, 0.012}, {3300, 0.6, 0.008}, {5200, 0.3, 0.005}, {420, 0.5, 0.03}, {820, 0.4, 0.02},
                                  {230, 0.35, 0.08}, {610, 0.3, 0.06}};
  const std::vector<Mode> tock = {{1450, 1.0, 0.014}, {2700, 0.6, 0.009}, {4600, 0.3, 0.006}, {400, 0.55, 0.035}, {780, 0.4, 0.022},
                                  {215, 0.35, 0.085}, {580, 0.3, 0.065}};
  for (int s = 0; s < 2; ++s) {
    double t = 0.1 + s;
    knock(b, t, s ? tock : tick, 1.0, rng, 0.6);
    knock(b, t + 0.018, s ? tock : tick, 0.25, rng, 0.3);  // the escapement settling
  }
  reverb(b, SMALLROOM);
  foldloop(b, size_t(period * SR));
  return b;
}

Buf dooropen() {
  Rng rng(102);
  Buf b(3.5);
  knock(b, 0.02, {{1250, 1.0, 0.05}, {2900, 0.6, 0.03}, {4700, 0.3, 0.02}, {230, 0.8, 0.04}}, 0.45, rng, 1.0);  // the iron latch
  creak(b, 0.2, 1.75, {{0, 28}, {0.25, 55}, {0.5, 85}, {0.75, 60}, {1, 35}}, {620, 1150, 1850, 2900, 4100}, 1.8, rng);
  thud(b, 2.0, 0.7, 62, rng);
  chains(b, 2.02, 0.3, rng);  // the ring of the handle swinging
  highpass(b, 40);
  reverb(b, SMALLROOM);
  trimtail(b, size_t(2.6 * SR));
  return b;
}

Buf caseopen() {
  Rng rng(103);
  Buf b(4);
  // a hidden iron catch snaps back, and its plate chatters once
  knock(b, 0.02, {{2350, 1.0, 0.012}, {3900, 0.7, 0.008}, {5600, 0.45, 0.006}, {7400, 0.25, 0.004}, {1150, 0.5, 0.02}}, 0.8, rng, 1.2);
  knock(b, 0.075, {{2700, 0.8, 0.01}, {4400, 0.5, 0.006}, {6100, 0.3, 0.004}}, 0.35, rng, 0.8);
  // the wooden frame knocks as it comes free of the wall
  knock(b, 0.10, {{190, 0.5, 0.05}, {430, 1.0, 0.04}, {820, 0.7, 0.03}, {1380, 0.45, 0.02}, {2150, 0.25, 0.012}}, 0.7, rng, 0.6);
  scrape(b, 0.25, 2.5, 0.55, rng);
  creak(b, 0.35, 2.2, {{0, 14}, {0.3, 24}, {0.7, 30}, {1, 16}}, {520, 980, 1650, 2600, 3700}, 1.4, rng);  // the hinge
  // it swings home against its stop: wood on wood, with a little weight behind it
  knock(b, 2.85, {{160, 0.6, 0.06}, {380, 1.0, 0.045}, {710, 0.7, 0.03}, {1240, 0.4, 0.018}, {2300, 0.2, 0.01}}, 0.9, rng, 0.5);
  thud(b, 2.85, 0.35, 70, rng);
  highpass(b, 80);
  reverb(b, SMALLROOM);
  trimtail(b, size_t(3.4 * SR));
  return b;
}

size_t stepsperiod(int who) {
  static const double RATE[2] = {1.9, 2.2};  // steps per second
  return size_t(8 * SR / RATE[who] + 0.5);
}

Buf steps(int who) {
  Rng rng(uint64_t(110 + who));
  size_t period = stepsperiod(who);
  Buf b(double(period) / SR + 1.5);
  for (int s = 0; s < 8; ++s) {
    double t = double(period) / SR * s / 8 + 0.01;
    footstep(b, t, who, s % 2 ? 0.9 : 1.0, rng);  // one foot falls a little harder
  }
  highpass(b, 40);
  reverb(b, SMALLROOM);
  foldloop(b, period);
  return b;
}
