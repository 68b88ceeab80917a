// The game module's test variant, which the launcher's test runs load:
// the same module with its stub scenes installed as it is loaded, so that
// the game configuration's "stub_scenes" script the run.
#include "stub-scene-table.h"

namespace {

[[maybe_unused]] const bool g_stub_scenes_installed = (InstallStubSceneTable(), true);

}  // namespace
