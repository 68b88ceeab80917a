/*
 * Supplies the texture callbacks and the init and term steps that library tests run inside. The
 * callbacks take no user pointer, so table() stores its host in the static current and they reach
 * the live map through it; one host serves at a time. SetUp builds the table before init, and
 * TearDown checks the map after term.
 */
#include "ixau-fixture.h"

#include <string.h>

IxauTextureHost *IxauTextureHost::current;

namespace {

// The hook receives just module and text, so the level is fixed at compile time, with one instance
// installed per level.
template <int Level>
void report(const char *module, const char *text) {
  IxaHost::get().reports.push_back({Level, module ? module : "", text ? text : ""});
}

uint32_t create_texture(int32_t format, int32_t width, int32_t height, int32_t, int32_t, int32_t,
                        int32_t) {
  IxauTextureHost *host = IxauTextureHost::current;
  uint32_t handle = host->next++;
  size_t bytes = (size_t)width * height * ixau_texture_get_bit_per_pixel(format) / 8;
  host->live[handle] = {format, width, height, std::vector<uint8_t>(bytes, 0), {}};
  return handle;
}

void destroy_texture(uint32_t handle) { IxauTextureHost::current->live.erase(handle); }

void set_texture_image(uint32_t handle, int32_t format, int32_t width, int32_t height, int32_t x, int32_t y,
                       int32_t strip_width, int32_t rows, const void *pixels) {
  IxauTextureHost *host = IxauTextureHost::current;
  host->images++;
  auto it = host->live.find(handle);
  if (it == host->live.end() || !pixels) return;
  IxauTextureHost::Texture &t = it->second;
  EXPECT_EQ(format, t.format);
  EXPECT_EQ(width, t.width);
  EXPECT_EQ(height, t.height);
  if (x < 0 || y < 0 || strip_width < 0 || rows < 1 || x + strip_width > t.width || y + rows > t.height) {
    ADD_FAILURE() << "strip outside the texture: " << x << "," << y << " " << strip_width << "x" << rows;
    return;
  }
  size_t bpp = (size_t)ixau_texture_get_bit_per_pixel(format);
  size_t stride = t.width * bpp / 8, line = strip_width * bpp / 8;
  // Both y and r count pixel rows, even for block formats: at width 8 and 8 bits per pixel, y = 4
  // starts at byte 4 * 8 = 32.
  for (int32_t r = 0; r < rows; r++)
    memcpy(t.pixels.data() + (y + r) * stride + x * bpp / 8, static_cast<const uint8_t *>(pixels) + r * line, line);
  t.strips.push_back(rows);
}

}  // namespace

ixau_texture_callbacks IxauTextureHost::table(IxaHost &heap) {
  current = this;
  ixa_render_params p = heap.params();
  return {create_texture, destroy_texture, set_texture_image, p.heap_user,
          p.malloc_cb,    p.realloc_cb,    p.free_cb};
}

void IxauTest::SetUp() {
  IxaPlayerTest::SetUp();
  callbacks = textures.table(host);
  ixau_init(config(), &callbacks);
  hook_reports();
  up_ = true;
}

void IxauTest::hook_reports() {
  ixau_command(IXAU_CMD_SET_LOG_HOOK, 1, &report<1>);
  ixau_command(IXAU_CMD_SET_LOG_HOOK, 2, &report<2>);
  ixau_command(IXAU_CMD_SET_LOG_HOOK, 3, &report<3>);
  ixau_command(IXAU_CMD_SET_LOG_HOOK, 4, &report<4>);
}

int32_t IxauTest::term() {
  up_ = false;
  return ixau_term();
}

void IxauTest::TearDown() {
  // A test that called term() itself has cleared up_, so the library is not terminated a second
  // time here.
  if (up_) term();
  EXPECT_TRUE(textures.live.empty()) << "host textures left after term";
  IxaPlayerTest::TearDown();
}
