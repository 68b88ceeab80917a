// kzm-layoutview: draws one movie of a graphics package as the game's 2D
// engine shows it and writes the frame as a PNG.
#include <sys/mman.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kzm-boot.h"
#include "kzm-property.h"
#include "kzm-vfs.h"
#include "layoutview.h"

namespace {

// 256 MiB, or 268435456 bytes, which still fits the int32_t that the boot call takes.
constexpr size_t kHeapBytes = 256u << 20;

void usage(FILE *out) {
  std::fprintf(out,
               "usage: kzm-layoutview DATA ID MOVIE [--goto LABEL] [--frames N] [--outline] --png FILE\n"
               "Mounts the folder DATA at /data, loads the package of table id ID (the file\n"
               "DATA/graphics/package_table.xml gives; a localised row in region J's language)\n"
               "into the 2D engine, on the GL executor without a window, and plays MOVIE as one\n"
               "layer for N frames (default 1) of 1/60 s, from LABEL when given. The last frame\n"
               "(1080 x 1920) goes to FILE. --outline draws the bounds of the movie's\n"
               "placeholders, as the manifests in %s give them.\n"
               "Exit status 1 when the package, the movie or the label is not there.\n",
               KZM_LAYOUTVIEW_MANIFESTS);
}

void write_to_stderr(const void *data, uint32_t size, void *) { std::fwrite(data, 1, size, stderr); }

// Backing memory of the settings tree: 1024 words of 8 bytes, 8192 bytes in all. It is global
// because the node returned by boot_settings is used after that function has ended.
std::vector<uint64_t> g_settings(1024);

// Only the tool's own lines: a missing movie is its message, not a log.
property_node boot_settings() {
  property prop = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE, g_settings.data(),
                                  (uint32_t)(g_settings.size() * 8));
  property_node_create(prop, nullptr, PROP_TYPE_STR, "config/log/level", "fatal");
  property_node_create(prop, nullptr, PROP_TYPE_BOOL, "config/log/file/enable", 0);
  property_node_create(prop, nullptr, PROP_TYPE_BOOL, "config/log/vexlo/enable", 0);
  property_node_create(prop, nullptr, PROP_TYPE_BOOL, "config/log/enable_netlog", 0);
  return property_search(prop, nullptr, "/config");
}

// The steps run left to right and stop at the first failure, whose reason is then in *error.
// Without --outline the manifests are never read and placeholders stays empty, which makes Render
// skip the boxes.
bool view(const layoutview::Request &request, std::string *error) {
  std::string path;
  std::vector<std::string> placeholders;
  layoutview::Picture picture;
  return layoutview::ResolvePackage(request.data, request.id, &path, error) &&
         (!request.outline || layoutview::FindPlaceholders(request, path, &placeholders, error)) &&
         layoutview::Render(request, path, placeholders, &picture, error) &&
         layoutview::WritePng(request.png, picture, error);
}

}  // namespace

int main(int argc, char **argv) {
  // Handled before parsing, since ParseArguments would refuse "--help" as an unknown option and
  // take "-h" as a positional argument.
  if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
    usage(stdout);
    return 0;
  }
  layoutview::Request request;
  request.manifests = KZM_LAYOUTVIEW_MANIFESTS;
  std::string error;
  if (!layoutview::ParseArguments(argc, argv, &request, &error)) {
    std::fprintf(stderr, "kzm-layoutview: %s\n", error.c_str());
    usage(stderr);
    // Status 2 means the tool never got as far as booting; from the mount onwards a failure gives
    // 1.
    return 2;
  }
  // Reserves address space only; anonymous pages take memory when they are first touched.
  void *heap = mmap(nullptr, kHeapBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (heap == MAP_FAILED) {
    std::fprintf(stderr, "kzm-layoutview: cannot map the heap: %s\n", std::strerror(errno));
    return 2;
  }
  kzm_boot_mini(boot_settings(), heap, (int32_t)kHeapBytes, nullptr, write_to_stderr, nullptr);
  // Stays 1 unless the whole view succeeds, so a failed mount and a failed view end alike.
  int rc = 1;
  // The mount has to precede view: ResolvePackage reads the table through the host path, but the
  // engine loads the package from below /data.
  if (kzm_fs_mount("/data", request.data.c_str(), "fs", nullptr) <= 0) {
    std::fprintf(stderr, "kzm-layoutview: cannot mount %s at /data\n", request.data.c_str());
  } else {
    if (view(request, &error)) rc = 0;
    else std::fprintf(stderr, "kzm-layoutview: %s\n", error.c_str());
    kzm_fs_umount("/data");
  }
  // Reached on success and failure alike once the core is booted. The heap was handed to the core,
  // so it is unmapped only after the shutdown.
  kzm_shutdown();
  munmap(heap, kHeapBytes);
  return rc;
}
