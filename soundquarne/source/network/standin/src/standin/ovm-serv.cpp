// The scripted request machine. One request runs at a time; its status is
// 1 from Start until the next Update, then 0 with the answer applied, or
// 0xffff when the script says it fails.
#include <map>
#include <vector>

#include "gamedata-common.h"
#include "gamedata-manager.h"
#include "ovm-serv.h"

namespace {

struct ScriptedAnswer {
  bool fails = false;
  std::string document;
};

std::map<int32_t, ScriptedAnswer> g_script;
int32_t g_queued_kind = -1;
int32_t g_common_state = kRequestFailed;
constexpr uint32_t kAnswerMemory = 1u << 20;

bool apply_common(const std::string &document) {
  std::vector<uint64_t> memory(kAnswerMemory / sizeof(uint64_t));
  property prop = property_mem_read(document.data(), (uint32_t)document.size(),
                                    PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                    memory.data(), kAnswerMemory);
  if (!prop) return false;
  property_node top = property_node_traversal(property_search(prop, nullptr, "/"),
                                              PROP_TRAVERSE_FIRST);
  bool applied = top && OvmServ::OnCommonAnswer(top);
  property_destroy(prop);
  return applied;
}

}  // namespace

void OvmServ::Update() {
  if (g_queued_kind != kRequestCommon) return;
  g_queued_kind = -1;
  auto found = g_script.find(kRequestCommon);
  bool done = found != g_script.end() && !found->second.fails && apply_common(found->second.document);
  g_common_state = done ? kRequestDone : kRequestFailed;
}

bool OvmServ::StartCommon() {
  if (g_script.find(kRequestCommon) == g_script.end() || g_queued_kind >= 0) {
    g_common_state = kRequestFailed;
    return false;
  }
  g_queued_kind = kRequestCommon;
  g_common_state = kRequestRunning;
  return true;
}

int32_t OvmServ::GetCommonState() { return g_common_state; }

bool OvmServ::OnCommonAnswer(property_node answer) {
  CCommonGameData *common = GetCommonGameData();
  if (!common) return true;
  common->Reset();
  common->ReadCommonAnswer(answer);
  if (CMusicInfoGameData *music = GetMusicInfoGameData()) {
    music->LoadMusicOverrides(answer);
    music->ComputeLatestDate();
  }
  return true;
}

void OvmServ::ScriptAnswer(int32_t kind, const std::string &document) {
  g_script[kind] = ScriptedAnswer{false, document};
}

void OvmServ::ScriptFailure(int32_t kind) { g_script[kind] = ScriptedAnswer{true, {}}; }

void OvmServ::ClearScript() {
  g_script.clear();
  g_queued_kind = -1;
  g_common_state = kRequestFailed;
}

void OvmServ::InstallCommonHooks() {
  static const CommonRequestHooks hooks = {OvmServ::StartCommon, OvmServ::GetCommonState};
  SetCommonRequestHooks(&hooks);
}
