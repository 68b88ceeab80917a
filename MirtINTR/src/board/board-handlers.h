// The handler families, each adding its ids to the list.
#ifndef MIRT_BOARD_HANDLERS_H
#define MIRT_BOARD_HANDLERS_H

#include <algorithm>

#include "board/board-request.h"

namespace mirt {

using HandlerList = std::vector<std::unique_ptr<CAccDataTp>>;

void AddQueryHandlers(HandlerList &handlers, SerialLink &link, DeviceDataStore &store);
void AddEventHandlers(HandlerList &handlers, SerialLink &link, DeviceDataStore &store);
void AddCountHandlers(HandlerList &handlers, SerialLink &link, DeviceDataStore &store);

}  // namespace mirt

#endif
