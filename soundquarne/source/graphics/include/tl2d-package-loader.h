// Graphics packages by id or path, loaded and released on one loader
// thread. A caller waits until its request is served (running the main
// thread's jobs meanwhile when it is the main thread) and gets the slot.
// Requests of stage 5 and above belong to the scene that made them (the
// key) and go away with it; lower stages are shared by every caller.
// Paths stay below "/data/graphics/": a path with a ".." component, a
// leading "/", a backslash or a control byte, or one of 260 bytes or
// more, is refused.
#ifndef TL2D_PACKAGE_LOADER_H
#define TL2D_PACKAGE_LOADER_H

#include <climits>
#include <cstdint>

#include "tl2d-package-table.h"
#include "tl2d-package.h"

namespace GraphicUtility {

// Key of a request: the current scene (LoadPackage and friends) or none.
constexpr int32_t kCurrentSceneKey = INT_MAX;
constexpr int32_t kStageFromTable = kUnknownPackageStage;
constexpr int32_t kFirstScenePackageStage = 5;
constexpr int32_t kLoadRequestCount = 256;

// The id of the scene attached last; the shell installs it (without one,
// requests belong to no scene: key 0).
typedef int32_t (*AttachedSceneIdFunction)();
void SetAttachedSceneIdFunction(AttachedSceneIdFunction function);

// Clears the request table and starts the loader thread.
void InitPackageLoader();
// Stops and joins the loader thread (running main-thread jobs meanwhile),
// then destroys the mutex.
void TermPackageLoader();

// Relative, below the folder and naming a file in it: not empty, no "."
// or ".." component, no leading or trailing "/", no backslash or control
// byte, shorter than the path field.
bool IsSafePackagePath(const char *path);

TL2D::PackageSlot *LoadPackage(int32_t id, int32_t stage, bool noWait, int32_t key);
// `unused` is kept for the callers' argument order.
TL2D::PackageSlot *LoadPackageByPath(const char *path, int32_t stage, int32_t unused, int32_t key);
bool LoadPackages(const int32_t *ids, int32_t count);
bool LoadPackagesOfStage(int32_t stage);
// Loads the package of every "[load : path]" group of the text; the count loaded.
int32_t LoadPackagesInText(const char *text);

bool IsPackageLoaded(int32_t id);
bool ArePackagesLoaded(const int32_t *ids, int32_t count);
bool IsPackageFileLoaded(const char *path);
bool IsBitmapLoaded(const char *imageName);
bool HasMovieInPackage(const char *path, const char *name);
bool HasImageInPackage(const char *path, const char *name);

bool ReleasePackage(int32_t id, bool force);
bool ReleasePackageFile(const char *path, bool force);
bool ReleasePackages(const int32_t *ids, int32_t count);
bool ReleasePackagesOfStage(int32_t stage);
bool ReleasePackagesFromStage(int32_t stage);
bool ReleaseScenePackages(int32_t sceneId);

// A printed card of the card catalog: its picture and thumbnail lie in
// image files of their own under "chara_card/", each holding the package
// named after the face. A custom flag of 0 means series 3, letter n,
// number 1.
struct GeneratorCardInfo {
  int32_t custom;
  int32_t series;
  int32_t letter;  // 0..5: n, s, e, r, t, c
  uint8_t number;
  const char *faceName;
};
// The catalog entry of a row, null outside the catalog; the shell
// installs it (without one there are no cards).
typedef const GeneratorCardInfo *(*GeneratorCardInfoFunction)(int32_t row);
void SetGeneratorCardInfoFunction(GeneratorCardInfoFunction function);

// Stage 3 (pictures, no scene) and stage 4 (thumbnails, the current
// scene). A face name that would leave the card folder gives null.
TL2D::PackageSlot *MountGenesisCard(int32_t row);
TL2D::PackageSlot *MountGenesisCardThumbnail(int32_t row);
bool IsGenesisCardLoaded(int32_t row);
bool ReleaseGenesisCards();
bool ReleaseGenesisCardThumbnails();

// Resolves the id's path for the region; a loaded package no layer uses
// is loaded again under its new path. Ids outside the table are ignored.
void ResolveGraphicPackagePath(int32_t id, int32_t region);
void ResolveAllPackagePaths(int32_t region);

}  // namespace GraphicUtility

#endif
