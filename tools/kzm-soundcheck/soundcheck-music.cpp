// The demo music: every ".t8v" file of every folder under "/data/music".
#include <algorithm>

#include "kzm-vfs.h"
#include "soundcheck.h"
#include "tlsound-voice.h"

namespace soundcheck {

namespace {

// Walks the folders one level below the music root and has the sound library decode the files
// whose names match. The single voice of each decoded file goes to CheckVoice, which adds to the
// same fault list as the walk itself. A refused file does not stop the walk.
constexpr const char *kMusicRoot = "/data/music";

std::vector<std::string> entries(const std::string &dir) {
  std::vector<std::string> names;
  int32_t dd = kzm_fs_opendir(dir.c_str());
  // A failed open gives an empty list, just like an empty folder.
  if (dd <= 0) return names;
  while (const char *name = kzm_fs_readdir(dd))
    if (std::string(name) != "." && std::string(name) != "..") names.push_back(name);
  kzm_fs_closedir(dd);
  std::sort(names.begin(), names.end());
  return names;
}

bool is_music_file(const std::string &name) {
  return name.size() > 4 && name.compare(name.size() - 4, 4, ".t8v") == 0;
}

}  // namespace

void CheckMusic(std::vector<std::string> *faults) {
  size_t files = 0;
  for (const std::string &folder : entries(kMusicRoot)) {
    for (const std::string &name : entries(std::string(kMusicRoot) + "/" + folder)) {
      if (!is_music_file(name)) continue;
      std::string path = std::string(kMusicRoot) + "/" + folder + "/" + name;
      auto voices = TLSoundLib2017::LoadSoundFileVoices(path.c_str(), 0);
      // Counted before the voice is looked at, so refused files do not also bring the "no demo
      // music" line.
      ++files;
      if (voices.size() != 1 || !voices[0]) {
        faults->push_back(path + ": refused by the sound library");
        continue;
      }
      CheckVoice(path, *voices[0]->GetSource(), 0, 0, faults);
    }
  }
  if (files == 0) faults->push_back(std::string(kMusicRoot) + ": no demo music");
}

}  // namespace soundcheck
