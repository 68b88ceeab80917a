// The folder tree: 14 top-level nodes built once, in the language current
// at the first call, and kept for the run. Names are kept in code page 932
// like the guide texts. Names are the siblings' keys,
// so every generated name is distinct within its group.
#include <cstdio>

#include "gamedata-manager.h"
#include "gamedata-rivals.h"
#include "musicselect-folders.h"
#include "model/guide-texts.h"

namespace {

// The folder id of the first rival; subtracting it gives the rival's index, 0..2.
constexpr int32_t kFirstRivalFolder = 89;

// These names are read only while the tree is being built. They have to be installed before the
// first GetFolderTree call, as later changes do not reach the nodes.
MusicFolderContentNames g_content_names;
bool g_has_content_names = false;

std::string guide_text(int32_t id) { return CurrentGuideText(id); }

std::string content_name(const std::string &installed, int32_t folder_id) {
  if (g_has_content_names && !installed.empty()) return installed;
  // Large enough for any 32-bit id: eleven characters, two brackets and the terminator.
  char text[16];
  snprintf(text, sizeof text, "[%d]", folder_id);
  return text;
}

MusicFolder node(int32_t type, std::string name, std::string caption, int32_t folder_id) {
  MusicFolder f;
  f.type = type;
  f.name = std::move(name);
  f.caption = std::move(caption);
  f.folderId = folder_id;
  return f;
}

// Children are shown even when empty unless the caller asks otherwise, as the edition and tag
// folders do.
MusicFolder child(std::string name, int32_t folder_id, bool hide_when_empty = false,
                  std::string caption = std::string()) {
  MusicFolder f = node(kFolderChild, std::move(name), std::move(caption), folder_id);
  f.hideWhenEmpty = hide_when_empty;
  return f;
}

// Ids 1..6 have to stay in step with kGenreMasks, which is indexed by them. Only ids 3..6 take
// installed names.
std::vector<MusicFolder> genre_folders() {
  std::vector<MusicFolder> c;
  c.push_back(child(guide_text(63), 1));
  c.push_back(child(guide_text(64), 2));
  for (int32_t i = 0; i < 4; ++i) c.push_back(child(content_name(g_content_names.genres[i], 3 + i), 3 + i));
  c.push_back(child(guide_text(65), 7));
  return c;
}

std::vector<MusicFolder> level_folders() {
  std::vector<MusicFolder> c;
  // Level 1 becomes folder 8 and level 20 folder 27, the block whose chart test subtracts 8 again.
  for (int32_t level = 1; level <= 20; ++level)
    c.push_back(child("Lv " + std::to_string(level), 7 + level));
  return c;
}

std::vector<MusicFolder> edition_folders() {
  std::vector<MusicFolder> c;
  // Folders 45..49 stand for versions 0..4, so the order of the installed names must match the
  // version numbers.
  for (int32_t i = 0; i < 5; ++i)
    c.push_back(child(content_name(g_content_names.editions[i], 45 + i), 45 + i, true));
  return c;
}

std::vector<MusicFolder> tag_folders() {
  std::vector<MusicFolder> c;
  // Name index 0 belongs to folder 50, which tests tag 1.
  for (int32_t i = 0; i < 32; ++i)
    c.push_back(child(content_name(g_content_names.tags[i], 50 + i), 50 + i, true));
  return c;
}

// The three numbered names are only defaults: name_rival_folder replaces them when the rival data
// has an entry.
std::vector<MusicFolder> rival_folders() {
  // Code page 932: "好敵手1" .. "好敵手3".
  return {child("ALL", 88), child("\x8D" "D\x93G\x8E\xE8" "1", 89),
          child("\x8D" "D\x93G\x8E\xE8" "2", 90), child("\x8D" "D\x93G\x8E\xE8" "3", 91)};
}

std::vector<MusicFolder> generated_track_folders() {
  return {child("MIX CREATE -RANDOM-", 103, false, guide_text(52)),
          child("MIX CREATE -SELECT-", 104, false, guide_text(53)),
          child("MIX SLOT", 105, false, guide_text(54)), child("HISTORY", 106, false, guide_text(55)),
          child("ID INPUT", 107, false, guide_text(56))};
}

std::vector<MusicFolder> event_dimension_folders(const std::string &event_name) {
  // The sixth entry is the "5+" phase, so the ids run one ahead of the printed numbers from there
  // on: phase 5 is folder 99, phase 5+ is 100 and phase 6 is 101.
  static const char *const kPhases[8] = {"-Phase.1-", "-Phase.2-",  "-Phase.3-", "-Phase.4-",
                                         "-Phase.5-", "-Phase.5+-", "-Phase.6-", "-Phase.7-"};
  std::vector<MusicFolder> c;
  for (int32_t i = 0; i < 8; ++i) c.push_back(child(event_name + kPhases[i], 95 + i));
  return c;
}

MusicFolder with_children(MusicFolder f, std::vector<MusicFolder> children) {
  f.children = std::move(children);
  return f;
}

// Folder ids are not unique in the tree: several top-level nodes carry 0, and the rival and
// generated track parents share 88 and 103 with their own first child. Finding a node by id alone
// is therefore ambiguous.
std::vector<MusicFolder> build_tree() {
  std::string event_name = content_name(g_content_names.event_name, 94);
  // This node and the EXTRACK node are prepared ahead of the list because node() has no parameter
  // for hideWhenEmpty.
  MusicFolder event_folder = node(kFolderTopLevel, guide_text(47), guide_text(48), 86);
  event_folder.hideWhenEmpty = 1;
  MusicFolder extra = node(kFolderTopLevel, "EXTRACK", "", 108);
  extra.hideWhenEmpty = 1;
  return {
      node(kFolderTopLevel, "ALL", guide_text(40), 0),
      with_children(node(kFolderTopLevel, guide_text(41), guide_text(42), 0), genre_folders()),
      with_children(node(kFolderTopLevel, guide_text(43), guide_text(44), 0), level_folders()),
      node(kFolderTopLevel, guide_text(45), guide_text(46), 84),
      with_children(node(kFolderTopLevel, guide_text(59), guide_text(60), 0), edition_folders()),
      with_children(node(kFolderTopLevel, guide_text(57), guide_text(58), 5), tag_folders()),
      event_folder,
      node(kFolderTopLevel, guide_text(49), guide_text(50), 85),
      with_children(node(kFolderTopLevel, guide_text(61), guide_text(62), 88), rival_folders()),
      node(kFolderTopLevel, "ZEMTRA", guide_text(51), 82),
      with_children(node(kFolderGeneratedTracks, "VAVODOVEVO ZIZERUZU", "", 103),
                    generated_track_folders()),
      extra,
      node(kFolderBlasterGate, "BLASTER GATE", "", 93),
      with_children(node(kFolderEventDimension, event_name, "", 94),
                    event_dimension_folders(event_name)),
  };
}

// The rival folders 89..91 carry the first to third rival's name once the
// rival data holds that many; the folder keeps its own name otherwise.
void name_rival_folder(MusicFolder &f) {
  // Folder 88 is below the range, so it keeps its "ALL" name.
  if (f.folderId < kFirstRivalFolder || f.folderId > kFirstRivalFolder + 2) return;
  const CRivalGameData *rivals = GetRivalGameData();
  const RivalRecord *rival = rivals ? rivals->GetRival(f.folderId - kFirstRivalFolder) : nullptr;
  if (!rival) return;
  char name[9];
  CRivalGameData::CopyRivalName(rival, name);
  // Ends the text after at most 8 bytes, so the assignment below cannot read past the buffer.
  name[8] = 0;
  f.name = name;
}

// Every available node is lit again, knows its parent's name and carries
// its rival's name; an unavailable node and its children are left as they
// are.
void refresh_labels(std::vector<MusicFolder> &folders, const MusicFolder *parent) {
  // The nodes are changed in place and the vectors are not resized, so the parent pointer handed
  // down stays valid throughout the recursion.
  for (MusicFolder &f : folders) {
    if (!IsFolderAvailable(f)) continue;
    f.lit = 1;
    f.parentName = parent ? parent->name : std::string();
    name_rival_folder(f);
    // Runs after the renaming so that children would receive the parent's current name.
    refresh_labels(f.children, &f);
  }
}

}  // namespace

// Takes a copy, so the caller's names need not outlive the call.
void SetMusicFolderContentNames(const MusicFolderContentNames &names) {
  g_content_names = names;
  g_has_content_names = true;
}

// One shared constant stands for "no folder": type and id are -1, and it is neither lit nor
// selectable. It is built on first use and lives until the program ends.
const MusicFolder &GetEmptyFolder() {
  static const MusicFolder kEmpty = [] {
    MusicFolder f;
    f.type = -1;
    f.folderId = -1;
    f.lit = 0;
    f.selectable = 0;
    return f;
  }();
  return kEmpty;
}

// Returns the one shared tree, not a copy, so changes made through the reference persist. Each
// call refreshes the labels: an available node that was unlit is lit again the next time anyone
// asks for the tree.
std::vector<MusicFolder> &GetFolderTree() {
  static std::vector<MusicFolder> tree = build_tree();
  refresh_labels(tree, nullptr);
  return tree;
}
