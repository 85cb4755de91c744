/*
 * Makes each instrument and noise sample by sample and adds it to a stereo buffer. A voice turns
 * its start and length into sample counts with at(), then loops: phases advance by frequency over
 * SR, an envelope and filters shape the sum, and the result is added at the start plus k.
 * Sustained voices add a release after n.dur, so they sound past the written length, while bells
 * and drums die away by their own decay. Harp and pizzicato share one string model, and the
 * timpani roll is a series of single strokes. Chance comes from the caller's Rng, so an extra draw
 * in one voice alters the notes played after it.
 */
#include "voices.h"
#include <algorithm>

namespace {
// Times before zero become sample 0. playline can ask for a start slightly below zero, and
// converting a negative double to size_t is undefined.
size_t at(double t) { return t <= 0 ? 0 : size_t(t * SR); }
double cents(double c) { return std::pow(2.0, c / 1200.0); }

// Slow random wander in -1..1, for pitch jitter and living amplitude.
struct Wander {
  double v = 0, target = 0, rate;
  int left = 0;
  explicit Wander(double hz) : rate(hz) {}
  // Must be called once per sample, since it counts its calls to keep time. A new target is drawn
  // about every SR / rate calls, and each call closes 4 * rate / SR of the distance, so v covers
  // some 98 percent of the way before the next target and turns without a jump.
  double run(Rng& rng) {
    if (left-- <= 0) {
      target = rng.sym();
      left = int(SR / rate);
    }
    v += (target - v) * (rate * 4.0 / SR);
    return v;
  }
};
}  // namespace

void organ(Buf& b, const Note& n, Rng& rng) {
  // principal 8' with 16', 4', 2 2/3', 2' and a celeste rank a hair sharp
  static const double ratio[] = {0.5, 1, 2, 3, 4, 6, 8};
  static const double amp[] = {0.30, 1.0, 0.50, 0.22, 0.26, 0.09, 0.07};
  double f = mtof(n.midi), rel = 0.35, len = n.dur + rel;
  // Two phases for each of the seven ranks: p for the plain pipe, p + 7 for its slightly sharp
  // twin. At 440 Hz the twin is 0.4 Hz higher, a slow beat of about 2.5 seconds.
  double ph[14];
  for (double& p : ph) p = rng.uni();
  Biquad chiff;
  chiff.bandpass(std::min(f * 3, 8000.0), 4);
  size_t i0 = at(n.t), cnt = at(len);
  for (size_t k = 0; k < cnt; ++k) {
    double t = double(k) / SR, e = env(t, n.dur, 0.07, rel), v = 0;
    for (int p = 0; p < 7; ++p) {
      double fp = f * ratio[p];
      // Stopping here instead of skipping one rank works only while the ratios are in rising
      // order.
      if (fp > 12000) break;
      v += amp[p] * tsin(ph[p] += fp / SR);
      v += 0.6 * amp[p] * tsin(ph[p + 7] += fp * 1.0009 / SR);
    }
    // The puff of air as the pipe speaks. It has its own fast decay and stays outside e, because
    // the envelope's attack would hide it just when it should be heard.
    double c = chiff.run(rng.sym()) * std::exp(-t * 30.0) * 1.5;
    b.add(i0 + k, (v * e * 0.22 + c) * n.vel, n.pan);
  }
}

// Four detuned saws are placed across the stereo field and filtered per side. A trem above 0 is
// the number of bow strokes per second and also shortens attack and release, so that short strokes
// stay distinct; 0 gives a sustained tone.
void strings(Buf& b, const Note& n, Rng& rng, double bright, double trem) {
  const int V = 4;
  static const double det[V] = {-9, -3, 4, 10};
  static const double pans[V] = {-0.6, 0.2, -0.2, 0.6};
  double f = mtof(n.midi), rel = trem > 0 ? 0.25 : 0.7, len = n.dur + rel;
  double ph[V], vr[V], vp[V];
  for (int v = 0; v < V; ++v) {
    ph[v] = rng.uni();
    vr[v] = rng.range(4.6, 5.9);
    vp[v] = rng.uni();
  }
  // First index the side, second the stage. Each filter keeps the memory of its own signal, so
  // left and right cannot share one.
  Biquad fl[2][2];
  double cut = std::min((f * 5 + 900) * bright, 9000.0);
  for (auto& ch : fl) {
    ch[0].lowpass(cut, 0.6);
    ch[1].lowpass(cut * 1.3, 0.8);
  }
  size_t i0 = at(n.t), cnt = at(len);
  // A longer note swells in more slowly: 1 second gives an attack of 0.30, and from 4 seconds on
  // it stays at 0.45.
  double attack = trem > 0 ? 0.05 : std::min(0.45, 0.25 + n.dur * 0.05);
  for (size_t k = 0; k < cnt; ++k) {
    double t = double(k) / SR, e = env(t, n.dur, attack, rel);
    double vib = 0.0028 * std::min(1.0, t / 0.6);
    double sl = 0, sr = 0;
    for (int v = 0; v < V; ++v) {
      double fv = f * cents(det[v]) * (1.0 + vib * tsin(vp[v] += vr[v] / SR));
      ph[v] += fv / SR;
      ph[v] -= std::floor(ph[v]);
      double s = blepsaw(ph[v], fv / SR);
      double a = (pans[v] + 1.0) * PI / 4.0;
      sl += s * std::cos(a);
      sr += s * std::sin(a);
    }
    double g = 1.0;
    if (trem > 0) {  // measured bow strokes: each stroke swells and eases
      double u = t * trem;
      u -= std::floor(u);
      g = 0.55 + 0.45 * std::sin(PI * u);
    }
    double ga = e * g * n.vel * 0.16;
    // Sine and cosine keep the loudness even across the field. The 1.414 brings both sides to
    // about 1 at pan 0, so a centred note leaves the spread of the four saws as it is.
    double pl = std::cos((n.pan + 1) * PI / 4) * 1.414, pr = std::sin((n.pan + 1) * PI / 4) * 1.414;
    b.add2(i0 + k, fl[0][1].run(fl[0][0].run(sl)) * ga * pl, fl[1][1].run(fl[1][0].run(sr)) * ga * pr);
  }
}

void violin(Buf& b, const Note& n, Rng& rng) {
  double f = mtof(n.midi), rel = 0.35, len = n.dur + rel;
  // The phases are drawn in statements of their own, which fixes the order in which they leave the
  // random stream.
  double ph0 = rng.uni();
  double ph1 = rng.uni();
  double vph = rng.uni();
  double ph[2] = {ph0, ph1};
  Biquad body[3], lp;
  body[0].bandpass(290, 2.0);
  body[1].bandpass(1050, 1.5);
  body[2].bandpass(2800, 1.8);
  lp.lowpass(std::min(f * 8, 7500.0), 0.7);
  Wander w(3.0), drift(0.6);
  // no two notes bowed alike: the vibrato's speed and width, and a slow wander of the pitch
  double rate = rng.range(5.0, 6.2);
  double width = rng.range(0.0042, 0.0068);
  size_t i0 = at(n.t), cnt = at(len);
  for (size_t k = 0; k < cnt; ++k) {
    double t = double(k) / SR, e = env(t, n.dur, 0.13, rel);
    // The note starts straight: no vibrato for 0.15 seconds, then it widens to full at 0.55.
    double vib = width * std::min(1.0, std::max(0.0, (t - 0.15) / 0.4));
    double wobble = w.run(rng);
    double wander = drift.run(rng);
    double fm = 1.0 + vib * tsin(vph += rate / SR) + 0.001 * wobble + 0.0018 * wander;
    double s = 0;
    for (int v = 0; v < 2; ++v) {
      double fv = f * fm * (v ? cents(3) : cents(-3));
      ph[v] += fv / SR;
      ph[v] -= std::floor(ph[v]);
      s += blepsaw(ph[v], fv / SR);
    }
    // The bow noise is mixed in before the filters, so it takes on the colour of the body like the
    // string itself.
    s = lp.run(s + rng.sym() * 0.05);
    double o = s * 0.5 + body[0].run(s) * 0.8 + body[1].run(s) * 1.0 + body[2].run(s) * 0.6;
    b.add(i0 + k, o * e * n.vel * 0.2, n.pan);
  }
}

void flute(Buf& b, const Note& n, Rng& rng) {
  double f = mtof(n.midi), rel = 0.2, len = n.dur + rel;
  double p = rng.uni();
  double vph = rng.uni();
  Biquad breath;
  breath.bandpass(std::min(f * 2, 9000.0), 2.5);
  size_t i0 = at(n.t), cnt = at(len);
  Wander drift(0.5);
  double rate = rng.range(4.5, 5.6);
  double width = rng.range(0.003, 0.005);
  for (size_t k = 0; k < cnt; ++k) {
    double t = double(k) / SR, e = env(t, n.dur, 0.09, rel);
    double vib = std::min(1.0, t / 0.5);
    double wander = drift.run(rng);
    double fm = 1.0 + width * vib * tsin(vph += rate / SR) + 0.0012 * wander;
    p += f * fm / SR;
    // The overtones are multiples of the one phase p, so vibrato and drift move them together and
    // they stay in tune with the fundamental.
    double s = tsin(p) + 0.22 * tsin(2 * p + 0.1) + 0.07 * tsin(3 * p);
    s *= 1.0 + 0.06 * vib * tsin(vph + 0.25);
    s += breath.run(rng.sym()) * (0.25 + 0.6 * std::exp(-t * 12));
    b.add(i0 + k, s * e * n.vel * 0.28, n.pan);
  }
}

void choir(Buf& b, const Note& n, Rng& rng, bool oo) {
  // formant centres, gains and widths of "ah" and "oo"; high voices sit a little higher
  static const double ah[4][3] = {{760, 1.0, 7}, {1180, 0.6, 9}, {2600, 0.25, 14}, {3300, 0.15, 16}};
  static const double uu[4][3] = {{330, 1.0, 7}, {800, 0.4, 9}, {2300, 0.08, 14}, {3000, 0.05, 16}};
  const double (*fm)[3] = oo ? uu : ah;
  // Notes above d4 (62) get formants 12 percent higher, so 760 Hz becomes about 851. A note on 62
  // itself is not shifted.
  double f = mtof(n.midi), shift = n.midi > 62 ? 1.12 : 1.0;
  Biquad form[4];
  for (int i = 0; i < 4; ++i) form[i].bandpass(fm[i][0] * shift, fm[i][2]);
  const int S = 3;
  double ph[S], vp[S], vr[S], det[S] = {-7, 1, 6};
  Wander wn[S] = {Wander(2.5), Wander(2.8), Wander(3.1)};
  for (int s = 0; s < S; ++s) {
    ph[s] = rng.uni();
    vp[s] = rng.uni();
    vr[s] = rng.range(4.5, 5.6);
  }
  double rel = 0.9, len = n.dur + rel;
  size_t i0 = at(n.t), cnt = at(len);
  OnePole tilt;
  tilt.set(2500);
  for (size_t k = 0; k < cnt; ++k) {
    double t = double(k) / SR, e = env(t, n.dur, 0.5, rel), src = 0;
    for (int s = 0; s < S; ++s) {
      double fv = f * cents(det[s]) * (1 + 0.004 * tsin(vp[s] += vr[s] / SR) + 0.002 * wn[s].run(rng));
      ph[s] += fv / SR;
      ph[s] -= std::floor(ph[s]);
      src += blepsaw(ph[s], fv / SR);
    }
    src = tilt.run(src) + rng.sym() * 0.08;
    double v = 0;
    for (int i = 0; i < 4; ++i) v += form[i].run(src) * fm[i][1];
    b.add(i0 + k, v * e * n.vel * 0.55, n.pan);
  }
}

void brass(Buf& b, const Note& n, Rng& rng) {
  double f = mtof(n.midi), rel = 0.3, len = n.dur + rel;
  double ph0 = rng.uni();
  double ph1 = rng.uni();
  double ph[2] = {ph0, ph1};
  Biquad lp[2];
  size_t i0 = at(n.t), cnt = at(len);
  for (size_t k = 0; k < cnt; ++k) {
    double t = double(k) / SR, e = env(t, n.dur, 0.06, rel);
    if ((k & 31) == 0) {  // the bell of the horn opens as the note speaks
      // Starts at 0.55, rises to about 1.22 after 0.05 seconds and sinks back to 0.55. Since n.vel
      // scales the cutoff too, a softer note is also darker, not just quieter.
      double open = 0.55 + 0.9 * std::exp(-t * 6) * std::min(1.0, t / 0.05);
      double cut = std::min(f * (1.5 + 7 * open * n.vel), 8000.0);
      lp[0].lowpass(cut, 0.7);
      lp[1].lowpass(cut, 0.7);
    }
    double s = 0;
    for (int v = 0; v < 2; ++v) {
      double fv = f * (v ? cents(4) : cents(-4));
      ph[v] += fv / SR;
      ph[v] -= std::floor(ph[v]);
      s += blepsaw(ph[v], fv / SR);
    }
    s = lp[1].run(lp[0].run(s));
    b.add(i0 + k, s * e * n.vel * 0.3, n.pan);
  }
}

void bell(Buf& b, const Note& n, Rng& rng, double decay) {
  // partials of a cast bell relative to the strike note: hum, prime, minor third, fifth, nominal...
  static const double ratio[] = {0.5, 1.0, 1.19, 1.5, 2.0, 2.51, 2.66, 3.01, 4.1, 5.4};
  static const double amp[] = {0.55, 0.7, 0.55, 0.25, 0.9, 0.3, 0.25, 0.2, 0.12, 0.07};
  static const double dec[] = {1.0, 0.6, 0.5, 0.35, 0.3, 0.2, 0.18, 0.15, 0.1, 0.07};
  // The partial with ratio 2.0 is the one heard as the note, so halving f puts that partial on the
  // written pitch.
  double f = mtof(n.midi) * 0.5;  // the nominal sounds as the written note
  double len = decay * 1.1;
  double ph[20], beat[10];
  for (double& p : ph) p = rng.uni();
  for (double& x : beat) x = rng.range(0.3, 1.4);
  size_t i0 = at(n.t), cnt = at(len);
  Biquad click;
  click.bandpass(3500, 1.5);
  for (size_t k = 0; k < cnt; ++k) {
    double t = double(k) / SR, v = 0;
    // The bell ignores n.dur. After decay the sound is brought down to zero over the last tenth:
    // with decay 8, from 8 to 8.8 seconds, so the buffer is not left with a step.
    double fade = t > decay ? std::max(0.0, 1.0 - (t - decay) / (0.1 * decay)) : 1.0;
    for (int p = 0; p < 10; ++p) {
      double fp = f * ratio[p];
      if (fp > 15000) break;
      double e = std::exp(-t / (decay * dec[p] * 0.3));
      // A partial this faint cannot return, as its envelope only falls, so its phase may stand
      // still.
      if (e < 1e-4) continue;
      v += amp[p] * e * (tsin(ph[2 * p] += fp / SR) + 0.7 * tsin(ph[2 * p + 1] += (fp + beat[p]) / SR));
    }
    v += click.run(rng.sym()) * std::exp(-t * 200) * 2;
    b.add(i0 + k, v * fade * n.vel * 0.16 * std::min(1.0, t * 2000), n.pan);
  }
}

void celesta(Buf& b, const Note& n, Rng& rng) {
  static const double ratio[] = {1, 2, 3, 4.02};
  static const double amp[] = {1, 0.12, 0.15, 0.22};
  static const double dec[] = {1.4, 0.5, 0.35, 0.22};
  double f = mtof(n.midi), len = 2.2;
  double ph[4];
  for (double& p : ph) p = rng.uni();
  size_t i0 = at(n.t), cnt = at(len);
  for (size_t k = 0; k < cnt; ++k) {
    double t = double(k) / SR, v = 0;
    for (int p = 0; p < 4; ++p) v += amp[p] * std::exp(-t / dec[p]) * tsin(ph[p] += f * ratio[p] / SR);
    double d = n.dur + 0.15;  // the damper falls when the key is let go
    double damp = t < d ? 1.0 : std::exp(-(t - d) * 6);
    b.add(i0 + k, v * damp * n.vel * 0.3 * std::min(1.0, t * 1500), n.pan);
  }
}

namespace {
// Karplus-Strong string with an allpass for exact tuning.
void pluck(Buf& b, const Note& n, Rng& rng, double t60, double bright, double len, double gain) {
  double f = mtof(n.midi);
  // One trip round the loop must last one period. Averaging two neighbouring samples already
  // delays by half a sample, hence the 0.5.
  double L = double(SR) / f - 0.5;
  int N = int(L);
  double frac = L - N;
  // Keeps the fraction between 0.1 and 1.1, because near 0 the allpass coefficient nears 1 and the
  // filter settles slowly. A loop of 100.3 samples gives N = 100 and c = 0.7 / 1.3, about 0.54;
  // 100.05 becomes 99 and 1.05.
  if (frac < 0.1) { N -= 1; frac += 1.0; }
  double c = (1 - frac) / (1 + frac);
  std::vector<double> d(size_t(N), 0.0);
  OnePole lp;
  lp.set(std::min(200 + bright * 6000, 12000.0));
  for (auto& x : d) x = lp.run(rng.sym());
  // A constant offset passes the averaging untouched and would linger in the loop, so the noise
  // burst is centred on zero first.
  double mean = 0;
  for (double x : d) mean += x;
  mean /= N;
  for (auto& x : d) x -= mean;
  // The loss per trip. After t60 seconds the string has made t60 * f trips, which multiply to
  // 0.001, or 60 dB down.
  double rho = std::pow(0.001, 1.0 / (t60 * f));
  double apx = 0, apy = 0, prev = 0;
  size_t i0 = at(n.t), cnt = at(len);
  size_t idx = 0;
  Biquad body;
  body.highpass(60, 0.7);
  for (size_t k = 0; k < cnt; ++k) {
    double x = d[idx];
    double avg = 0.5 * (x + prev) * rho;
    prev = x;
    double y = c * avg + apx - c * apy;  // first-order allpass for the fractional sample
    apx = avg;
    apy = y;
    d[idx] = y;
    if (++idx >= d.size()) idx = 0;
    double t = double(k) / SR;
    double fade = t < len - 0.05 ? 1.0 : std::max(0.0, (len - t) / 0.05);
    b.add(i0 + k, body.run(x) * fade * n.vel * gain, n.pan);
  }
}
}  // namespace

void harp(Buf& b, const Note& n, Rng& rng) {
  double t60 = n.midi < 55 ? 4.0 : n.midi < 70 ? 2.8 : 1.8;
  // Low strings ring longer, and at least 80 percent of t60 is rendered even for a short note:
  // midi 50 sounds for 3.2 seconds or more. A louder pluck is also brighter.
  pluck(b, n, rng, t60, 0.35 + 0.3 * n.vel, std::max(n.dur, t60 * 0.8), 1.6);
}

void pizz(Buf& b, const Note& n, Rng& rng) { pluck(b, n, rng, 0.45, 0.25, 0.6, 1.75); }

void timpani(Buf& b, const Note& n, Rng& rng) {
  static const double ratio[] = {1.0, 1.5, 1.98, 2.44, 2.9};
  static const double amp[] = {1.0, 0.5, 0.3, 0.18, 0.1};
  static const double dec[] = {1.8, 1.0, 0.7, 0.5, 0.35};
  double f = mtof(n.midi) * 2, len = 2.5;  // the lowest mode sits an octave above the pitch heard
  double ph[5];
  for (double& p : ph) p = rng.uni();
  Biquad thump;
  thump.lowpass(900, 0.8);
  size_t i0 = at(n.t), cnt = at(len);
  for (size_t k = 0; k < cnt; ++k) {
    double t = double(k) / SR, v = 0;
    double glide = 1.0 + 0.03 * std::exp(-t * 25);  // the head is tighter right after the stroke
    for (int p = 0; p < 5; ++p) v += amp[p] * std::exp(-t / dec[p]) * tsin(ph[p] += f * ratio[p] * glide / SR);
    v += thump.run(rng.sym()) * std::exp(-t * 60) * 2.5;
    b.add(i0 + k, v * n.vel * 0.35 * std::min(1.0, t * 3000), n.pan);
  }
}

// About 15 strokes a second, each a full timpani note, so the last ones ring on after n.dur.
// Loudness runs from v0 to v1; n.vel is not used.
void timproll(Buf& b, const Note& n, Rng& rng, double v0, double v1) {
  double step = 1.0 / 15.0;
  for (double t = 0; t < n.dur; t += step) {
    double u = t / n.dur;
    double v = (v0 + (v1 - v0) * u) * rng.range(0.8, 1.0);
    double late = rng.range(0, 0.006);
    double side = rng.range(-0.05, 0.05);
    timpani(b, Note{n.t + t + late, 0.1, n.midi, v * 0.55, n.pan + side}, rng);
  }
}

void drone(Buf& b, const Note& n, Rng& rng) {
  double f = mtof(n.midi), rel = 2.0, len = n.dur + rel;
  double ph[3];
  for (double& p : ph) p = rng.uni();
  double lfo = rng.uni();
  Biquad lp;
  size_t i0 = at(n.t), cnt = at(len);
  for (size_t k = 0; k < cnt; ++k) {
    double t = double(k) / SR, e = env(t, n.dur, 1.5, rel);
    // The filter is reset every 64 samples, and lfo moves by 64 samples' worth each time. Both
    // numbers must change together or the breathing changes speed.
    if ((k & 63) == 0) {
      lp.lowpass(f * (2.5 + 1.5 * tsin(lfo)), 1.2);
      lfo += 0.11 * 64.0 / SR;  // the filter breathes about once in nine seconds
    }
    ph[0] += f / SR;
    ph[1] += f * 1.003 / SR;
    ph[1] -= std::floor(ph[1]);
    ph[2] += f * 0.5 / SR;
    double s = tsin(ph[0]) * 0.6 + lp.run(blepsaw(ph[1], f / SR)) * 0.7 + tsin(ph[2]) * 0.35;
    b.add(i0 + k, s * e * n.vel * 0.1, n.pan);
  }
}

void wind(Buf& b, double t0, double dur, double level, Rng& rng) {
  Biquad bp[2];
  Wander centre[2] = {Wander(0.3), Wander(0.35)}, gust[2] = {Wander(0.5), Wander(0.6)};
  size_t i0 = at(t0), cnt = at(dur);
  for (size_t k = 0; k < cnt; ++k) {
    // The release begins 1.5 seconds before the end, so the wind is silent by dur.
    double t = double(k) / SR, e = env(t, dur - 1.5, 1.5, 1.5);
    double o[2];
    for (int c = 0; c < 2; ++c) {
      // The wanders run on every sample although the filter is retuned every 32, because they tell
      // time by their calls.
      double cv = centre[c].run(rng);
      double gv = gust[c].run(rng);
      if ((k & 31) == 0) bp[c].bandpass(450 + 300 * cv, 5);
      o[c] = bp[c].run(rng.sym()) * (0.6 + 0.4 * gv) * e * level * 1.5;
    }
    b.add2(i0 + k, o[0], o[1]);
  }
}

void rain(Buf& b, double t0, double dur, double level, Rng& rng) {
  Biquad hp[2], lp[2];
  for (int c = 0; c < 2; ++c) {
    hp[c].highpass(1500, 0.7);
    lp[c].lowpass(7000, 0.7);
  }
  size_t i0 = at(t0), cnt = at(dur);
  for (size_t k = 0; k < cnt; ++k) {
    double t = double(k) / SR, e = env(t, dur - 2.0, 2.0, 2.0);
    double o[2];
    for (int c = 0; c < 2; ++c) {
      double x = rng.sym() * 0.3;
      // Drawn for each sample and side. One in 500 gets a sharp spike, which the filters turn into
      // a single drop.
      double drop = rng.uni();
      if (drop < 0.002) x += rng.sym() * 3.0;  // single drops on stone
      o[c] = lp[c].run(hp[c].run(x)) * e * level;
    }
    b.add2(i0 + k, o[0], o[1]);
  }
}

void thunder(Buf& b, double t0, double level, Rng& rng) {
  // a near crack, then the roll: bursts of brown noise arriving later and softer
  double len = 6.0;
  Biquad lp[2], crack[2];
  for (int c = 0; c < 2; ++c) {
    lp[c].lowpass(260, 0.7);
    crack[c].lowpass(2500, 0.7);
  }
  std::vector<double> bt, ba;
  for (double t = 0.05; t < 4.2; t += rng.range(0.12, 0.5)) {
    bt.push_back(t);
    ba.push_back(rng.range(0.4, 1.0) * std::exp(-t * 0.7));
  }
  double brown[2] = {0, 0};
  size_t i0 = at(t0), cnt = at(len);
  for (size_t k = 0; k < cnt; ++k) {
    double t = double(k) / SR, e = 0;
    for (size_t j = 0; j < bt.size(); ++j) {
      double u = t - bt[j];
      if (u > 0) e += ba[j] * (1 - std::exp(-u * 30)) * std::exp(-u * 2.2);
    }
    // Fades the last half second, so that rolls still sounding reach zero at 6 seconds. The crack
    // below is not scaled by e: it comes at once, before the first burst at 0.05.
    e *= std::min(1.0, (len - t) / 0.5);
    double o[2];
    for (int c = 0; c < 2; ++c) {
      // A running sum of noise gives the deep rumble; the 0.995 leaks a little away each time, so
      // the sum cannot grow without bound.
      brown[c] = brown[c] * 0.995 + rng.sym() * 0.1;
      o[c] = lp[c].run(brown[c]) * e * 3.0 + crack[c].run(rng.sym()) * std::exp(-t * 18) * 0.5;
    }
    b.add2(i0 + k, o[0] * level, o[1] * level);
  }
}

void heartbeat(Buf& b, double t0, double level) {
  for (int beat = 0; beat < 2; ++beat) {
    double f = beat ? 48 : 58, a = beat ? 0.7 : 1.0, len = 0.22, start = t0 + beat * 0.24;
    double ph = 0;
    size_t i0 = at(start), cnt = at(len);
    for (size_t k = 0; k < cnt; ++k) {
      double t = double(k) / SR;
      // Each thud drops in pitch like a struck skin: the first begins at 58 * 1.6, about 93 Hz,
      // and settles towards 58. The second, 0.24 seconds later, is lower and softer.
      ph += f * (1 + 0.6 * std::exp(-t * 30)) / SR;
      double e = std::min(1.0, t * 300) * std::exp(-t * 22);
      b.add(i0 + k, tsin(ph) * e * a * level, 0);
    }
  }
}
