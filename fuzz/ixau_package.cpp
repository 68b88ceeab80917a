// Feeds arbitrary bytes to the package read as the files of one package
// folder: the input is split into entries (a file number, a 16-bit length,
// the bytes) that become the magic, the version and depend documents, the
// texture and layout lists and the image files of the images "a" and "b",
// the animation-data list with the data "title", its byte-order list and
// the geometry and vector files of its shape 1, and the font list, the
// font texture list, the vector data of font "f" and the texture block
// "k". The folder is read fully, then information-only, then fully with
// its images decoded beforehand; every shape the read entered is drawn
// into the null host under a rotating matrix inside a mask and
// hit-tested, every host strip must lie inside its texture, and term must
// leave nothing behind.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "fuzz-support.h"
#include "ixa-system.h"
#include "ixau-null-host.h"
#include "ixa-utils.h"
#include "kzm-boot.h"
#include "kzm-vfs.h"
#include "ngppack.h"

namespace {

struct texture {
  uint32_t handle;
  int32_t width, height;
};

std::vector<texture> live;
uint32_t next_handle = 1;

uint32_t create_texture(int32_t, int32_t width, int32_t height, int32_t, int32_t, int32_t, int32_t) {
  live.push_back({next_handle, width, height});
  return next_handle++;
}

void destroy_texture(uint32_t handle) {
  for (size_t i = 0; i < live.size(); i++)
    if (live[i].handle == handle) {
      live.erase(live.begin() + (long)i);
      return;
    }
  check(false);
}

void set_texture_image(uint32_t handle, int32_t, int32_t width, int32_t height, int32_t x, int32_t y,
                       int32_t strip_width, int32_t rows, const void *pixels) {
  check(pixels && x >= 0 && y >= 0 && rows > 0 && strip_width > 0);
  for (const texture &t : live)
    if (t.handle == handle) {
      check(t.width == width && t.height == height && x + strip_width <= width && y + rows <= height);
      return;
    }
  check(false);
}

int32_t blocks;
void *heap_malloc(void *, size_t size) { return blocks++, malloc(size); }
void *heap_realloc(void *, void *block, size_t size) { return blocks += block == nullptr, realloc(block, size); }
void heap_free(void *, void *block) { blocks -= block != nullptr, free(block); }
void quiet(const char *, const char *) {}
void quiet_writer(const void *, uint32_t, void *) {}

const ixau_texture_callbacks table = {create_texture, destroy_texture, set_texture_image, nullptr,
                                      heap_malloc,    heap_realloc,    heap_free};

std::string folder;

// The player's own heap: what it keeps between reads is not the library's.
void *player_malloc(void *, size_t size) { return malloc(size); }
void *player_realloc(void *, void *block, size_t size) { return realloc(block, size); }
void player_free(void *, void *block) { free(block); }

ixa_render_params host;

bool boot() {
  // The platform's threads run until the process ends: its heap never goes.
  constexpr size_t heap_words = 8u << 17;
  auto *heap = new uint64_t[heap_words];
  kzm_boot_mini(nullptr, heap, (int32_t)(heap_words * 8), nullptr, quiet_writer, nullptr);
  ixau_null_host::fill(&host, player_malloc, player_realloc, player_free);
  ixa_system_init(&host, nullptr);
  char pattern[] = "/tmp/ixau-fuzz-XXXXXX";
  if (!mkdtemp(pattern)) return false;
  folder = pattern;
  for (const char *sub : {"/tex", "/ixa", "/ixa/bsi", "/geo", "/vg", "/font"}) mkdir((folder + sub).c_str(), 0755);
  return kzm_fs_mount("/pkg", folder.c_str(), "fs", "posix=1") > 0;
}

const std::vector<std::string> &file_names() {
  static const std::vector<std::string> names = {"magic",
                                                 "version.xml",
                                                 "depend.xml",
                                                 "cversion",
                                                 "tex/texturelist.xml",
                                                 "tex/layoutlist.xml",
                                                 ngppack::ItemPath("tex", "a"),
                                                 ngppack::ItemPath("tex", "b"),
                                                 "ixa/ixalist.xml",
                                                 ngppack::ItemPath("ixa", "title"),
                                                 ngppack::ItemPath("ixa/bsi", "title"),
                                                 ngppack::ItemPath("geo", "title_shape1"),
                                                 ngppack::ItemPath("vg", "title_vg1"),
                                                 "font/flist.xml",
                                                 "font/texturelist.xml",
                                                 ngppack::ItemPath("font", "f"),
                                                 ngppack::ItemPath("font", "k")};
  return names;
}

void write_files(const uint8_t *data, size_t size) {
  for (const std::string &name : file_names()) unlink((folder + "/" + name).c_str());
  while (size >= 3) {
    size_t index = data[0] % file_names().size(), length = data[1] | (size_t)data[2] << 8;
    data += 3, size -= 3;
    if (length > size) length = size;
    int fd = open((folder + "/" + file_names()[index]).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      check(write(fd, data, length) == (ssize_t)length);
      close(fd);
    }
    data += length, size -= length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool ready = boot();
  check(ready);
  write_files(data, size);
  // The third pass reads with the images decoded beforehand, as the
  // loading thread hands them over.
  const struct {
    int32_t flags;
    bool prepared;
  } passes[] = {{0, false}, {IXAU_NGP_INFO_ONLY, false}, {0, true}};
  for (const auto &pass : passes) {
    ixau_init(nullptr, &table);
    for (int32_t level = 1; level <= 4; level++) ixau_command(IXAU_CMD_SET_LOG_HOOK, level, &quiet);
    ixau_render_install(&host);
    ixau_ngp_prepared *prepared = pass.prepared ? ixau_ngp_prepare("/pkg") : nullptr;
    int32_t id = ixau_ngp_read_prepared("fuzz", "/pkg", pass.flags, prepared);
    ixau_ngp_free_prepared(prepared);
    for (int32_t i = 0; id > 0 && i < ixau_package_query(id, IXAU_QUERY_SHAPES); i++) {
      ixau_shape_info shape;
      if (ixau_shape_get_info_by_index(&shape, id, i) == 0) ixau_null_host::draw_and_hit_test(shape.shape_id, i % 4);
    }
    // Whatever fonts the package brought answer their queries.
    for (int32_t n = 0; id > 0; n++) {
      ixau_package_font font;
      if (ixau_fontlib_get_package_font(&font, id, n) != 0) break;
      ixau_font_info metrics;
      ixau_font_code_info code;
      ixau_fontlib_get_font_info(font.font_id, &metrics);
      for (int32_t i = 0; i < font.nr_codes; i++) ixau_fontlib_get_code_info_by_index(font.font_id, i, &code);
      ixau_fontlib_get_code_info(font.font_id, IXA_FONT_VERTICAL_QUERY, &code);
      ixau_fontlib_get_code_info_any(font.font_id, 65, &code);
    }
    ixau_package_control(IXAU_PACKAGE_RELEASE, IXAU_ALL_ID, nullptr);
    check(ixau_term() == 0);
    check(live.empty() && blocks == 0);
  }
  return 0;
}
