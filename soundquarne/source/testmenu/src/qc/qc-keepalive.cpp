#include "qc/qc-keepalive.h"

int32_t QcKeepAliveWait(uint8_t *) { return kQcKeepAliveNone; }

void QcKeepAliveRequest(int32_t) {}
