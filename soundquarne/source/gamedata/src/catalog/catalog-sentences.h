// The condition sentences of the built-in catalog entries, written from a
// row's shape in the three languages: Japanese in code page 932, English,
// and Simplified Chinese in code page 936 with the titles in font 0.
#ifndef GAMEDATA_CATALOG_CATALOG_SENTENCES_H
#define GAMEDATA_CATALOG_CATALOG_SENTENCES_H

#include "catalog/catalog-table.h"
#include "gamedata-catalog.h"

namespace gamedata_catalog {

void WriteConditionTexts(CatalogEntry *entry, const BuiltInEntry &row);

}  // namespace gamedata_catalog

#endif
