// Reading files and decoding PNG images into 8-bit RGBA with libpng.
#include "gfx/gfx.h"

#include <png.h>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace gfx {

void loadFile(std::vector<unsigned char>& buffer, const std::string& filename) {
  std::ifstream file(filename.c_str(), std::ios::in | std::ios::binary | std::ios::ate);
  std::streamsize size = 0;
  if (file.seekg(0, std::ios::end).good()) size = file.tellg();
  if (file.seekg(0, std::ios::beg).good()) size -= file.tellg();
  if (!file.is_open() || size < 0) size = 0;
  buffer.resize(size_t(size));
  if (size > 0) file.read(reinterpret_cast<char*>(&buffer[0]), size);
}

namespace {
struct MemReader {
  const unsigned char* data;
  size_t size, pos;
};

void readmem(png_structp png, png_bytep out, png_size_t length) {
  MemReader* r = static_cast<MemReader*>(png_get_io_ptr(png));
  if (length > r->size - r->pos) png_error(png, "truncated");
  memcpy(out, r->data + r->pos, length);
  r->pos += length;
}

void quietwarning(png_structp, png_const_charp) {}
void fatal(png_structp png, png_const_charp) { png_longjmp(png, 1); }
}  // namespace

int decodePNG(std::vector<unsigned char>& out, unsigned long& width, unsigned long& height,
              const unsigned char* in, size_t size) {
  if (in == nullptr || size < 8 || png_sig_cmp(in, 0, 8) != 0) return 1;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, fatal, quietwarning);
  if (!png) return 2;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return 2;
  }
  MemReader reader{in, size, 0};
  // Everything that owns memory lives outside the jump, so an error still frees it.
  std::vector<png_bytep> rows;
  std::vector<unsigned char> pixels, indices;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return 3;
  }
  png_set_read_fn(png, &reader, readmem);
  // A damaged file must not make libpng ask for gigabytes: only the chunks that make
  // the picture are read, and no chunk may allocate much.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_set_chunk_malloc_max(png, 1 << 20);
  png_set_user_limits(png, 8192, 8192);
  png_read_info(png, info);
  png_uint_32 pw = png_get_image_width(png, info), ph = png_get_image_height(png, info);
  int colour = png_get_color_type(png, info), depth = png_get_bit_depth(png, info);
  // Deflate packs at most 1032 bytes into one, so a header promising more pixel data
  // than the file can hold is damaged; refusing it keeps memory in step with the file.
  if (double(png_get_rowbytes(png, info)) * ph > 1032.0 * double(size))
    png_error(png, "more pixels than the data can hold");

  pixels.resize(size_t(pw) * ph * 4);
  rows.resize(ph);
  if (colour == PNG_COLOR_TYPE_PALETTE) {
    // Indices are looked up here rather than by libpng, which would quietly
    // accept an index past the end of the palette.
    png_set_packing(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    png_colorp palette = nullptr;
    int entries = 0;
    png_get_PLTE(png, info, &palette, &entries);
    png_bytep alpha = nullptr;
    int alphas = 0;
    png_get_tRNS(png, info, &alpha, &alphas, nullptr);
    indices.resize(size_t(pw) * ph);
    for (png_uint_32 y = 0; y < ph; y++) rows[y] = &indices[size_t(y) * pw];
    png_read_image(png, rows.data());
    for (size_t i = 0; i < indices.size(); i++) {
      int k = indices[i];
      if (k >= entries) png_error(png, "palette index out of range");
      pixels[4 * i] = palette[k].red;
      pixels[4 * i + 1] = palette[k].green;
      pixels[4 * i + 2] = palette[k].blue;
      pixels[4 * i + 3] = k < alphas ? alpha[k] : 255;
    }
  } else {
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);  // keeps the high byte
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
      png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);  // no-op when alpha is already there
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(pw) * 4) png_error(png, "unexpected layout");
    for (png_uint_32 y = 0; y < ph; y++) rows[y] = &pixels[size_t(y) * pw * 4];
    png_read_image(png, rows.data());
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  out.swap(pixels);
  width = pw;
  height = ph;
  return 0;
}

int decodePNG(std::vector<unsigned char>& out, unsigned long& width, unsigned long& height,
              const std::vector<unsigned char>& in) {
  return decodePNG(out, width, height, in.empty() ? nullptr : &in[0], in.size());
}

bool loadImage(std::vector<uint32_t>& out, unsigned long& width, unsigned long& height,
               const std::string& filename) {
  std::vector<unsigned char> file, image;
  loadFile(file, filename);
  if (decodePNG(image, width, height, file)) return true;
  out.resize(image.size() / 4);
  for (size_t i = 0; i < out.size(); i++)
    out[i] = 16777216u * image[4 * i + 3] + 65536u * image[4 * i] + 256u * image[4 * i + 1] +
             image[4 * i + 2];
  return false;
}

bool savePNG(const std::string& filename, const std::vector<unsigned char>& rgba,
             unsigned long width, unsigned long height) {
  if (rgba.size() != size_t(width) * height * 4) return true;
  FILE* f = fopen(filename.c_str(), "wb");
  if (!f) return true;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, fatal, quietwarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    fclose(f);
    return true;
  }
  png_init_io(png, f);
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (unsigned long y = 0; y < height; y++)
    png_write_row(png, const_cast<png_bytep>(&rgba[size_t(y) * width * 4]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return fclose(f) != 0;
}

}  // namespace gfx
