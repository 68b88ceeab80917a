// The player session of the checker: the player and the utility library
// on the C library's heap, textures as bare handles, a 1080 x 1920 screen.
#include <cstdlib>
#include <map>

#include "ixa-layer.h"
#include "ixa-movie-clip.h"
#include "ixa-render.h"
#include "ixa-stream.h"
#include "ixa-system.h"
#include "ixa-utils.h"
#include "ixau-ngp.h"
#include "ixau-package.h"
#include "ixau-render.h"
#include "ixau-shapes.h"
#include "kzm-vfs.h"
#include "layoutcheck.h"

namespace layoutcheck {

namespace {

const char kMountPoint[] = "/layoutcheck";
constexpr uint32_t kGetFrame = 0x1010, kGetLabelFrame = 0x1012;

void *heap_malloc(void *, size_t size) { return std::malloc(size); }
void *heap_realloc(void *, void *block, size_t size) { return std::realloc(block, size); }
void heap_free(void *, void *block) { std::free(block); }

uint32_t g_next_texture = 1;
uint32_t create_texture(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return g_next_texture++; }
void destroy_texture(uint32_t) {}
void set_texture_image(uint32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, const void *) {}
void quiet(const char *, const char *) {}

// The cabinet's portrait screen; depth as the game's projection has it.
int32_t screen_size(int32_t *x, int32_t *y, int32_t *w, int32_t *h) {
  *x = 0, *y = 0, *w = 1080, *h = 1920;
  return 1;
}
int32_t near_far(float *n, float *f) {
  *n = 1, *f = 10000;
  return 1;
}

ixa_render_params g_host = {};
const ixau_texture_callbacks kTextures = {create_texture, destroy_texture, set_texture_image, nullptr,
                                          heap_malloc,    heap_realloc,    heap_free};
std::vector<int32_t> g_streams;
std::map<int32_t, int32_t> g_mounts;  // package -> mount descriptor
int g_package_number = 0;

}  // namespace

bool StartPlayer(std::string *error) {
  g_host = {};
  g_host.malloc_cb = heap_malloc;
  g_host.realloc_cb = heap_realloc;
  g_host.free_cb = heap_free;
  g_host.data_versions = 0xFFFFFFFF;  // every version of the data
  g_host.callbacks[IXA_RENDER_GET_SCREEN_SIZE - 1] = reinterpret_cast<ixa_render_callback>(screen_size);
  g_host.callbacks[IXA_RENDER_GET_NEAR_FAR - 1] = reinterpret_cast<ixa_render_callback>(near_far);
  if (ixa_system_init(&g_host, nullptr) < 0) return *error = "the player does not start", false;
  for (int32_t level = 1; level <= 4; level++) ixa_system_command(IXA_CMD_LOG_HOOK, level, &quiet);
  if (ixau_init(nullptr, &kTextures) < 0) return *error = "the utility library does not start", false;
  for (int32_t level = 1; level <= 4; level++) ixau_command(IXAU_CMD_SET_LOG_HOOK, level, &quiet);
  ixau_render_install(&g_host);
  return true;
}

void StopPlayer() {
  ReleaseLayers();
  ixau_package_control(IXAU_PACKAGE_RELEASE, IXAU_ALL_ID, nullptr);
  for (const auto &m : g_mounts) kzm_fs_umount_by_desc((uint32_t)m.second);
  g_mounts.clear();
  ixau_term();
  ixa_system_term();
}

int32_t LoadPackage(const std::string &path, std::string *error) {
  std::string point = std::string(kMountPoint) + std::to_string(g_package_number++);
  int32_t mount = kzm_fs_mount(point.c_str(), ("/data/graphics/" + path).c_str(), "imagefs", nullptr);
  if (mount <= 0) return *error = "cannot mount it", -1;
  int32_t id = ixau_ngp_read(path.c_str(), point.c_str(), 0);
  if (id <= 0) {
    kzm_fs_umount_by_desc((uint32_t)mount);
    *error = "the package does not read (" + std::to_string(id) + ")";
    return id < 0 ? id : -1;
  }
  g_mounts[id] = mount;
  return id;
}

void ReleasePackage(int32_t package) {
  ixau_package_control(IXAU_PACKAGE_RELEASE, package, nullptr);
  auto it = g_mounts.find(package);
  if (it == g_mounts.end()) return;
  kzm_fs_umount_by_desc((uint32_t)it->second);
  g_mounts.erase(it);
}

int32_t CreateMovieLayer(int32_t package, const std::string &movie) {
  ixau_ixa_info info;
  if (ixau_ixa_get_in_package(&info, package, movie.c_str()) != 0 || !info.data) return -1;
  int32_t stream = ixa_stream_create(info.data, info.size, 0);
  if (stream <= 0) return stream < 0 ? stream : -1;
  g_streams.push_back(stream);
  int32_t layer = ixa_layer_create(stream, movie.c_str(), 0, nullptr);
  if (layer <= 0) return layer < 0 ? layer : -1;
  ixa_mc_goto(ixa_mc_get_id(layer, ""), IXA_MC_STOP);
  return layer;
}

void ReleaseLayers() {
  ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  for (int32_t s : g_streams) ixa_stream_control(IXA_STREAM_DESTROY, s, 0);
  g_streams.clear();
}

void Advance(int frames) {
  for (int i = 0; i < frames; i++) {
    ixa_frame_begin();
    ixa_system_advance(1.0f / 60.0f, IXA_ADVANCE_ALL, 0);
    ixa_frame_end();
  }
}

int32_t ClipFrame(int32_t layer, const std::string &path) {
  ixa_mc_id clip = ixa_mc_get_id(layer, path.c_str());
  int32_t frame = -1;
  if (clip < 0 || ixa_mc_get(clip, kGetFrame, &frame) != 0) return -1;
  return frame;
}

int32_t LabelFrame(int32_t layer, const std::string &path, const std::string &label) {
  ixa_mc_id clip = ixa_mc_get_id(layer, path.c_str());
  int32_t frame = -1;
  if (clip < 0 || ixa_mc_get(clip, kGetLabelFrame, label.c_str(), &frame) != 0) return -1;
  return frame;
}

bool GotoLabel(int32_t layer, const std::string &path, const std::string &label) {
  ixa_mc_id clip = ixa_mc_get_id(layer, path.c_str());
  return clip >= 0 && ixa_mc_goto(clip, IXA_MC_GOTO_PLAY_LABEL, label.c_str()) == 0;
}

}  // namespace layoutcheck
