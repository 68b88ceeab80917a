// The shop data's refresh over the warning scene's attaches: the high
// scores on the first attach after start-up and on every tenth after it,
// then the common data; the common data alone on the other attaches. An
// attach while a refresh still runs starts nothing but still counts.
#ifndef SCENE_ATTRACT_SHOP_REFRESH_H
#define SCENE_ATTRACT_SHOP_REFRESH_H

// At each attach of the warning scene.
void StartShopRefresh();
// Once a frame while the scene runs.
void StepShopRefresh();
// No request of the refresh is running.
bool IsShopRefreshDone();

#endif
