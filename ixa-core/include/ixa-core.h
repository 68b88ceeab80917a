/* The vector-animation player core. */
#ifndef IXA_CORE_H
#define IXA_CORE_H

#include "ixa-layer.h"
#include "ixa-matrix.h"
#include "ixa-render.h"
#include "ixa-stream.h"
#include "ixa-system.h"

#endif
