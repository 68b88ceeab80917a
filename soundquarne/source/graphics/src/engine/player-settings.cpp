// The settings the engine gives the player and its utility library at
// start-up, and the releases of shutdown, one function each so that the
// boot, the shutdown and the shell share one copy.
#include "ixa-layer.h"
#include "ixa-stream.h"
#include "ixa-system.h"
#include "ixa-utils.h"
#include "tl2d-engine.h"

namespace TL2D {
namespace {

constexpr uint32_t kPlayerModeMask = 0x10001;
constexpr int32_t kRendererNodeLimit = 4096;
constexpr int32_t kMaxMasks = 16;
constexpr int32_t kNodeCreated = 2;
constexpr int32_t kNodeNotCreated = -1;

bool IsShiftJisLeadByte(uint8_t byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

}  // namespace

void SelectPlayerMode(int32_t type) {
  uint32_t bits = type == 2 ? 0x1u : type == 5 ? 0x10000u : 0u;
  ixa_system_set_flags(kPlayerModeMask, bits);
}

void ReleaseAllPlayerStreams() { ixa_stream_control(1, 0, 1); }

void ReleaseAllPlayerLayers() { ixa_layer_control(IXA_RELEASE_ALL, 0, 0); }

void ReleaseAllUtilityPackages() { ixau_package_control(IXAU_PACKAGE_RELEASE, IXAU_ALL_ID, nullptr); }

void ApplyRendererSettings() {
  ixau_set_value(IXAU_VALUE_MAX_NR_NODES, kRendererNodeLimit);
  ixau_set_flags(IXAU_FLAG_SIMPLE_SET_PRIORITY, 0);
  ixau_set_flags(IXAU_FLAG_SAME_NAME_IMAGE, IXAU_FLAG_SAME_NAME_IMAGE);
  ixau_set_flags(IXAU_FLAG_SAME_NAME_IXA, IXAU_FLAG_SAME_NAME_IXA);
}

int32_t CreateMaxMasksNode(property document) {
  if (document == nullptr) return kNodeNotCreated;
  property_node node =
      property_node_create(document, nullptr, PROP_TYPE_S16, "/config/render/max_nr_masks", kMaxMasks);
  return node != nullptr ? kNodeCreated : kNodeNotCreated;
}

property_node FindConfigNode(property document) {
  return document != nullptr ? property_search(document, nullptr, "/config") : nullptr;
}

const char *NextShiftJisCharacter(const char *cursor) {
  return cursor + (IsShiftJisLeadByte(static_cast<uint8_t>(*cursor)) ? 2 : 1);
}

}  // namespace TL2D
