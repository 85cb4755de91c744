// A small loudness meter: integrated loudness after EBU R128 and true peak, for the mix tool and the tests.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace meter {

const double SILENCE = -200.0;  // what a measurement of nothing reports

// One second-order section in direct form 1.
struct Section {
  double b0, b1, b2, a1, a2;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double run(double x) {
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// The K-weighting of ITU-R BS.1770 at any rate: a high shelf of about +4 dB above 1.5 kHz
// (the head), then a high-pass near 38 Hz (the ear's low-frequency roll-off).
inline Section headshelf(double rate) {
  const double f0 = 1681.974450955533, gaindb = 3.999843853973347, q = 0.7071752369554196;
  double k = std::tan(M_PI * f0 / rate), vh = std::pow(10.0, gaindb / 20.0), vb = std::pow(vh, 0.4996667741545416);
  double a0 = 1.0 + k / q + k * k;
  return Section{(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}
inline Section lowcut(double rate) {
  const double f0 = 38.13547087602444, q = 0.5003270373238773;
  double k = std::tan(M_PI * f0 / rate), a0 = 1.0 + k / q + k * k;
  return Section{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

// The K-weighted mean square, all channels summed, of every 400 ms block stepped by 100 ms:
// what both loudness readings are made of.
inline std::vector<double> blockpower(const float* samples, size_t frames, int channels, int rate) {
  size_t step = size_t(rate / 10);
  std::vector<double> steps;  // K-weighted energy of every 100 ms
  std::vector<Section> shelf(size_t(channels), headshelf(rate)), cut(size_t(channels), lowcut(rate));
  double sum = 0;
  for (size_t i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      double y = cut[size_t(c)].run(shelf[size_t(c)].run(samples[i * size_t(channels) + size_t(c)]));
      sum += y * y;
    }
    if ((i + 1) % step == 0) {
      steps.push_back(sum);
      sum = 0;
    }
  }
  std::vector<double> blocks;
  for (size_t j = 0; j + 4 <= steps.size(); ++j)
    blocks.push_back((steps[j] + steps[j + 1] + steps[j + 2] + steps[j + 3]) / double(4 * step));
  return blocks;
}

// Integrated loudness in LUFS of interleaved samples: K-weighted mean square per channel summed
// (all channels weigh 1), over 400 ms blocks stepped by 100 ms, gated absolutely at -70 LUFS and
// then relatively 10 LU under the mean of what passed.
inline double integrated(const float* samples, size_t frames, int channels, int rate) {
  std::vector<double> blocks = blockpower(samples, frames, channels, rate);
  auto lufs = [](double ms) { return ms > 0 ? -0.691 + 10.0 * std::log10(ms) : SILENCE; };
  auto gatedmean = [&](double gate, double* mean) {
    double total = 0;
    size_t n = 0;
    for (double z : blocks)
      if (lufs(z) > gate) {
        total += z;
        ++n;
      }
    *mean = n ? total / double(n) : 0;
    return n;
  };
  double mean;
  if (!gatedmean(-70.0, &mean)) return SILENCE;
  double relative = lufs(mean) - 10.0;
  if (!gatedmean(relative, &mean)) return SILENCE;
  return lufs(mean);
}

// Momentary loudness in LUFS: the K-weighted loudness of every 400 ms block stepped by 100 ms.
inline std::vector<double> momentary(const float* samples, size_t frames, int channels, int rate) {
  std::vector<double> out;
  for (double ms : blockpower(samples, frames, channels, rate))
    out.push_back(ms > 0 ? -0.691 + 10.0 * std::log10(ms) : SILENCE);
  return out;
}
inline double momentarymax(const float* samples, size_t frames, int channels, int rate) {
  std::vector<double> m = momentary(samples, frames, channels, rate);
  return m.empty() ? SILENCE : *std::max_element(m.begin(), m.end());
}

// The true magnitude around every frame of one channel: the largest of the sample and the three
// points after it of a four-times oversampling (a windowed-sinc interpolator), so that peaks
// falling between samples are seen.
inline std::vector<float> peaks(const float* samples, size_t frames, int channels, int channel) {
  const int UP = 4, HALF = 12;  // taps on either side of each output point, in input samples
  static const std::vector<double> taps = [] {
    std::vector<double> t;
    for (int p = 0; p < UP; ++p)
      for (int k = -HALF + 1; k <= HALF; ++k) {
        double x = double(k) - double(p) / UP;  // distance from the output point, in input samples
        double sinc = x == 0 ? 1.0 : std::sin(M_PI * x) / (M_PI * x);
        double window = 0.5 + 0.5 * std::cos(M_PI * x / HALF);  // Hann over the span
        t.push_back(sinc * window);
      }
    return t;
  }();
  std::vector<float> out(frames);
  for (size_t i = 0; i < frames; ++i) {
    double peak = std::fabs(samples[i * size_t(channels) + size_t(channel)]);
    for (int p = 1; p < UP; ++p) {
      double v = 0;
      const double* t = &taps[size_t(p) * 2 * HALF];
      for (int k = -HALF + 1; k <= HALF; ++k) {
        long j = long(i) + k;  // the output point lies p/UP after sample i
        if (j < 0 || j >= long(frames)) continue;
        v += t[k + HALF - 1] * samples[size_t(j) * size_t(channels) + size_t(channel)];
      }
      peak = std::max(peak, std::fabs(v));
    }
    out[i] = float(peak);
  }
  return out;
}

// True peak in dBTP over all channels.
inline double truepeak(const float* samples, size_t frames, int channels) {
  double peak = 0;
  for (int c = 0; c < channels; ++c)
    for (float v : peaks(samples, frames, channels, c)) peak = std::max(peak, double(v));
  return peak > 0 ? 20.0 * std::log10(peak) : SILENCE;
}

}  // namespace meter
