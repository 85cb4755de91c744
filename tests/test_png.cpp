// Image files: PNGs of every colour type, written by ImageMagick, decode to packed ARGB.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "gfx/gfx.h"
#include "testutil.h"

namespace {

std::string dir;

// Writes raw samples and lets ImageMagick encode them, so the decoder meets a real encoder.
std::string magick(const std::string& name, const std::string& raw, const std::string& input,
                   const std::string& output) {
  std::string rawpath = dir + "/" + name + ".raw", png = dir + "/" + name + ".png";
  std::ofstream(rawpath, std::ios::binary) << raw;
  std::string cmd = "convert " + input + ":" + rawpath + " " + output + png + " 2>/dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return png;
}

class Png : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { dir = scratchdir("png"); }
  static std::vector<uint32_t> load(const std::string& path, unsigned long w, unsigned long h) {
    std::vector<uint32_t> out;
    unsigned long width = 0, height = 0;
    EXPECT_FALSE(gfx::loadImage(out, width, height, path)) << path;
    EXPECT_EQ(width, w);
    EXPECT_EQ(height, h);
    return out;
  }
};

TEST_F(Png, EveryColourTypeDecodesToArgb) {
  struct Case {
    const char* name;
    std::string raw;
    const char* input;   // ImageMagick's raw reader and geometry
    const char* output;  // encoder options and output format prefix
    unsigned long w;
    std::vector<uint32_t> want;
  };
  const Case cases[] = {
      {"rgba", std::string("\xff\x00\x00\xff\x00\x00\xff\x80", 8), "-size 2x1 -depth 8 rgba",
       "PNG32:", 2, {0xFFFF0000, 0x800000FF}},
      {"rgb", std::string("\x10\x20\x30\xff\xfe\xfd", 6), "-size 2x1 -depth 8 rgb", "PNG24:", 2,
       {0xFF102030, 0xFFFFFEFD}},
      {"gray8", std::string("\x80\x00\xff\x40", 4), "-size 4x1 -depth 8 gray",
       "-define png:color-type=0 -define png:bit-depth=8 ", 4,
       {0xFF808080, 0xFF000000, 0xFFFFFFFF, 0xFF404040}},
      {"gray2", std::string("\x00\x55\xaa\xff", 4), "-size 4x1 -depth 8 gray",
       "-define png:color-type=0 -define png:bit-depth=2 ", 4,
       {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF}},
      {"grayalpha", std::string("\x80\x40\x20\xff", 4), "-size 2x1 -depth 8 graya",
       "-define png:color-type=4 ", 2, {0x40808080, 0xFF202020}},
      {"rgb16", std::string("\x12\x34\xab\xcd\x00\xff\xff\x00\x00\x00\x80\x01", 12),
       "-size 2x1 -depth 16 -endian MSB rgb", "PNG48:", 2, {0xFF12AB00, 0xFFFF0080}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string png = magick(c.name, c.raw, c.input, c.output);
    EXPECT_EQ(load(png, c.w, 1), c.want);
  }
}

TEST_F(Png, TransparencyFromPaletteAndColourKey) {
  std::string raw("\xff\x00\x00\x00\x00\xff", 6);
  std::string pal = magick("pal", raw, "-size 2x1 -depth 8 rgb", "-transparent blue PNG8:");
  EXPECT_EQ(load(pal, 2, 1), (std::vector<uint32_t>{0xFFFF0000, 0x000000FF}));
  std::string key = magick("key", raw, "-size 2x1 -depth 8 rgb",
                           "-transparent blue -define png:color-type=2 ");
  EXPECT_EQ(load(key, 2, 1), (std::vector<uint32_t>{0xFFFF0000, 0x000000FF}));
}

TEST_F(Png, InterlacedMatchesPlain) {
  std::string raw;
  for (int i = 0; i < 13 * 11; i++) {
    raw += char(i * 7);
    raw += char(i * 3 + 1);
    raw += char(255 - i);
    raw += char(0xff);
  }
  std::string plain = magick("plain", raw, "-size 13x11 -depth 8 rgba", "PNG32:");
  std::string adam7 = magick("adam7", raw, "-size 13x11 -depth 8 rgba", "-interlace PNG PNG32:");
  std::vector<uint32_t> a = load(plain, 13, 11), b = load(adam7, 13, 11);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a[12], 0xFF5425F3u);  // pixel 12: 84, 37, 243
}

TEST_F(Png, BadFilesFailAndLeaveTheVectorAlone) {
  std::string good = magick("good", std::string(4, '\x7f'), "-size 1x1 -depth 8 rgba", "PNG32:");
  std::vector<unsigned char> bytes;
  gfx::loadFile(bytes, good);
  ASSERT_GT(bytes.size(), 40u);
  std::string damagedsig = bytes.size() ? std::string(bytes.begin(), bytes.end()) : "";
  damagedsig[1] = 'X';
  std::string damageddata(bytes.begin(), bytes.end());
  size_t idat = damageddata.find("IDAT");
  ASSERT_NE(idat, std::string::npos);
  damageddata[idat + 6] ^= 0x55;  // inside the compressed image data
  std::string truncated(bytes.begin(), bytes.begin() + bytes.size() / 2);

  struct { const char* name; std::string content; bool write; } cases[] = {
      {"empty", "", true},         {"missing", "", false},
      {"signature", damagedsig, true}, {"damaged", damageddata, true},
      {"truncated", truncated, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = dir + "/bad-" + c.name + ".png";
    if (c.write) std::ofstream(path, std::ios::binary) << c.content;
    std::vector<uint32_t> out = {1, 2, 3};
    unsigned long w = 0, h = 0;
    EXPECT_TRUE(gfx::loadImage(out, w, h, path));
    EXPECT_EQ(out, (std::vector<uint32_t>{1, 2, 3}));
  }
}

TEST_F(Png, SavedImagesReadBack) {
  std::vector<unsigned char> rgba = {1, 2, 3, 255, 250, 128, 0, 7};
  std::string path = dir + "/saved.png";
  ASSERT_FALSE(gfx::savePNG(path, rgba, 2, 1));
  EXPECT_EQ(load(path, 2, 1), (std::vector<uint32_t>{0xFF010203, 0x07FA8000}));
  EXPECT_TRUE(gfx::savePNG(path, rgba, 3, 1));  // size mismatch is refused
}

// Damaged files of a few dozen bytes: a chunk claiming nearly 2 GiB, or a header claiming
// far more pixels than the data could hold. Each must fail without libpng or the decoder
// taking memory out of proportion to the file.
void be32(std::string& s, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) s += char((v >> shift) & 0xFF);
}
std::string chunk(const std::string& type, const std::string& data, uint32_t length) {
  std::string s, body = type + data;
  be32(s, length);
  s += body;
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : body) {
    crc ^= b;
    for (int k = 0; k < 8; k++) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  be32(s, ~crc);
  return s;
}
std::string header(uint32_t w, uint32_t h) {
  std::string ihdr;
  be32(ihdr, w);
  be32(ihdr, h);
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, not interlaced
  return "\x89PNG\r\n\x1a\n" + chunk("IHDR", ihdr, 13);
}
// A 1x1 palette image built byte by byte: encoders refuse to write an index past the palette,
// but a damaged or hostile file can hold one.
std::string writepalette(const std::string& name, int entries, unsigned char index) {
  std::string ihdr;
  be32(ihdr, 1);
  be32(ihdr, 1);
  ihdr += std::string("\x08\x03\x00\x00\x00", 5);  // 8-bit palette, not interlaced
  std::string plte = std::string("\x0a\x14\x1e\x28\x32\x3c", 6).substr(0, 3 * entries);
  // One row: filter byte 0 and the index, in a zlib stream of one stored block.
  std::string row = {'\0', char(index)};
  uint32_t a = 1, b = 0;
  for (unsigned char c : row) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  std::string idat = std::string("\x78\x01\x01\x02\x00\xfd\xff", 7) + row;
  be32(idat, (b << 16) | a);
  std::string bytes = "\x89PNG\r\n\x1a\n" + chunk("IHDR", ihdr, 13) + chunk("PLTE", plte, plte.size()) +
                      chunk("IDAT", idat, idat.size()) + chunk("IEND", "", 0);
  std::string path = dir + "/" + name + ".png";
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

TEST_F(Png, PaletteIndexPastThePaletteFails) {
  EXPECT_EQ(load(writepalette("inside", 2, 1), 1, 1), (std::vector<uint32_t>{0xFF28323C}));
  std::vector<uint32_t> out;
  unsigned long w = 0, h = 0;
  EXPECT_TRUE(gfx::loadImage(out, w, h, writepalette("outside", 1, 1)));
}

// The most memory the process held at once while f ran, above what it held before, in kB.
template <class F>
long peakgrowth(F f) {
  auto status = [](const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
      if (line.rfind(key, 0) == 0) return atol(line.c_str() + strlen(key));
    return -1L;
  };
  std::ofstream("/proc/self/clear_refs") << "5";  // restarts the peak from the current size
  long before = status("VmRSS:");
  f();
  return status("VmHWM:") - before;
}

TEST_F(Png, DamagedSizesKeepMemoryBounded) {
  struct { const char* name; std::string bytes; } cases[] = {
      {"text", header(1, 1) + chunk("tEXt", "ab", 0x7FFFFFF0u)},
      {"compressed text", header(1, 1) + chunk("zTXt", "ab", 0x7FFFFFF0u)},
      {"international text", header(1, 1) + chunk("iTXt", "ab", 0x7FFFFFF0u)},
      {"suggested palette", header(1, 1) + chunk("sPLT", "ab", 0x7FFFFFF0u)},
      {"huge picture", header(8192, 8192) + chunk("IDAT", std::string(16, '\0'), 16)},
  };
  long firstgrowth = peakgrowth([] {});
  ASSERT_GE(firstgrowth, 0) << "no /proc/self/status to measure with";
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<unsigned char> out;
    unsigned long w = 0, h = 0;
    long grown = peakgrowth([&] {
      EXPECT_NE(gfx::decodePNG(out, w, h, reinterpret_cast<const unsigned char*>(c.bytes.data()),
                               c.bytes.size()), 0);
    });
    EXPECT_LT(grown, 32 * 1024) << "kB taken for a " << c.bytes.size() << "-byte file";
  }
}

}  // namespace
