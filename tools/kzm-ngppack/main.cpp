// kzm-ngppack: writes animation package folders, their image package
// files and package mount tables from a package description.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ngppack.h"
#include "tool-boot.h"

namespace {

// A raw string, printed as it stands, line breaks and indents included. It documents the
// description format for users, so a change to what the reader accepts needs a matching change
// here.
const char kUsage[] = R"(usage: kzm-ngppack [--ifs] DESCRIPTION OUTDIR
Writes each package of the description to OUTDIR/NAME (the folder is
written anew) and, with --ifs, its image package file OUTDIR/IMAGE (an
image of several packages holds a folder for each). The same description
gives the same bytes. A description (property XML, JSON or binary):
  <ngppack stamp="0">
    <package name="title" image="title.ifs" kind="plain|list"
             order="native|other" cversion="1.0.0" cplatform="win64">
      <version converter="1.0.0" package="1.0.0" ixa="1.0.0" ixastr="1.0.0"
               cplatform="win64" encoding="utf8" shapetype="mesh"/>
      <depend name="common"/>   <entry name="sub"/> (package lists)
      <texturelist compress="none|orglz|kzmlz">
        <texture name="t0" cfg="" format="rgba8888" mag_filter="linear"
                 min_filter="linear" wrap_s="clamp" wrap_t="clamp" size="256 128">
          <image name="btn" uvrect="0 64 0 32" imgrect="0 64 0 32" seed="7"
                 png="btn.png" bytes="HEX" encoding="match|literal|stored"
                 file="1"/>
      </texture></texturelist>
      <layoutlist><group name="g"><layout name="l" src="btn" rot="90" flip="h"
          center="topleft" rect="0 0 32 16" basesize="32 16"/></group></layoutlist>
      <animation name="title" geo="1" width="640" height="480" file="1">
        <movie .../>   (optional: the movie in ixa-writer's description form)
      </animation>
      <geometry name="title_shape1" order="other" flags="4" values="0 0 0"
                value30="0" vertices="0 0 1 0 1 1" uvs="..." colours="r g b a"
                rect="...">
        <bitmap name="btn"/>
        <primitive mode="4" flags="3" bitmaps="0 0" colour="r g b a"
                   indices="0 1 2"/>
      </geometry>
      <vector name="title_vg1" flags="1" values rect block_values
              block_first="HEX" block_second="HEX"><bitmap name="btn"/>
        <item value="0" further="HEX" trailing="1 2" record="7 numbers">
          <style code="1" words="0"/></item></vector>
      <txp2 path="bin/a" values="4 numbers"><section bit="0" records="..."
            value as_value pack_values pack_halves entries>
          <geometry .../></section></txp2>
      <txdt path="bin/b" format="dxt5" width="8" height="8" seed="1" values
            value24 value44 value48 bytes28="HEX"/>
      <damage file="tex/texturelist.xml" | image="btn" | geometry=".."
              | vector=".." truncate="10" flip="3" mask="255"/>
    </package>
    <mounttable folder="packages" version="3">
      <vfs name="sys" src="/imagefs/sys.ifs" dst="/ixa/package/sys"
           fstype="imagefs" subs="a b"/></mounttable>
  </ngppack>
Geometry, vector, txp2 and txdt take order="native|other" over the package's.
A single <package> may also be the root. PNG paths are relative to the
description's folder; images without one get a pattern of their seed.
)";

// The caller picks the stream: stdout when help was asked for, stderr when the arguments were
// wrong.
void usage(FILE *out) { std::fputs(kUsage, out); }

// A failed run takes away the output folder it made; one that was there
// before stays.
int run(const std::string &description, const std::string &out, bool images) {
  // The set lives only for this run: the reader fills it and the writer takes it together with the
  // output folder.
  ngppack::Set set;
  std::string error;
  std::error_code ec;
  // Has to be asked before WriteSet, which may create the folder; afterwards a new folder could
  // not be told from an old one.
  bool existed = std::filesystem::exists(out, ec);
  // The && stops at the first failure, so nothing is written from a description that could not be
  // read, and error holds the reason of the step that failed.
  bool ok = ngppack::ReadDescriptionFile(description, &set, &error) &&
            ngppack::WriteSet(set, out, images, &error);
  if (!ok) {
    std::fprintf(stderr, "kzm-ngppack: %s\n", error.c_str());
    // The error_code form does not report a failed removal by throwing, so the exit code stays 1
    // and the message already printed stands.
    if (!existed) std::filesystem::remove_all(out, ec);
  }
  return ok ? 0 : 1;
}

}  // namespace

// Returns 0 for help, 2 for wrong arguments, and otherwise passes on what RunInPlatformCore
// returns.
int main(int argc, char **argv) {
  std::vector<std::string> files;
  bool images = false;
  // Options may stand before, between or after the two paths. An unknown option or an empty
  // argument sets the list to three entries, and as later paths only add to it, the count can
  // never come back to 2: "--bad a b" ends with five.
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
  // The lambda holds references to files and images, so it must not be kept beyond this call.
  return RunInPlatformCore("kzm-ngppack", [&] { return run(files[0], files[1], images); });
}
