// Feeds arbitrary bytes to the graphics generator's readers: the first
// byte picks the package table (bit 0 set) or a package manifest, the rest
// is the document. A table that reads names only package paths below the
// graphics folder, for every region; a manifest that reads builds every
// movie it describes.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fuzz-support.h"
#include "kzm-boot.h"
#include "layoutgen-movie.h"
#include "layoutgen.h"

namespace {

std::string g_path;

bool boot() {
  constexpr size_t heap_words = 4u << 17;
  auto *heap = new uint64_t[heap_words];  // the platform's threads outlive every input
  kzm_boot_mini(nullptr, heap, (int32_t)(heap_words * 8), nullptr, [](const void *, uint32_t, void *) {}, nullptr);
  char pattern[] = "/tmp/layoutgen-fuzz-XXXXXX";
  if (!mkdtemp(pattern)) return false;
  g_path = std::string(pattern) + "/input.xml";
  return true;
}

void check_table(const std::string &path) {
  layoutgen::Table table;
  std::string error;
  if (!layoutgen::ReadTable(path, &table, &error)) return;
  layoutgen::CompleteTable(&table);
  check(table.rows.size() == (size_t)layoutgen::kTableIds);
  for (const std::string &p : layoutgen::TablePaths(table)) check(layoutgen::IsPackagePath(p));
}

void check_manifest(const std::string &path) {
  std::vector<layoutgen::Package> packages;
  std::string error;
  if (!layoutgen::ReadManifest(path, &packages, &error)) return;
  for (const layoutgen::Package &p : packages)
    for (const layoutgen::Movie &m : p.movies) {
      layoutgen::MovieData data;
      check(layoutgen::BuildMovie(p, m, &data, &error));
      check(!data.bytes.empty() && data.shapes.size() == data.geometries.size());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool ready = boot();
  check(ready);
  if (size < 1) return 0;
  FILE *f = std::fopen(g_path.c_str(), "wb");
  check(f != nullptr);
  check(std::fwrite(data + 1, 1, size - 1, f) == size - 1);
  check(std::fclose(f) == 0);
  if (data[0] & 1) check_table(g_path);
  else check_manifest(g_path);
  return 0;
}
