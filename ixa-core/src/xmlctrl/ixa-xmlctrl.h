// XML controller: bindings listed in a configuration document write input
// and node values into a controlled document once every advance step of
// the layer, without script code.
#ifndef IXA_XMLCTRL_H
#define IXA_XMLCTRL_H

#include <stdint.h>

#include "ixa-native-call.h"
#include "ixa-xml.h"
#include "kzm-property.h"

enum {
  IXA_CLASS_XML_CONTROLLER = 345,
  // Source kinds.
  IXA_XMLCTRL_CONSTANT = 7,
  IXA_XMLCTRL_XMOUSE = 1,
  IXA_XMLCTRL_YMOUSE = 2,
  IXA_XMLCTRL_KEYTRG = 3,
  IXA_XMLCTRL_KEYTRGCHG = 4,
  IXA_XMLCTRL_KEYST = 5,
  IXA_XMLCTRL_KEYSTCHG = 6,
  IXA_XMLCTRL_MOUSEBTN = 8,
  IXA_XMLCTRL_MOUSEBTNTRG = 9,
  IXA_XMLCTRL_MOUSEBTNRTRG = 10,
  IXA_XMLCTRL_NODEVAL = 11,
  IXA_XMLCTRL_NODEVALIS = 12,
  IXA_XMLCTRL_NODEVALISTRG = 13,
  IXA_XMLCTRL_MOUSEWHEEL = 14,
  // Source flags.
  IXA_XMLCTRL_INVERTED = 0x1,
  IXA_XMLCTRL_WAS_EQUAL = 0x2,
  IXA_XMLCTRL_ELEMENT = 0x4,
  // Binding flags.
  IXA_XMLCTRL_ADD = 0x1,
  IXA_XMLCTRL_INDEXED = 0x2,
  IXA_XMLCTRL_INDEX_NODE = 0x4,
  // Input flags.
  IXA_XMLCTRL_WAS_DOWN = 0x1,
  IXA_XMLCTRL_DOWN = 0x2,
  IXA_XMLCTRL_PRESSED = 0x4,
  IXA_XMLCTRL_RELEASED = 0x8,
  IXA_XMLCTRL_EMANAGER = 0x10
};

typedef struct ixa_xmlctrl_source {
  uint8_t kind;
  uint8_t key;
  uint8_t element;
  uint8_t flags;
  property_node node;    // NODEVAL kinds
  ixa_variant constant;  // kind 7, or the value NODEVALIS kinds compare with
} ixa_xmlctrl_source;

// Scale, min and max are present when their bit is set.
enum { IXA_XMLCTRL_SCALE = 0x1, IXA_XMLCTRL_MIN = 0x2, IXA_XMLCTRL_MAX = 0x4 };

typedef struct ixa_xmlctrl_binding {
  property_node target;
  property_node index_node;
  char *path;  // the target's path text
  uint16_t condition_count;
  uint8_t limits;
  int16_t index;
  uint32_t flags;
  ixa_xmlctrl_source *conditions;
  ixa_variant scale, min, max;
  ixa_xmlctrl_source source;
} ixa_xmlctrl_binding;

// The nodes are held through their XML objects, so that a document of
// their own outlives the controller's use of it.
typedef struct ixa_xmlctrl {
  uint8_t enabled;
  uint8_t parsed;
  uint16_t binding_count;
  uint32_t input_flags;
  property_node controlled;
  property_node config;
  ixa_xml *controlled_owner;
  ixa_xml *config_owner;
  ixa_xml *bound_owner;  // the controlled document the bindings point into
  ixa_xmlctrl_binding *bindings;
} ixa_xmlctrl;

// The current layer's controller, made when `create` is set or the
// all-layers default is on; null without a current layer.
ixa_xmlctrl *ixa_xmlctrl_get(bool create);
void ixa_xmlctrl_set_enabled(ixa_xmlctrl *ctrl, int32_t flag);
// System command: one layer's controller (made when missing), or with the
// all-id every existing one and the default for later ones.
int32_t ixa_xmlctrl_command(int32_t layer_id, int32_t flag);
// One advance step of the layer's bindings (the layer current).
void ixa_xmlctrl_update(ixa_xmlctrl *ctrl);
void ixa_xmlctrl_free(ixa_xmlctrl *ctrl);
// Reads the configuration into bindings against the controlled node.
void ixa_xmlctrl_parse_config(ixa_xmlctrl *ctrl);
void ixa_xmlctrl_release_bindings(ixa_xmlctrl *ctrl);
// The script members of XMLController by name id (-4 for other names).
int32_t ixa_xmlctrl_call(ixa_native_call *call);
// Static members read on the class value: "controller_available", and the
// methods as method values (reading one changes nothing).
int32_t ixa_xmlctrl_static_get(ixa_native_call *call);

#endif
