// Printed-card packages. A card's picture (or thumbnail) image file is
// mounted at a mount point of its own; the package inside is named after
// the card's face. Without the image file the plain package
// "chara_card/<face>.ifs" is loaded instead, with nothing mounted. The
// request owns the mount: the loader thread unmounts it once served.
#include <atomic>
#include <cstdio>

#include "app-numbers.h"
#include "kzm-log.h"
#include "kzm-vfs.h"
#include "loader/load-requests.h"
#include "tl2d-common.h"

namespace GraphicUtility {
namespace {

// Turns a card row into file names and a load request. ReadCard gets the card's data through a
// registered callback, MountCard mounts the image or falls back to the plain package, and the
// request then carries the mount to the loader. Picture and thumbnail share this path and differ
// only in their CardKind. The stage given to the request is also what the release functions at the
// end use to drop the packages. FormatMountPoint and FormatFacePath serve both loading and the
// loaded check, so the two agree on the path.
constexpr const char *kCardLetters = "nsertc";
constexpr int32_t kCardLetterCount = 6;
constexpr int32_t kCardStage = 3;
constexpr int32_t kThumbnailStage = 4;
constexpr int32_t kCardPathBytes = kGraphicPackagePathBytes + 32;

// Atomic, so it can be set while another thread reads it. ReadCard loads it once, so that the null
// test and the call use the same function.
std::atomic<GeneratorCardInfoFunction> g_generatorCardInfo{nullptr};

// What differs between a card's picture and its thumbnail.
struct CardKind {
  char fileLetter;  // 'b' picture, 's' thumbnail
  const char *suffix;
  int32_t stage;
  int32_t key;
  // True gives up with null when the mount fails; false goes on to look for the package files.
  bool stopOnMountFailure;
  // Used as a format string with the mount result as its one argument, while notFound is printed
  // as plain text.
  const char *mountFailed;
  const char *notFound;
};

const CardKind kPicture = {'b', "", kCardStage, 0, false, "genesis card mount failed %x",
                           "genesis card not found"};
const CardKind kThumbnail = {'s', "_s", kThumbnailStage, kCurrentSceneKey, true,
                             "genesis card thumb mount failed %x", "genesis card thumbnail not found"};

struct CardNames {
  int32_t series;
  char letter;
  int32_t number;
  char face[kGraphicPackagePathBytes];
};

// Fills the names only from data fit for a path: the face must be a plain file name and the letter
// an index into kCardLetters. A missing callback or missing info gives false without a log line.
bool ReadCard(int32_t row, const CardKind &kind, CardNames *out) {
  GeneratorCardInfoFunction function = g_generatorCardInfo.load();
  const GeneratorCardInfo *info = function != nullptr ? function(row) : nullptr;
  if (info == nullptr) return false;
  // A card that is not custom uses fixed values: letter index 0, which is 'n', series 3 and number
  // 1.
  int32_t letter = info->custom != 0 ? info->letter : 0;
  if (!TL2D::IsPlainFileName(info->faceName) || letter < 0 || letter >= kCardLetterCount) {
    log_warning(kLoaderModule, "%s", kind.notFound);
    return false;
  }
  out->series = info->custom != 0 ? info->series : 3;
  out->letter = kCardLetters[letter];
  out->number = info->custom != 0 ? info->number : 1;
  int n = std::snprintf(out->face, sizeof out->face, "%s%s", info->faceName, kind.suffix);
  // snprintf returns the length it needed, so a value of the buffer size or more means the face
  // was cut, and the card is refused.
  if (n <= 0 || n >= kGraphicPackagePathBytes) {
    log_warning(kLoaderModule, "%s", kind.notFound);
    return false;
  }
  return true;
}

// Series 3, letter 'n', number 1 and file letter 'b' give "gcmp3_n_1_b" after the prefix. The
// graphics directory as prefix makes the mount point; an empty prefix makes the name relative to
// that directory, as load requests want it.
void FormatMountPoint(char *out, const char *prefix, const CardNames &card, const CardKind &kind) {
  std::snprintf(out, kCardPathBytes, "%sgcmp%d_%c_%d_%c", prefix, card.series, card.letter, card.number,
                kind.fileLetter);
}

bool ExistsInGraphics(const char *path) {
  char full[kCardPathBytes];
  int n = std::snprintf(full, sizeof full, "%s%s", kGraphicsDirectory, path);
  return n > 0 && n < kCardPathBytes && FileExists(full);
}

// The face's package inside the card's mount; false when the path would
// not fit, so that a cut path never names another file.
bool FormatFacePath(char (&path)[kCardPathBytes], const char *mount, const char *face) {
  int length = std::snprintf(path, sizeof path, "%s/%s.ifs", mount, face);
  return length > 0 && (size_t)length < sizeof path;
}

TL2D::PackageSlot *MountCard(int32_t row, const CardKind &kind) {
  CardNames card;
  if (!ReadCard(row, kind, &card)) return nullptr;
  char file[kCardPathBytes], mountPoint[kCardPathBytes], name[kCardPathBytes], path[kCardPathBytes];
  // The numbers are zero-padded here but not in the mount point: the same card gives
  // "gc_03_n_001_b.ifs".
  std::snprintf(file, sizeof file, "%schara_card/gc_%02d_%c_%03d_%c.ifs", kGraphicsDirectory, card.series,
                card.letter, card.number, kind.fileLetter);
  FormatMountPoint(mountPoint, kGraphicsDirectory, card, kind);
  FormatMountPoint(name, "", card, kind);
  int32_t mount = kzm_fs_mount(mountPoint, file, "imagefs", nullptr);
  if (mount <= 0) {
    log_warning(kLoaderModule, kind.mountFailed, mount);
    if (kind.stopOnMountFailure) return nullptr;
    // 0 stands for no mount, which UnmountRequestMount ignores, so the steps below need no case of
    // their own for a failed mount.
    mount = 0;
  }
  if (!FormatFacePath(path, name, card.face) || !ExistsInGraphics(path)) {
    // The plain package does not need the mount, so it is given back before the fallback, and the
    // request then carries 0.
    UnmountRequestMount(mount);
    mount = 0;
    std::snprintf(path, sizeof path, "chara_card/%s.ifs", card.face);
    if (!ExistsInGraphics(path)) {
      log_warning(kLoaderModule, "%s", kind.notFound);
      return nullptr;
    }
  }
  IfsLoadRequest request = MakeLoadRequest(path, kind.stage, ResolveRequestKey(kind.key), kDefaultTextureMode);
  // Set after MakeLoadRequest, which clears the field. From here the request owns the mount, and
  // QueueLoad unmounts it when it has no use for it.
  request.mount = mount;
  // With noWait false this blocks until the load is served or has failed.
  return RequestPackageLoad(request, false);
}

}  // namespace

void SetGeneratorCardInfoFunction(GeneratorCardInfoFunction function) { g_generatorCardInfo.store(function); }

TL2D::PackageSlot *MountGenesisCard(int32_t row) { return MountCard(row, kPicture); }
TL2D::PackageSlot *MountGenesisCardThumbnail(int32_t row) { return MountCard(row, kThumbnail); }

// Rebuilds the path inside the mount and asks for that package; it mounts and loads nothing.
bool IsGenesisCardLoaded(int32_t row) {
  CardNames card;
  if (!ReadCard(row, kPicture, &card)) return false;
  char name[kCardPathBytes], path[kCardPathBytes];
  FormatMountPoint(name, "", card, kPicture);
  return FormatFacePath(path, name, card.face) && IsPackageFileLoaded(path);
}

bool ReleaseGenesisCards() { return ReleasePackagesOfStage(kCardStage); }
bool ReleaseGenesisCardThumbnails() { return ReleasePackagesOfStage(kThumbnailStage); }

}  // namespace GraphicUtility
