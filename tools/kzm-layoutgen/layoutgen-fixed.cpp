// The fixed files of the graphics folder: the stand-in jacket pictures in
// three sizes (PNG without a time chunk, so the bytes never change), the
// play's backdrop textures of the demo musics' backgrounds (normal and
// clear), the lane's two arrow pictures and a mebibyte of zeros.
#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "layoutgen.h"

namespace layoutgen {

namespace {

bool write_png(const std::string &path, const Rgba &picture, std::string *error) {
  FILE *f = std::fopen(path.c_str(), "wb");
  if (!f) return *error = "cannot write " + path, false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png && info;
  if (ok && setjmp(png_jmpbuf(png))) ok = false;
  else if (ok) {
    png_init_io(png, f);
    png_set_IHDR(png, info, (png_uint_32)picture.width, (png_uint_32)picture.height, 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; y++)
      png_write_row(png, picture.pixels.data() + (size_t)y * picture.width * 4);
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  if (std::fclose(f) != 0) ok = false;
  if (!ok) return *error = "cannot write the picture " + path, false;
  return true;
}

// A backdrop's colours stay dark, so that the lanes and the HUD read over
// them; the clear one is a checker, the normal one a gradient.
const uint8_t kBackdropDark[3] = {0x10, 0x16, 0x2a}, kBackdropLight[3] = {0x22, 0x2e, 0x50};

bool write_picture(const std::string &path, const char *name, int width, int height, Fill fill,
                   const std::string &font, std::string *error, bool backdrop = false) {
  Image image;
  image.name = name;
  image.width = width, image.height = height;
  image.fill = fill;
  image.border = 2;
  if (backdrop) {
    image.has_colours = true, image.caption = " ";
    std::copy(kBackdropDark, kBackdropDark + 3, image.colour);
    std::copy(kBackdropLight, kBackdropLight + 3, image.accent);
  }
  Rgba picture;
  return DrawImage(image, font, &picture, error) && write_png(path, picture, error);
}

bool make_folder(const std::string &path, std::string *error) {
  if (mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) return true;
  return *error = "cannot make " + path, false;
}

// The texture sets of the demo musics' backgrounds (12, 20, 36, 56).
const char *const kBackdropSets[] = {"set06", "set09", "vqt01", "set14"};
constexpr int kBackdropSide = 256;

bool write_play_pictures(const std::string &graphics, const std::string &font, std::string *error) {
  if (!make_folder(graphics + "/game_tex", error) || !make_folder(graphics + "/ver04", error))
    return false;
  for (const char *set : kBackdropSets) {
    std::string base = graphics + "/game_tex/tex_" + set;
    std::string normal = std::string("tex_") + set + "_no", clear = std::string("tex_") + set + "_cl";
    if (!write_picture(base + "_no.png", normal.c_str(), kBackdropSide, kBackdropSide, Fill::Gradient,
                       font, error, true) ||
        !write_picture(base + "_cl.png", clear.c_str(), kBackdropSide, kBackdropSide, Fill::Checker,
                       font, error, true))
      return false;
  }
  return write_picture(graphics + "/ver04/yl_ll.png", "yl_ll", 128, 64, Fill::Solid, font, error) &&
         write_picture(graphics + "/ver04/yl_rr.png", "yl_rr", 128, 64, Fill::Solid, font, error);
}

}  // namespace

bool WriteFixedFiles(const std::string &graphics, const std::string &font, std::string *error) {
  const struct {
    const char *name;
    int side;
  } jackets[] = {{"jk_dummy", 300}, {"jk_dummy_b", 676}, {"jk_dummy_s", 108}};
  for (const auto &j : jackets) {
    Image image;
    image.name = j.name;
    image.width = image.height = j.side;
    image.fill = Fill::Gradient;
    image.border = j.side / 50 + 1;
    // It stands in for a jacket whose file is missing, and says so.
    image.caption = "NO IMAGE";
    Rgba picture;
    if (!DrawImage(image, font, &picture, error) ||
        !write_png(graphics + "/" + j.name + ".png", picture, error))
      return false;
  }
  if (!write_play_pictures(graphics, font, error)) return false;
  std::string zeros = graphics + "/zerofill.bin";
  FILE *f = std::fopen(zeros.c_str(), "wb");
  std::vector<uint8_t> block(1u << 20, 0);
  bool ok = f && std::fwrite(block.data(), 1, block.size(), f) == block.size();
  if (f && std::fclose(f) != 0) ok = false;
  if (!ok) return *error = "cannot write " + zeros, false;
  return true;
}

}  // namespace layoutgen
