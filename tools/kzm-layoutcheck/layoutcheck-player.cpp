// The player session of the checker: the game's 2D engine on a recording
// device of the cabinet's 1080 x 1920 screen, which starts the player and
// the utility library as the game does. Packages load through the engine's
// slot table, so a checked package is one the game can load.
#include <map>

#include "d3d9lite/host_device.h"
#include "ixa-layer.h"
#include "ixa-movie-clip.h"
#include "ixa-stream.h"
#include "ixau-package.h"
#include "ixau-shapes.h"
#include "kzm-vfs.h"
#include "layoutcheck.h"
#include "tl2d-engine.h"
#include "tl2d-memory.h"
#include "tl2d-package.h"
#include "tl2d-render.h"

namespace layoutcheck {

namespace {

constexpr uint32_t kGetFrame = 0x1010, kGetLabelFrame = 0x1012;

IDirect3DDevice9 *g_device = nullptr;
std::map<int32_t, TL2D::PackageSlot *> g_slots;  // package id -> its slot

}  // namespace

bool StartPlayer(std::string *error) {
  d3d9lite::DeviceConfig config;
  config.executor = d3d9lite::ExecutorKind::Recording;
  if (d3d9lite::CreateDevice(config, &g_device) != D3D_OK) return *error = "the recording device does not start", false;
  TL2D::InitializeAllocator();
  TL2D::SetNearFar(1.0f, 10000.0f);
  if (TL2D::SystemInitialize(g_device) == 1) return true;
  StopPlayer();
  return *error = "the 2D engine does not start", false;
}

void StopPlayer() {
  if (g_device == nullptr) return;
  ReleaseLayers();
  g_slots.clear();
  TL2D::SystemTerminate();  // releases every slot still loaded
  TL2D::TerminateAllocator();
  g_device->Release();
  g_device = nullptr;
}

int32_t LoadPackage(const std::string &path, std::string *error) {
  std::string file = TL2D::GetGraphicsBaseDirectory() + path;
  int32_t fd = kzm_fs_open(file.c_str(), KZM_O_RDONLY, 0);
  if (fd <= 0) return *error = "no such file", -1;
  kzm_fs_close(fd);
  if (!layoutgen::PackageReadsWhole(file, error)) return -1;
  TL2D::PackageSlot *slot = TL2D::GetPackageSlotTable()->LoadByName(nullptr, path.c_str(), 0, false);
  if (slot == nullptr) return *error = "the package does not load", -1;
  int32_t id = (int32_t)slot->GetPackageId();
  g_slots[id] = slot;
  return id;
}

void ReleasePackage(int32_t package) {
  auto it = g_slots.find(package);
  if (it == g_slots.end()) return;
  it->second->UpdatePackageLoadCounter(true);
  g_slots.erase(it);
}

// The movie's stream is the one the slot entered for the package.
int32_t CreateMovieLayer(int32_t package, const std::string &movie) {
  ixau_ixa_info info;
  if (ixau_ixa_get_in_package(&info, package, movie.c_str()) != 0) return -1;
  int32_t layer = ixa_layer_create((int32_t)info.stream, movie.c_str(), 0, nullptr);
  if (layer <= 0) return layer < 0 ? layer : -1;
  ixa_mc_goto(ixa_mc_get_id(layer, ""), IXA_MC_STOP);
  return layer;
}

void ReleaseLayers() { ixa_layer_control(IXA_RELEASE_ALL, 0, 0); }

void Advance(int frames) {
  for (int i = 0; i < frames; i++) TL2D::Period(1.0f / 60.0f);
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
