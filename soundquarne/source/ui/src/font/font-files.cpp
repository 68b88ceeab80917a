// Installing the game's font files: each is read whole through the
// platform file system and handed to the font layer, which keeps its own
// copy. Index 4 is the same file as index 3 a second time, so its faces
// are installed twice, as the faces the game names expect.
#include <cstdlib>

#include "app-debug-trace.h"
#include "font/bitmap-glyph-source.h"
#include "font/font-internal.h"
#include "kzm-log.h"
#include "kzm-vfs.h"
#include "ui-font-system.h"
#include "ui-print.h"

namespace ui_font {
namespace {

const char *const kFontFiles[kInstalledFontCount] = {
    "/data/graphics/font/0000",         "/data/graphics/font/0003",
    "/data/graphics/font/0004",         "/data/graphics/font/0005",
    "/data/graphics/font/0005",         "/data/graphics/font/commaexr.ttf",
    "/data/graphics/font/atilwb.ttf",   "/data/graphics/font/dfgb_y7.ttc",
    "/data/graphics/font/dfgb_y9.ttc",
};

HANDLE g_installed[kInstalledFontCount];
bool g_fontSystemUp = false;

void RemoveInstalledFonts() {
  for (HANDLE &handle : g_installed) {
    if (handle != nullptr) RemoveFontMemResourceEx(handle);
    handle = nullptr;
  }
}

// The file's bytes (malloc'd) and size; null when it cannot be read whole.
void *ReadWholeFile(const char *path, uint32_t *size) {
  int32_t fd = kzm_fs_open(path, KZM_O_RDONLY, 0644);
  if (fd < 0) return nullptr;
  kzm_stat status = {};
  if (kzm_fs_fstat(fd, &status) < 0 || status.st_size > UINT32_MAX) {
    kzm_fs_close(fd);
    return nullptr;
  }
  *size = static_cast<uint32_t>(status.st_size);
  void *bytes = std::malloc(*size != 0 ? *size : 1);
  int32_t read = bytes != nullptr ? kzm_fs_read(fd, bytes, *size) : -1;
  kzm_fs_close(fd);
  if (read < 0 || static_cast<uint32_t>(read) != *size) {
    std::free(bytes);
    return nullptr;
  }
  return bytes;
}

bool InstallOne(int index) {
  uint32_t size = 0;
  void *bytes = ReadWholeFile(kFontFiles[index], &size);
  if (bytes == nullptr) return false;
  DWORD fonts = 0;
  g_installed[index] = AddFontMemResourceEx(bytes, size, nullptr, &fonts);
  std::free(bytes);
  if (g_installed[index] == nullptr) {
    log_misc(kFontTag, "FONT[%d]の登録失敗\n", index);
    return false;
  }
  log_misc(kFontTag, "%s nr_fonts=%d added.\n", kFontFiles[index], static_cast<int>(fonts));
  return true;
}

}  // namespace
}  // namespace ui_font

bool InstallFontFile() {
  ui_font::RemoveInstalledFonts();
  for (int index = 0; index < kInstalledFontCount; index++)
    if (!ui_font::InstallOne(index)) return false;
  DebugMemoryReport("InstallFontFile() %d", kInstalledFontCount);
  return true;
}

void InitFontSystem() {
  if (ui_font::g_fontSystemUp) return;
  ui_font::g_fontSystemUp = true;
  InstallFontFile();
  ui_font::InstallBitmapGlyphSource();
  CreatePrintContext();
}

void TermFontSystem() {
  ReleasePrintContext();
  ui_font::RemoveBitmapGlyphSource();
  ui_font::RemoveInstalledFonts();
  ui_font::g_fontSystemUp = false;
}
