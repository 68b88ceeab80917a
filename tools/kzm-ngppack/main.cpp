// kzm-ngppack: writes animation package folders, their image package
// files and package mount tables from a package description.
#include <sys/mman.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kzm-boot.h"
#include "kzm-property.h"
#include "ngppack.h"

namespace {

constexpr size_t kHeapBytes = 64u << 20;

void usage(FILE *out) {
  std::fprintf(
      out,
      "usage: kzm-ngppack [--ifs] DESCRIPTION OUTDIR\n"
      "Writes each package of the description to OUTDIR/NAME (the folder is\n"
      "written anew) and, with --ifs, its image package file OUTDIR/IMAGE (an\n"
      "image of several packages holds a folder for each). The same description\n"
      "gives the same bytes. A description (property XML, JSON or binary):\n"
      "  <ngppack stamp=\"0\">\n"
      "    <package name=\"title\" image=\"title.ifs\" kind=\"plain|list\"\n"
      "             order=\"native|other\" cversion=\"1.0.0\" cplatform=\"win64\">\n"
      "      <version converter=\"1.0.0\" package=\"1.0.0\" ixa=\"1.0.0\" ixastr=\"1.0.0\"\n"
      "               cplatform=\"win64\" encoding=\"utf8\" shapetype=\"mesh\"/>\n"
      "      <depend name=\"common\"/>   <entry name=\"sub\"/> (package lists)\n"
      "      <texturelist compress=\"none|orglz|kzmlz\">\n"
      "        <texture name=\"t0\" cfg=\"\" format=\"rgba8888\" mag_filter=\"linear\"\n"
      "                 min_filter=\"linear\" wrap_s=\"clamp\" wrap_t=\"clamp\" size=\"256 128\">\n"
      "          <image name=\"btn\" uvrect=\"0 64 0 32\" imgrect=\"0 64 0 32\" seed=\"7\"\n"
      "                 png=\"btn.png\" bytes=\"HEX\" encoding=\"match|literal|stored\" file=\"1\"/>\n"
      "      </texture></texturelist>\n"
      "      <layoutlist><group name=\"g\"><layout name=\"l\" src=\"btn\" rot=\"90\" flip=\"h\"\n"
      "          center=\"topleft\" rect=\"0 0 32 16\" basesize=\"32 16\"/></group></layoutlist>\n"
      "      <geometry name=\"title_shape1\" flags=\"4\" values=\"0 0 0\" value30=\"0\"\n"
      "                vertices=\"0 0 1 0 1 1\" uvs=\"...\" colours=\"r g b a ...\" rect=\"...\">\n"
      "        <bitmap name=\"btn\"/>\n"
      "        <primitive mode=\"4\" flags=\"3\" bitmaps=\"0 0\" colour=\"r g b a\" indices=\"0 1 2\"/>\n"
      "      </geometry>\n"
      "      <vector name=\"title_vg1\" flags=\"1\" values rect block_values block_first=\"HEX\"\n"
      "              block_second=\"HEX\"><bitmap name=\"btn\"/>\n"
      "        <item value=\"0\" further=\"HEX\" trailing=\"1 2\" record=\"7 numbers\">\n"
      "          <style code=\"1\" words=\"0\"/></item></vector>\n"
      "      <txp2 path=\"bin/a\" values=\"4 numbers\"><section bit=\"0\" records=\"...\"\n"
      "            value as_value pack_values pack_halves entries><geometry .../></section></txp2>\n"
      "      <txdt path=\"bin/b\" format=\"dxt5\" width=\"8\" height=\"8\" seed=\"1\" values\n"
      "            value24 value44 value48 bytes28=\"HEX\"/>\n"
      "      <damage file=\"tex/texturelist.xml\" | image=\"btn\" | geometry=\"..\" | vector=\"..\"\n"
      "              truncate=\"10\" flip=\"3\" mask=\"255\"/>\n"
      "    </package>\n"
      "    <mounttable folder=\"packages\" version=\"3\">\n"
      "      <vfs name=\"sys\" src=\"/imagefs/sys.ifs\" dst=\"/ixa/package/sys\" fstype=\"imagefs\"\n"
      "           subs=\"a b\"/></mounttable>\n"
      "  </ngppack>\n"
      "A single <package> may also be the root. PNG paths are relative to the\n"
      "description's folder; images without one get a pattern of their seed.\n");
}

void write_to_stderr(const void *data, uint32_t size, void *) {
  std::fwrite(data, 1, size, stderr);
}

// Warnings only, and no log file, vexlo or network log.
std::vector<uint64_t> g_settings(1024);

property_node boot_settings() {
  property prop = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE,
                                  g_settings.data(), (uint32_t)(g_settings.size() * 8));
  property_node_create(prop, nullptr, PROP_TYPE_STR, "config/log/level", "warning");
  property_node_create(prop, nullptr, PROP_TYPE_BOOL, "config/log/file/enable", 0);
  property_node_create(prop, nullptr, PROP_TYPE_BOOL, "config/log/vexlo/enable", 0);
  property_node_create(prop, nullptr, PROP_TYPE_BOOL, "config/log/enable_netlog", 0);
  return property_search(prop, nullptr, "/config");
}

int run(const std::string &description, const std::string &out, bool images) {
  ngppack::Set set;
  std::string error;
  bool ok = ngppack::ReadDescriptionFile(description, &set, &error) &&
            ngppack::WriteSet(set, out, images, &error);
  if (!ok) std::fprintf(stderr, "kzm-ngppack: %s\n", error.c_str());
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
  std::vector<std::string> files;
  bool images = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") return usage(stdout), 0;
    if (arg == "--ifs") images = true;
    else if (!arg.empty() && arg[0] != '-') files.push_back(arg);
    else files.clear(), files.resize(3);
  }
  if (files.size() != 2) {
    usage(stderr);
    return 2;
  }
  void *heap = mmap(nullptr, kHeapBytes, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (heap == MAP_FAILED) {
    std::fprintf(stderr, "kzm-ngppack: cannot map the heap: %s\n", std::strerror(errno));
    return 1;
  }
  kzm_boot_mini(boot_settings(), heap, (int32_t)kHeapBytes, nullptr, write_to_stderr, nullptr);
  int rc = run(files[0], files[1], images);
  kzm_shutdown();
  munmap(heap, kHeapBytes);
  return rc;
}
