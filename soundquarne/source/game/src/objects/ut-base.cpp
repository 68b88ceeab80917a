// The counted base of every play-screen object. The count is read to check
// that a torn-down play leaves nothing behind.
#include "play-objects.h"

namespace {
int32_t g_liveObjects = 0;
}

cUtBase::cUtBase() { ++g_liveObjects; }
cUtBase::~cUtBase() { --g_liveObjects; }
int32_t cUtBase::GetLiveCount() { return g_liveObjects; }
