// Writing the charts beside the music, each read back through the chart
// loader before it is kept, and the chart packages.
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

#include "chartgen.h"
#include "ifspack.h"
#include "kzm-vfs.h"
#include "sndpack.h"

namespace chartgen {

// Indexed by difficulty 0 to 2, so the order fixes the file names: difficulty 0 ends in "_1n",
// which is also the tutorial chart's ending.
const char *const kDifficultySuffixes[kDifficulties] = {"1n", "2a", "3e"};

namespace {

namespace fs = std::filesystem;

constexpr const char *kDataRoot = "/data";
constexpr uint32_t kPackageStamp = 1735689600;  // 2025-01-01: fixed, so packages repeat byte for byte

// One chart in the two forms the later steps need: text is what goes to disk, chart is what the
// file must match when it is read back.
struct Written {
  std::string path;  // under "/data"
  Chart chart;
  std::string text;
};

// The path must begin with "/data", as its first five characters are cut off unchecked: with
// dataDir "/srv/d", "/data/music/x.qel" becomes "/srv/d/music/x.qel".
std::string host_path(const std::string &dataDir, const std::string &path) {
  return dataDir + path.substr(std::strlen(kDataRoot));
}

// Numbers below 10 are padded to two digits, so 1 gives "qel_01.ifs"; a larger number simply takes
// more digits.
std::string package_path(int number) {
  char path[64];
  std::snprintf(path, sizeof path, "%sqel_%02d.ifs", kQelPackageFolder, number);
  return path;
}

// Loads by the "/data" path, not the host path, so dataDir must be mounted and the files or
// packages written first. The first chart that fails ends the check and is the one named in error.
bool check_all(const std::vector<Written> &charts, std::string *error) {
  for (const Written &w : charts) {
    ChartData data;
    std::string why;
    if (!LoadQelFile(&data, w.path.c_str())) return *error = w.path + ": does not read back", false;
    if (!SameObjects(w.chart, data, &why)) return *error = w.path + ": reads back otherwise: " + why, false;
  }
  return true;
}

// The folder error is not looked at, since a folder that could not be made shows up as a failed
// write just below.
bool write_text(const std::string &hostPath, const std::string &text, std::string *error) {
  std::error_code ec;
  fs::create_directories(fs::path(hostPath).parent_path(), ec);
  if (!sndpack::WriteHostFile(hostPath, std::vector<uint8_t>(text.begin(), text.end())))
    return *error = hostPath + ": cannot write", false;
  return true;
}

// The pointer leads into content.tracks, so it holds only while that vector is unchanged. On
// nullptr the error is already set.
const synth::TrackDesc *find_track(const synth::Content &content, int id, std::string *error) {
  for (const synth::TrackDesc &t : content.tracks)
    if (t.id == id) return &t;
  *error = "chart " + std::to_string(id) + ": no such track";
  return nullptr;
}

Written written_chart(const synth::TrackDesc &track, int difficulty, Chart chart) {
  Written w;
  w.path = ChartPath(track, difficulty);
  // The text must be made before the move on the next line, which empties chart.
  w.text = ChartText(chart, synth::TrackStem(track) + " " + kDifficultySuffixes[difficulty]);
  w.chart = std::move(chart);
  return w;
}

// Gives three charts per description and one more for a tutorial, so four descriptions and a
// tutorial make 13. On failure charts may be partly filled, and the caller then writes nothing.
bool build_all(const synth::Content &content, const ChartBlock &block, double seconds,
               std::vector<Written> *charts, std::string *error) {
  for (const ChartDesc &desc : block.charts) {
    const synth::TrackDesc *track = find_track(content, desc.track, error);
    if (!track) return false;
    for (int d = 0; d < kDifficulties; ++d) {
      Chart chart;
      if (!BuildChart(content, *track, desc, d, seconds, &chart, error)) return false;
      charts->push_back(written_chart(*track, d, std::move(chart)));
    }
  }
  if (!block.tutorialTrack) return true;
  const synth::TrackDesc *track = find_track(content, block.tutorialTrack, error);
  Chart chart;
  // The null test comes first, so a missing track is never dereferenced and keeps the error that
  // find_track set.
  if (!track || !BuildTutorialChart(content, *track, seconds, &chart, error)) return false;
  charts->push_back(written_chart(*track, 0, std::move(chart)));
  return true;
}

// A temporary folder, removed with the object.
struct Stage {
  std::string dir;
  Stage() {
    const char *tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kzm-chartgen-XXXXXX";
    // mkdtemp puts the real name over the X's, so pattern has to be a writable string. When it
    // fails dir stays empty, which pack_all tests and the destructor skips.
    if (mkdtemp(pattern.data())) dir = pattern;
  }
  ~Stage() {
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
};

// Each package holds its charts by file name alone.
bool pack_all(const std::map<int, std::vector<const Written *>> &packages, const std::string &dataDir,
              std::string *error) {
  for (const auto &[number, charts] : packages) {
    // Made inside the loop so that each package starts from an empty folder; charts of the package
    // before would otherwise be packed again. It is removed on the early returns too.
    Stage stage;
    if (stage.dir.empty()) return *error = "cannot make a staging folder", false;
    for (const Written *w : charts)
      if (!write_text(stage.dir + "/" + fs::path(w->path).filename().string(), w->text, error)) return false;
    std::string out = host_path(dataDir, package_path(number));
    std::error_code ec;
    fs::create_directories(fs::path(out).parent_path(), ec);
    if (!ifspack::PackFolder(stage.dir, out, kPackageStamp, error)) return *error = out + ": " + *error, false;
  }
  return true;
}

// Stale packages of these numbers would shadow the plain files, and stale
// plain files would hide a chart missing from a package.
void remove_outputs(const std::vector<Written> &charts, const std::string &dataDir) {
  // Errors are dropped because a missing file is the normal case on a first run. Charts that share
  // a package ask for its removal several times, which does nothing after the first.
  std::error_code ec;
  for (const Written &w : charts) {
    fs::remove(host_path(dataDir, w.path), ec);
    fs::remove(host_path(dataDir, package_path(QelPackageNumber(w.path.c_str()))), ec);
  }
}

bool write_plain(const std::vector<Written> &charts, const std::string &dataDir, std::string *error) {
  for (const Written &w : charts)
    if (!write_text(host_path(dataDir, w.path), w.text, error)) return false;
  return true;
}

// Packages are read back before the plain files exist, so each chart is
// found in its package; plain files alone are read back themselves. A
// chart that does not read back is not kept, nor any package of it.
bool write_and_check(const synth::Content &content, const ChartBlock &block, const std::string &dataDir,
                     double seconds, bool package, std::string *error) {
  std::vector<Written> charts;
  // Everything is built before anything is removed, so a chart that cannot be built leaves the
  // earlier output in place.
  if (!build_all(content, block, seconds, &charts, error)) return false;
  std::map<int, std::vector<const Written *>> packages;
  // The map points into charts, so nothing may be added to that vector from here on: growing it
  // would move its elements.
  for (const Written &w : charts) packages[QelPackageNumber(w.path.c_str())].push_back(&w);
  remove_outputs(charts, dataDir);
  // The order within each branch matters, and the first step that fails stops the rest with its
  // own error.
  bool ok = package ? pack_all(packages, dataDir, error) && check_all(charts, error) &&
                          write_plain(charts, dataDir, error)
                    : write_plain(charts, dataDir, error) && check_all(charts, error);
  if (!ok) remove_outputs(charts, dataDir);
  return ok;
}

}  // namespace

// The stem names both the folder and the file. This is the path under "/data"; host_path turns it
// into the place on disk. The difficulty is used as an index unchecked, so it must be 0 to 2.
std::string ChartPath(const synth::TrackDesc &track, int difficulty) {
  std::string stem = synth::TrackStem(track);
  return std::string(kQelMusicRoot) + stem + "/" + stem + "_" + kDifficultySuffixes[difficulty] + ".qel";
}

bool WriteCharts(const synth::Content &content, const ChartBlock &block, const std::string &dataDir,
                 double seconds, bool package, std::string *error) {
  std::error_code ec;
  // Made absolute so that the mount does not depend on the working folder, and created first so
  // that there is a folder to mount.
  std::string root = fs::absolute(dataDir, ec).string();
  fs::create_directories(root, ec);
  if (kzm_fs_mount(kDataRoot, root.c_str(), "fs", nullptr) <= 0)
    return *error = root + ": cannot mount at /data", false;
  // The result is kept rather than returned at once, so that both unmounts run after a failure as
  // well.
  bool ok = write_and_check(content, block, root, seconds, package, error);
  kzm_fs_umount(kQelMountPoint);
  kzm_fs_umount(kDataRoot);
  return ok;
}

}  // namespace chartgen
