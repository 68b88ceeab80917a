// The layer's XML controller: its record, the script members that give it
// its two documents, and the step that evaluates every binding.
#include "ixa-xmlctrl.h"

#include <string.h>

#include "ixa-array.h"
#include "ixa-class-methods.h"
#include "ixa-drag.h"
#include "ixa-emanager.h"
#include "ixa-heap.h"
#include "ixa-key.h"
#include "ixa-log.h"
#include "ixa-movie-work.h"
#include "ixa-system.h"
#include "ixa-variant-arith.h"

static const char kModule[] = "ixa-xmlctrl";
static const char kClass[] = "XMLController";
enum { kCompareEqual = 0, kCompareLess = 2, kCompareGreater = 4 };

// Whether controllers made from now on start enabled.
static bool all_layers_default;

ixa_xmlctrl *ixa_xmlctrl_get(bool create) {
  ixa_movie_work *m = ixa_layer_current();
  if (!m) return nullptr;
  if (!m->xmlctrl && (create || all_layers_default)) {
    m->xmlctrl = (ixa_xmlctrl *)ixa_alloc(sizeof(ixa_xmlctrl));
    if (!m->xmlctrl) return nullptr;
    memset(m->xmlctrl, 0, sizeof *m->xmlctrl);
    m->xmlctrl->enabled = all_layers_default;
  }
  return m->xmlctrl;
}

void ixa_xmlctrl_set_enabled(ixa_xmlctrl *ctrl, int32_t flag) { ctrl->enabled = flag != 0; }

static void enable_existing(ixa_movie_work *m, void *flag) {
  if (m->xmlctrl) ixa_xmlctrl_set_enabled(m->xmlctrl, *(int32_t *)flag);
}

int32_t ixa_xmlctrl_command(int32_t layer_id, int32_t flag) {
  if (layer_id == IXA_ALL_ID) {
    all_layers_default = flag != 0;
    ixa_layer_for_each(enable_existing, &flag);
    return IXA_OK;
  }
  ixa_movie_work *m = ixa_layer_lookup(layer_id, "ixa_system_command");
  if (!m) return IXA_E_ARG;
  ixa_movie_work *saved = ixa_layer_select(m);
  ixa_xmlctrl *ctrl = ixa_xmlctrl_get(true);
  if (ctrl) ixa_xmlctrl_set_enabled(ctrl, flag);
  ixa_layer_select(saved);
  return ctrl ? IXA_OK : IXA_E_SPACE;
}

// Holds the XML object a node belongs to in `slot` (the one held before
// is let go).
static void hold_owner(ixa_xml **slot, ixa_xml *owner) {
  if (owner) ixa_object_object_share(&owner->header, owner->header.type);
  if (*slot) ixa_object_delete(&(*slot)->header);
  *slot = owner;
}

void ixa_xmlctrl_free(ixa_xmlctrl *ctrl) {
  if (!ctrl) return;
  ixa_xmlctrl_release_bindings(ctrl);
  hold_owner(&ctrl->controlled_owner, nullptr);
  hold_owner(&ctrl->config_owner, nullptr);
  hold_owner(&ctrl->bound_owner, nullptr);
  ixa_free(ctrl);
}

// Element `index` of an Array value replaces the value; otherwise it stays
// and the fault is reported.
static void array_element(ixa_variant *value, int32_t index) {
  ixa_object *array = ixa_array_of_value(value);
  if (!array) return ixa_log_error(kModule, "index target error[%s]", ixa_variant_get_debug_string(value));
  int32_t length = ixa_array_length(array);
  if (index < 0 || index >= length) return ixa_log_error(kModule, "index value error[%d/%d]", (int)index, (int)length);
  ixa_variant element = {};
  ixa_variant_copy(&element, ixa_array_slot(array, index), IXA_COPY_SHARE);
  variant_object_free(value);
  ixa_variant_move(value, &element);
}

static bool equals(const ixa_variant *a, const ixa_variant *b) {
  int32_t order = 1;
  return ixa_variant_compare(&order, a, b, kCompareEqual) == 0 && order == 0;
}

// NODEVALIS: the node's value (or its element) equals the constant.
static bool node_value_is(const ixa_xmlctrl_source *s, bool element_step) {
  if (!s->node) return false;
  ixa_variant value = {};
  ixa_xml_get_value(s->node, &value, false);
  if (element_step && (s->flags & IXA_XMLCTRL_ELEMENT)) array_element(&value, s->element);
  bool equal = equals(&value, &s->constant);
  variant_object_free(&value);
  return equal;
}

// NODEVALISTRG: true only in the step the value becomes equal.
static bool node_value_became(ixa_xmlctrl_source *s) {
  if (!s->node) return false;
  bool equal = node_value_is(s, false);
  bool edge = equal && !(s->flags & IXA_XMLCTRL_WAS_EQUAL);
  s->flags = (uint8_t)(equal ? s->flags | IXA_XMLCTRL_WAS_EQUAL : s->flags & ~IXA_XMLCTRL_WAS_EQUAL);
  return edge;
}

static int32_t mouse_local(bool y) {
  ixa_movie_work *m = ixa_layer_current();
  if (!m || !m->roots) return 0;
  float local[2];
  ixa_play_work_mouse_local(local, m->roots);
  return (int32_t)local[y ? 1 : 0];
}

static int32_t key_source(const ixa_xmlctrl_source *s) {
  switch (s->kind) {
    case IXA_XMLCTRL_KEYTRG: return ixa_key_went_down(s->key);
    case IXA_XMLCTRL_KEYTRGCHG: return ixa_key_went_down_before(s->key) != ixa_key_went_down(s->key);
    case IXA_XMLCTRL_KEYST: return ixa_key_is_down(s->key);
    default: return ixa_key_went_down(s->key) || ixa_key_went_up(s->key);
  }
}

static void get_source(const ixa_xmlctrl *ctrl, ixa_xmlctrl_source *s, ixa_variant *out) {
  int32_t mouse[4];
  switch (s->kind) {
    case IXA_XMLCTRL_CONSTANT: return ixa_variant_copy(out, &s->constant, IXA_COPY_SHARE);
    case IXA_XMLCTRL_XMOUSE:
    case IXA_XMLCTRL_YMOUSE: return ixa_variant_set_integer(out, mouse_local(s->kind == IXA_XMLCTRL_YMOUSE));
    case IXA_XMLCTRL_KEYTRG:
    case IXA_XMLCTRL_KEYTRGCHG:
    case IXA_XMLCTRL_KEYST:
    case IXA_XMLCTRL_KEYSTCHG: return ixa_variant_set_integer(out, key_source(s));
    case IXA_XMLCTRL_MOUSEBTN: return ixa_variant_set_boolean(out, (ctrl->input_flags & IXA_XMLCTRL_DOWN) != 0);
    case IXA_XMLCTRL_MOUSEBTNTRG: return ixa_variant_set_boolean(out, (ctrl->input_flags & IXA_XMLCTRL_PRESSED) != 0);
    case IXA_XMLCTRL_MOUSEBTNRTRG:
      return ixa_variant_set_boolean(out, (ctrl->input_flags & IXA_XMLCTRL_RELEASED) != 0);
    case IXA_XMLCTRL_NODEVAL:
      if (!s->node) return;
      ixa_xml_get_value(s->node, out, false);
      if (s->flags & IXA_XMLCTRL_ELEMENT) array_element(out, s->element);
      return;
    case IXA_XMLCTRL_NODEVALIS: return ixa_variant_set_boolean(out, node_value_is(s, true));
    case IXA_XMLCTRL_NODEVALISTRG: return ixa_variant_set_boolean(out, node_value_became(s));
    case IXA_XMLCTRL_MOUSEWHEEL:
      ixa_layer_mouse_state(mouse);
      return ixa_variant_set_integer(out, mouse[3]);
    default: ixa_log_error(kModule, "XMLController config XML unknown kind[%d] to get", (int)s->kind);
  }
}

static bool conditions_hold(const ixa_xmlctrl *ctrl, ixa_xmlctrl_binding *b) {
  for (int32_t i = 0; i < b->condition_count; i++) {
    ixa_xmlctrl_source *c = &b->conditions[i];
    ixa_variant v = {};
    get_source(ctrl, c, &v);
    bool holds = ixa_variant_get_boolean(&v) != ((c->flags & IXA_XMLCTRL_INVERTED) != 0);
    variant_object_free(&v);
    if (!holds) return false;
  }
  return true;
}

static void replace(ixa_variant *value, ixa_variant *by) {
  variant_object_free(value);
  ixa_variant_move(value, by);
}

static void clamp(ixa_variant *value, const ixa_variant *limit, int32_t mode) {
  int32_t order = 0;
  if (ixa_variant_compare(&order, value, limit, mode) != 0) return;
  if ((mode == kCompareLess && order < 0) || (mode == kCompareGreater && order > 0)) {
    ixa_variant copy = {};
    ixa_variant_copy(&copy, const_cast<ixa_variant *>(limit), IXA_COPY_SHARE);
    replace(value, &copy);
  }
}

// Scale, negation, accumulation and limits, in that order.
static void shape_value(ixa_xmlctrl_binding *b, ixa_variant *value) {
  ixa_variant next = {};
  if (b->limits & IXA_XMLCTRL_SCALE) {
    ixa_variant_multiply(&next, value, &b->scale);
    replace(value, &next);
  }
  if (b->source.flags & IXA_XMLCTRL_INVERTED) {
    ixa_variant_set_boolean(&next, !ixa_variant_get_boolean(value));
    replace(value, &next);
  }
  if (b->flags & IXA_XMLCTRL_ADD) {
    ixa_variant current = {};
    ixa_xml_get_value(b->target, &current, false);
    ixa_variant_add2(&next, value, &current);
    variant_object_free(&current);
    replace(value, &next);
  }
  if (b->limits & IXA_XMLCTRL_MIN) clamp(value, &b->min, kCompareLess);
  if (b->limits & IXA_XMLCTRL_MAX) clamp(value, &b->max, kCompareGreater);
}

static int32_t index_of(const ixa_xmlctrl_binding *b) {
  int32_t index = b->index;
  if (!(b->flags & IXA_XMLCTRL_INDEX_NODE) || !b->index_node) return index;
  ixa_variant holder = {};
  ixa_xml_get_value(b->index_node, &holder, false);
  ixa_object *array = ixa_array_of_value(&holder);
  if (array && index >= 0 && index < ixa_array_length(array))
    index = ixa_variant_get_integer(ixa_array_slot(array, index));
  variant_object_free(&holder);
  return index;
}

// The target's array with the value in its element; false (reported) when
// there is no such element.
static bool into_element(const ixa_xmlctrl_binding *b, ixa_variant *value) {
  ixa_variant current = {};
  ixa_xml_get_value(b->target, &current, false);
  ixa_object *array = ixa_array_of_value(&current);
  if (!array) {
    ixa_log_error(kModule, "index target error[%s]", ixa_variant_get_debug_string(&current));
  } else {
    int32_t index = index_of(b), length = ixa_array_length(array);
    if (index < 0 || index >= length) {
      ixa_log_error(kModule, "index value error[%d/%d]", (int)index, (int)length);
    } else {
      ixa_array_store_slot(array, index, value, IXA_COPY_SHARE);
      replace(value, &current);
      return true;
    }
  }
  variant_object_free(&current);
  return false;
}

static void write(const ixa_xmlctrl *ctrl, const ixa_xmlctrl_binding *b, ixa_variant *value) {
  if (!(ctrl->input_flags & IXA_XMLCTRL_EMANAGER)) {
    ixa_xml_set_value(b->target, value);
    return;
  }
  if (ixa_emanager_set_node(b->target, value)) ixa_emanager_mark_path(ctrl->controlled, b->path);
}

static void run_binding(const ixa_xmlctrl *ctrl, ixa_xmlctrl_binding *b) {
  if (!b->target || !conditions_hold(ctrl, b)) return;
  ixa_variant value = {};
  get_source(ctrl, &b->source, &value);
  shape_value(b, &value);
  if (!(b->flags & (IXA_XMLCTRL_INDEXED | IXA_XMLCTRL_INDEX_NODE)) || into_element(b, &value)) write(ctrl, b, &value);
  variant_object_free(&value);
}

static void update_input(ixa_xmlctrl *ctrl) {
  int32_t mouse[4];
  ixa_layer_mouse_state(mouse);
  uint32_t was = ctrl->input_flags & IXA_XMLCTRL_DOWN ? IXA_XMLCTRL_WAS_DOWN : 0;
  uint32_t down = mouse[2] & 1 ? IXA_XMLCTRL_DOWN : 0;
  uint32_t edges = down && !was ? IXA_XMLCTRL_PRESSED : !down && was ? IXA_XMLCTRL_RELEASED : 0;
  ctrl->input_flags = (ctrl->input_flags & IXA_XMLCTRL_EMANAGER) | was | down | edges;
}

void ixa_xmlctrl_update(ixa_xmlctrl *ctrl) {
  if (!ctrl || !ctrl->enabled || !ctrl->controlled || !ctrl->config) return;
  if (!ctrl->parsed) {
    hold_owner(&ctrl->bound_owner, ctrl->controlled_owner);
    ixa_xmlctrl_parse_config(ctrl);
  }
  update_input(ctrl);
  for (int32_t i = 0; i < ctrl->binding_count; i++) run_binding(ctrl, &ctrl->bindings[i]);
}

// The node of the call's one argument (the last when there are more).
static ixa_xml_node *node_argument(ixa_native_call *call) {
  if (call->argc != 1) ixa_report_method_argc_of(kClass, call);
  if (call->argc < 1) return nullptr;
  ixa_variant *v = ixa_native_call_arg(call, call->argc - 1);
  const char *member = ixa_native_call_member(call);
  ixa_xml_node *n = ixa_xml_node_of_value(v);
  if (!n) ixa_report_member_arg_class(kClass, member, "node", "XML", v);
  else if (!n->node) ixa_report_arg_error(kClass, member, "node", v);
  return n && n->node ? n : nullptr;
}

static void set_document(ixa_native_call *call, bool config) {
  ixa_xml_node *n = node_argument(call);
  ixa_xmlctrl *ctrl = n ? ixa_xmlctrl_get(true) : nullptr;
  if (!ctrl) return;
  *(config ? &ctrl->config : &ctrl->controlled) = n->node;
  hold_owner(config ? &ctrl->config_owner : &ctrl->controlled_owner, n->owner);
}

int32_t ixa_xmlctrl_call(ixa_native_call *call) {
  if (ixa_native_call_named(call, "set_controlled_XML")) {
    set_document(call, false);
  } else if (ixa_native_call_named(call, "set_config_XML")) {
    set_document(call, true);
  } else if (ixa_native_call_named(call, "controller_available")) {
    ixa_xmlctrl *ctrl = ixa_xmlctrl_get(false);
    ixa_variant_set_boolean(call->result, ctrl && ctrl->enabled);
  } else if (!ixa_native_call_named(call, "set_stage")) {
    return -4;
  }
  return 0;
}

int32_t ixa_xmlctrl_static_get(ixa_native_call *call) {
  if (ixa_native_call_named(call, "controller_available")) return ixa_xmlctrl_call(call);
  static const char *const kMethods[] = {"set_controlled_XML", "set_config_XML", "set_stage"};
  return ixa_static_methods(call, IXA_CLASS_XML_CONTROLLER, kMethods);
}
