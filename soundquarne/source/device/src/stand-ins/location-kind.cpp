#include "stand-ins/location-kind.h"

#include <atomic>

namespace {

std::atomic<int> g_special_kind{0};

}  // namespace

int GetLocationSpecialKind() { return g_special_kind; }
void SetLocationSpecialKind(int kind) { g_special_kind = kind; }
