#include "ixau-fixture.h"

IxauTextureHost *IxauTextureHost::current;

namespace {

template <int Level>
void report(const char *module, const char *text) {
  IxaHost::get().reports.push_back({Level, module ? module : "", text ? text : ""});
}

uint32_t create_texture(int32_t format, int32_t width, int32_t height, int32_t, int32_t, int32_t,
                        int32_t) {
  IxauTextureHost *host = IxauTextureHost::current;
  uint32_t handle = host->next++;
  host->live[handle] = {format, width, height};
  return handle;
}

void destroy_texture(uint32_t handle) { IxauTextureHost::current->live.erase(handle); }

void set_texture_image(uint32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                       const void *) {
  IxauTextureHost::current->images++;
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
  if (up_) term();
  EXPECT_TRUE(textures.live.empty()) << "host textures left after term";
  IxaPlayerTest::TearDown();
}
