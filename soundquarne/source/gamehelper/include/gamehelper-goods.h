// The goods list of the goods campaign: the common data's factory goods,
// then the goods definitions the extend entries carry as XML fragments,
// for the factories of the event "FACTORY".
#ifndef GAMEHELPER_GOODS_H
#define GAMEHELPER_GOODS_H

#include "gamedata-goods.h"

// Resets the captions and the include-reserve flag, then updates the list
// (it is not emptied; repeated builds update it). False, with nothing
// built, when "FACTORY" holds no integer.
bool BuildGoodsList(CGoodsDataList *list);

#endif
