// The list's entries: the folder counts, the grid of folders, sort-group
// headers and charts of the open folder, where the cursor lands after a
// rebuild, the remembered charts and the breadcrumb. A folder's entry
// carries its parent's name, the key by which the open path is closed
// down to a sibling.
#include <algorithm>
#include <functional>
#include <set>

#include "gamehelper-music.h"
#include "list/folder-display-name.h"
#include "musicselect-list.h"

namespace {

// Flattens the folder tree into entries_, a grid with a column and row for each entry, and puts
// the cursor back on it. RebuildEntries drives this: AddFolderEntries walks the tree and descends
// only along openPath_, AddFolderContent adds headers and charts for an open folder without
// children, and PlaceCursor asks FindRestorePanel for the best match to the earlier current entry.
// The walk reads counts cached in folderCounts_, so BuildFolderCounts must run before it, or
// folders count as empty.
bool is_open(const std::deque<MusicFolder> &path, const MusicFolder &folder) {
  return std::find(path.begin(), path.end(), folder) != path.end();
}

bool is_group_header(const MusicFolder &f) { return f.type == kFolderGroupHeader; }

void advance(int32_t *column, int32_t *row) {
  if (++*column == CMusicList::kColumns) {
    *column = 0;
    ++*row;
  }
}

// Does nothing at column 0, so a group that exactly fills its last row leaves no blank row after
// it.
void start_row(int32_t *column, int32_t *row) {
  if (*column == 0) return;
  *column = 0;
  ++*row;
}

// A music's difficulties count once: three charts with the same music and MIX id add 1.
int32_t count_distinct_musics(const std::vector<MusicSelection> &list) {
  std::set<std::pair<int32_t, MixId>> musics;
  for (const MusicSelection &s : list) musics.insert({s.music_id, s.mix_id});
  return (int32_t)musics.size();
}

}  // namespace

std::string FolderDisplayName(const std::string &name) {
  bool chinese = name.find("[f:8]") != std::string::npos;
  // The name keeps its own mark: "ABC" becomes "[f:0]ABC", and "[f:8]X" becomes "[f:8][f:8]X".
  return (chinese ? "[f:8]" : "[f:0]") + name;
}

// ---- Folder counts ----

int32_t CMusicList::CountFolderMusics(int32_t folder_id) const {
  // Uses the same filters as BuildFolderSelections. The result is cached, so after column_,
  // existenceOnly_ or mixIds_ changes, the stored counts are old until they are built again.
  return count_distinct_musics(CollectFolderSelections(folder_id, column_, existenceOnly_, mixIds_));
}

// The walk is a local struct because it calls itself. Parents are stored before their children,
// and children are visited even when the parent is not available.
void CMusicList::BuildFolderCounts() {
  folderCounts_.clear();
  struct Walk {
    CMusicList *list;
    void operator()(const std::vector<MusicFolder> &folders) {
      for (const MusicFolder &f : folders) {
        if (IsFolderAvailable(f)) list->folderCounts_.push_back({f, list->CountFolderMusics(f.folderId)});
        (*this)(f.children);
      }
    }
  };
  Walk{this}(GetFolderTree());
}

void CMusicList::RecountFolder(int32_t folder_id) {
  for (FolderCount &c : folderCounts_)
    if (c.folder.folderId == folder_id) c.count = CountFolderMusics(folder_id);
}

int32_t CMusicList::GetFolderCount(const MusicFolder &folder) const {
  for (const FolderCount &c : folderCounts_)
    if (c.folder == folder) return c.count;
  return 0;
}

int32_t CMusicList::GetFolderCountById(int32_t folder_id) const {
  for (const FolderCount &c : folderCounts_)
    if (c.folder.folderId == folder_id) return c.count;
  return 0;
}

std::vector<MusicSelection> CMusicList::BuildFolderSelections(int32_t folder_id,
                                                              int32_t sort_index) const {
  // The :: is needed: the member of the same name hides the free function and takes only two
  // arguments.
  return ::BuildFolderSelections(folder_id, sort_index, column_, existenceOnly_, mixIds_);
}

void CMusicList::RefreshPanels() {
  for (PanelParameter &e : entries_) {
    if (e.kind != MusicSelect::kPanelFolder || is_group_header(e.folder) ||
        e.folder.folderId == folderId_)
      continue;
    e.folder.lit = CheckFolderSelectable(e.folder).selectable && GetFolderCount(e.folder) > 0;
  }
  for (CMusicPanel &panel : panels_) panel.SetSelection(panel.GetSelection(), true);
  for (auto &plate : folderPanels_)
    if (plate) plate->SetFolder(plate->GetFolder(), GetFolderCount(plate->GetFolder()), false);
}

// ---- Entries ----

bool CMusicList::IsOnOpenPath(const MusicFolder &folder) const { return is_open(openPath_, folder); }

void CMusicList::AddFolderEntries(const std::vector<MusicFolder> &folders, int32_t *column,
                                  int32_t *row) {
  for (const MusicFolder &tree_folder : folders) {
    if (!IsFolderAvailable(tree_folder)) continue;
    int32_t count = GetFolderCount(tree_folder);
    if (count == 0 && tree_folder.hideWhenEmpty) continue;
    PanelParameter e;
    e.kind = MusicSelect::kPanelFolder;
    e.folder = tree_folder;
    e.folder.lit = count > 0;
    e.column = *column;
    e.row = *row;
    entries_.push_back(e);
    advance(column, row);
    // A closed folder is just its own entry; its children take no cells.
    if (!IsOnOpenPath(tree_folder)) continue;
    if (tree_folder.children.empty()) {
      AddFolderContent(tree_folder, column, row);
      continue;
    }
    // The children are copied so that the parent's name can be written into them; the tree is
    // const here.
    std::vector<MusicFolder> children = tree_folder.children;
    for (MusicFolder &c : children) c.parentName = tree_folder.name;
    AddFolderEntries(children, column, row);
  }
}

void CMusicList::AddFolderContent(const MusicFolder &folder, int32_t *column, int32_t *row) {
  std::vector<MusicSelection> list = BuildFolderSelections(folder.folderId, sortIndex_);
  std::vector<int32_t> group_keys, exact_keys;
  for (const MusicSelection &s : list) {
    // Both key lists run parallel to list: the coarse key picks the group, the exact one goes into
    // the chart's entry.
    group_keys.push_back(GetSortGroupKey(s.music_id, s.difficulty, sortIndex_, true));
    exact_keys.push_back(GetSortGroupKey(s.music_id, s.difficulty, sortIndex_, false));
  }
  // The set puts groups in ascending key order without duplicates, while charts inside a group
  // keep list order: keys 7, 5, 7 give group 5 with chart 1, then group 7 with charts 0 and 2.
  std::set<int32_t> keys(group_keys.begin(), group_keys.end());
  bool flat = IsFlatFolder(folder.folderId, sortIndex_);
  for (int32_t key : keys) {
    size_t first = std::find(group_keys.begin(), group_keys.end(), key) - group_keys.begin();
    if (!flat) {
      PanelParameter header;
      header.kind = MusicSelect::kPanelFolder;
      header.folder.type = kFolderGroupHeader;
      header.folder.parentName = folder.name;
      header.folder.name =
          GetSortGroupLabel(list[first].music_id, list[first].difficulty, sortIndex_, true);
      header.folder.folderId = folder.folderId;
      header.folder.sortIndex = sortIndex_;
      header.folder.groupKey = key;
      header.column = *column;
      header.row = *row;
      header.groupKey = key;
      entries_.push_back(header);
      advance(column, row);
    }
    // Folded groups add only their headers, which follow one another in the same rows.
    if (!groupsExpanded_) continue;
    for (size_t i = first; i < list.size(); ++i) {
      if (group_keys[i] != key) continue;
      PanelParameter e;
      e.kind = MusicSelect::kPanelMusic;
      e.folder = GetEmptyFolder();
      e.selection = list[i];
      e.column = *column;
      e.row = *row;
      e.groupKey = exact_keys[i];
      entries_.push_back(e);
      advance(column, row);
    }
    // The next header begins a new row; a flat folder has no headers and runs on without breaks.
    if (!flat) start_row(column, row);
  }
}

void CMusicList::RebuildEntries() {
  cursorScroller_ = MusicListScroller();
  cursorScroller_.SetTarget(-1, false);
  rowScroller_ = MusicListScroller();
  rowScroller_.SetTarget(-1, false);
  // A flat folder has no headers, so folded it would show nothing; it is therefore always
  // expanded.
  if (IsFlatFolder(folderId_, sortIndex_)) expandRequest_ = true;
  groupsExpanded_ = groupsExpanded_ || expandRequest_;
  entries_.clear();
  int32_t column = 0, row = 0;
  AddFolderEntries(GetFolderTree(), &column, &row);
  // A partly filled last row counts too: ending at row 4, column 1 gives 5 rows, at column 0 gives
  // 4.
  rows_ = row + (column != 0 ? 1 : 0);
  cursorScroller_.SetCount((int32_t)entries_.size());
  rowScroller_.SetCount(rows_);
  PlaceCursor();
  // Cleared only after PlaceCursor, which reads it as matchAnyKind.
  if (groupsExpanded_) expandRequest_ = false;
}

// ---- Cursor placement ----

namespace {

size_t first_accepted(const std::vector<CMusicList::PanelParameter> &panels,
                      const std::function<bool(const CMusicList::PanelParameter &)> &test) {
  for (size_t i = 0; i < panels.size(); ++i)
    if (test(panels[i])) return i;
  return panels.size();
}

}  // namespace

// Filters run from the closest match to the loosest, each over the whole list, so a loose match
// near the top never beats a closer one further down. They try the remembered chart, the same
// folder, the header of the chart's sort group, then an open child or top-level folder; after them
// the open path is searched from its end. A result equal to the list's size means no match.
size_t CMusicList::FindRestorePanel(const std::vector<PanelParameter> &panels, const RestoreContext &context) {
  const MusicSelection remembered = context.music;
  const std::deque<MusicFolder> &path = *context.openPath;
  bool music = context.kind == MusicSelect::kPanelMusic;
  bool folder = context.kind == MusicSelect::kPanelFolder;
  int32_t group = GetSortGroupKey(remembered.music_id, remembered.difficulty, context.sortIndex, true);
  auto open_of_type = [&path](const PanelParameter &e, int32_t type) {
    return e.folder.type == type && is_open(path, e.folder);
  };
  const std::function<bool(const PanelParameter &)> filters[] = {
      [&](const PanelParameter &e) { return (music || context.matchAnyKind) && e.selection == remembered; },
      [&](const PanelParameter &e) { return folder && e.folder == context.folder; },
      [&](const PanelParameter &e) { return music && e.folder.groupKey == group && e.folder.sortIndex != -1; },
      [&](const PanelParameter &e) { return folder && open_of_type(e, kFolderChild); },
      [&](const PanelParameter &e) { return folder && open_of_type(e, kFolderTopLevel); },
  };
  for (const auto &filter : filters) {
    size_t found = first_accepted(panels, filter);
    if (found < panels.size()) return found;
  }
  for (auto f = path.rbegin(); f != path.rend(); ++f) {
    size_t found = first_accepted(panels, [&](const PanelParameter &e) { return e.folder == *f; });
    if (found < panels.size()) return found;
  }
  return panels.size();
}

void CMusicList::PlaceCursor() {
  RestoreContext context;
  context.kind = current_.kind;
  context.folder = current_.folder;
  context.music = GetRememberedSelection();
  context.sortIndex = sortIndex_;
  context.openPath = &openPath_;
  context.matchAnyKind = expandRequest_;
  size_t found = FindRestorePanel(entries_, context);
  // With no match, current_ and the scroll targets stay as they were, and cursor_ becomes -1.
  if (found == entries_.size()) {
    cursor_ = -1;
    return;
  }
  cursor_ = (int32_t)found;
  current_ = entries_[found];
  chartDifficulty_ = remembered_.difficulty;
  if (IsWrapping()) rowScroller_.SetTarget(current_.row, true);
  cursorScroller_.SetTarget(cursor_, true);
}

// ---- Remembered charts, MIX ids, counts, breadcrumb ----

MusicSelection &CMusicList::RememberedFor(int32_t folder_id) {
  return IsMixFolder(folder_id) ? rememberedMix_ : remembered_;
}

MusicSelection CMusicList::GetRememberedSelection() const {
  return IsMixFolder(folderId_) ? rememberedMix_ : remembered_;
}

void CMusicList::SetRememberedSelection(const MusicSelection &selection) {
  RememberedFor(folderId_) = selection;
  // Difficulties 3 and 4 share column 3. The value is taken from remembered_, so a choice in a MIX
  // folder, which goes to rememberedMix_, does not decide the column.
  column_ = remembered_.difficulty == 4 ? 3 : remembered_.difficulty;
}

bool CMusicList::AddMixId(const MixId &mix_id) {
  if (std::find(mixIds_.begin(), mixIds_.end(), mix_id) != mixIds_.end()) return false;
  mixIds_.push_back(mix_id);
  return true;
}

int32_t CMusicList::CountMusicEntries() const {
  return (int32_t)std::count_if(entries_.begin(), entries_.end(), [](const PanelParameter &e) {
    return e.kind == MusicSelect::kPanelMusic;
  });
}

std::string CMusicList::GetBreadcrumb() const {
  std::string text = ">";
  for (const MusicFolder &f : openPath_) {
    if (f.name.empty()) continue;
    if (f.type == kFolderChild) text += "[c:EE7800]";
    if (f.type == kFolderTopLevel) text += "[c:F58F98]";
    // A path of one top-level folder named A gives ">[c:F58F98][f:0]A[/c][/f]>".
    text += FolderDisplayName(f.name) + "[/c][/f]>";
  }
  int32_t type = current_.folder.type;
  // The sort group is added only while groups are expanded and the current entry's folder is a
  // header or has a type outside 0 to 5.
  if (!groupsExpanded_ || !(type == kFolderGroupHeader || type < 0 || type > 5)) return text;
  const char *label = current_.kind == MusicSelect::kPanelFolder
                          ? current_.folder.name.c_str()
                          : GetSortGroupLabel(current_.selection.music_id,
                                              current_.selection.difficulty, sortIndex_, true);
  std::string group(label);
  // The test is the one in FolderDisplayName, but here the colour mark goes between the font mark
  // and the label.
  bool chinese = group.find("[f:8]") != std::string::npos;
  return text + (chinese ? "[f:8]" : "[f:0]") + "[c:F7CA79]" + group + "[/c][/f]>";
}
