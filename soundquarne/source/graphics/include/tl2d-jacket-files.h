// Jacket files and the two process-wide caches every jacket reader shares:
// the game's jacket loader on the main thread and the threaded jacket
// manager. Each cache has its own mutex, held only around a lookup and
// around an insertion, never during a file status call or a file search;
// neither cache is ever cleared, so a file added while the game runs is
// not seen for a path or key already answered.
#ifndef TL2D_JACKET_FILES_H
#define TL2D_JACKET_FILES_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace ThreadedTextureLoader {

constexpr size_t kJacketPathBytes = 256;

// "_b", "_s" or "" (size kind 0, 1, anything else).
const char *GetJacketSuffix(int32_t kind);
// "/data/graphics/jk_dummy_b.png", "..._s.png" or "jk_dummy.png", by the
// same kinds.
const char *GetJacketDummyPath(int32_t kind);

// The file of a jacket (file number = difficulty index + 1); false for a
// label that is not one plain file name, or a path that would not fit.
bool FormatJacketPath(char (&path)[kJacketPathBytes], int32_t musicId, const char *label,
                      int32_t fileNumber, int32_t kind);

// True when the normalised path names a file of more than 0 bytes; asked
// of the file system once per normalised path.
bool JacketFileExists(const char *path);

// The path chosen for a jacket key, (music << 8) | (difficulty << 4) | kind.
uint32_t MakeJacketPathKey(int32_t musicId, int32_t difficulty, int32_t kind);
bool FindCachedJacketPath(uint32_t key, std::string *path);
// The first path stored for a key stays.
void StoreCachedJacketPath(uint32_t key, const std::string &path);

// Logs that the music database has no such music, once per music for the
// program's life: the screens ask for their jackets every frame.
void WarnUnknownJacketMusic(int32_t musicId);

}  // namespace ThreadedTextureLoader

#endif
