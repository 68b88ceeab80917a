// A developer menu that starts single scenes may get control back while
// the scene it started still shows the loading screen or a closed shutter;
// this clears both so that the menu is seen again.
#include "app-shutter.h"
#include "app-stage-loading.h"

void CloseStageLoadingAndShutter() {
  CStageLoading *loading = GetStageLoading();
  if (loading && loading->IsReady()) loading->Release();
  if (CShutter::IsActive() && CShutter::GetInstance()->GetState() != kShutterOpen)
    CShutter::GetInstance()->Open(false, true);
}
