// The generator type list: only complete records with an id of 1..255
// enter; a type is replaced where it stands, so the order changes only by
// the sort that ends a rebuild.
#include <algorithm>

#include "gamedata-generator-type.h"

// The stored totalCount must equal the number of prizes, so a record whose prize list came in
// short is refused. With totalCount 3 and two prizes it fails.
bool IsGeneratorTypeValid(const GeneratorTypeRecord &type) {
  return type.id > 0 && type.id < kGeneratorIdLimit && !type.prizes.empty() &&
         type.totalCount == (int32_t)type.prizes.size();
}

void CGeneratorTypeInfoData::Initialize() {
  types_.clear();
  selectedId_ = 0;
  selectionCounter_ = 0;
}

int32_t CGeneratorTypeInfoData::StoreGeneratorType(const GeneratorTypeRecord &type) {
  // Validity is tested before the texture, so an incomplete record neither stores nor removes
  // anything, even when its texture is empty.
  if (!IsGeneratorTypeValid(type)) return GetGeneratorTypeCount();
  // An empty frame texture turns a valid record into a request to remove its id.
  if (type.frameTexture[0] == '\0') return RemoveGeneratorType(type.id);
  auto same = std::find_if(types_.begin(), types_.end(),
                           [&](const GeneratorTypeRecord &t) { return t.id == type.id; });
  // Replacing the match instead of appending keeps one record per id, which lookup by id depends
  // on.
  if (same != types_.end())
    *same = type;
  else
    types_.push_back(type);
  return GetGeneratorTypeCount();
}

int32_t CGeneratorTypeInfoData::RemoveGeneratorType(int32_t id) {
  std::erase_if(types_, [id](const GeneratorTypeRecord &t) { return t.id == id; });
  return GetGeneratorTypeCount();
}

void CGeneratorTypeInfoData::SortGeneratorTypes() {
  std::sort(types_.begin(), types_.end(),
            [](const GeneratorTypeRecord &a, const GeneratorTypeRecord &b) {
              // Priorities compare as unsigned, so negative ones go last: -1 counts as 4294967295
              // and lands after 5. std::sort promises no order between equal priorities.
              return (uint32_t)a.priority < (uint32_t)b.priority;
            });
}

// The pointer leads into the list itself; storing, removing or sorting can make it stale or leave
// it on another record.
const GeneratorTypeRecord *CGeneratorTypeInfoData::FindGeneratorType(int32_t id) const {
  for (const GeneratorTypeRecord &t : types_)
    if (t.id == id) return &t;
  return nullptr;
}

const GeneratorTypeRecord *CGeneratorTypeInfoData::GetGeneratorTypeAt(int32_t index) const {
  if (index < 0 || index >= GetGeneratorTypeCount()) return nullptr;
  return &types_[(size_t)index];
}

// An unknown id clears the selection to 0, an id no valid record has. The counter restarts either
// way, also when the same id is selected again.
const GeneratorTypeRecord *CGeneratorTypeInfoData::SelectGeneratorType(int32_t id) {
  const GeneratorTypeRecord *type = FindGeneratorType(id);
  selectedId_ = type ? id : 0;
  selectionCounter_ = 0;
  return type;
}
