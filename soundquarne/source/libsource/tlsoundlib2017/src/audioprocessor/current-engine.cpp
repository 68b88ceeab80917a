// The process's running graph, to which new voices bind.
#include "engine.h"

namespace TLSoundLib2017 {

namespace {
std::mutex g_current_lock;
std::shared_ptr<Engine> g_current;
}  // namespace

std::shared_ptr<Engine> CurrentEngine() {
  std::lock_guard<std::mutex> guard(g_current_lock);
  if (!g_current) g_current = std::make_shared<Engine>(false);
  return g_current;
}

void SetCurrentEngine(std::shared_ptr<Engine> engine) {
  std::lock_guard<std::mutex> guard(g_current_lock);
  g_current = std::move(engine);
}

}  // namespace TLSoundLib2017
