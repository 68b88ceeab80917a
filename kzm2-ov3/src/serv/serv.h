// Bodies of the service's session-manager module: work records the
// callers own, and the registration of the module's methods.
#ifndef OV3_SERV_H
#define OV3_SERV_H

#include <cstddef>
#include <cstdint>

#include "kzm-property.h"

// Parameters of sidmgr.create.
struct ov3serv_sidmgr_create_args {
  const char *cardtype;
  const char *cardid;
  const char *cardgid;
  uint8_t steal;
  char *sid;
  int32_t sid_size;
  char *refid;
  int32_t refid_size;
};

struct ov3serv_sidmgr_create {
  char cardtype[4];
  char cardid[41];
  const char *cardgid;
  uint8_t steal;
  char *sid;
  char *refid;
  int32_t sid_size;
  int32_t refid_size;
  int32_t state;
  uint8_t cardid_status;
  uint8_t e_count;
  uint32_t last;
  uint32_t locked;
};

// Parameters of sidmgr.open.
struct ov3serv_sidmgr_open_args {
  const char *sid;
  const char *pass;  // four digits
  char *refid;
  int32_t refid_size;
};

struct ov3serv_sidmgr_open {
  const char *sid;
  char pass[5];
  char *refid;
  int32_t refid_size;
  int32_t state;
  uint32_t locked;
};

// sidmgr.touch and sidmgr.branch take the session id as their parameter.
struct ov3serv_sidmgr_sid {
  const char *sid;
};

// Parameters of sidmgr.close.
struct ov3serv_sidmgr_close_args {
  const char *sid;
  int32_t cause;
};

struct ov3serv_sidmgr_close {
  const char *sid;
  int32_t cause;
};

// One package of package.list.
struct url_object;
// The package-list client reads the same 416 bytes as its own entry:
// both agree on every field from the secondary host on.
struct ov3serv_package_item {
  url_object *url;  // null when the item named none
  uint8_t url_set;
  uint8_t url_pad[7];
  uint8_t owner_area[168];  // the package-list client's own, never written here
  char secondary[64];
  char name[32];
  char desc[64];
  int32_t size;
  char pkgtype[8];
  char sumtype[8];
  char sum[40];
  uint32_t from;  // 0 when not a date
  uint32_t till;
  uint32_t reserved;
};
static_assert(sizeof(ov3serv_package_item) == 416 && offsetof(ov3serv_package_item, secondary) == 184,
              "package.list items are laid out as the package-list client reads them");

// Parameters of package.list.
struct ov3serv_package_list_args {
  const char *model;  // null: no "model@"
  const char *pkgtype;
  ov3serv_package_item *items;
  int32_t capacity;
};

struct ov3serv_package_list {
  const char *model;
  const char *pkgtype;
  ov3serv_package_item *items;
  int32_t capacity;
  int32_t count;
};

// Parameters and work record of package.intend.
struct ov3serv_package_intend {
  const char *model;
  const char *url;
};

// Card-manager calls: parameters, then the answer. model may be null.
struct ov3serv_cardmng_inquire {
  const char *model;
  int32_t cardtype;
  const char *cardid;
  uint8_t update;
  char refid[41], dataid[41], pcode[19];
  uint8_t binded, expired, ecflag, useridflag, extidflag, quickec;
  uint32_t lastupdate;
};

struct ov3serv_cardmng_getrefid {
  const char *model;
  int32_t cardtype;
  const char *cardid;
  uint8_t newflag;
  const char *passwd;
  char refid[41], dataid[41], pcode[19];
};

struct ov3serv_cardmng_authpass {
  const char *model;
  const char *refid;
  const char *pass;
};

struct ov3serv_cardmng_bindmodel {
  const char *model;
  const char *refid;
  uint8_t newflag;
  char dataid[41];
};

struct ov3serv_cardmng_data {
  char mcode[17];
  char dataid[41];
  uint32_t regtime, lasttime, exptime;
  uint8_t expired;
};

struct ov3serv_cardmng_getdatalist {
  const char *model;
  const char *refid;
  ov3serv_cardmng_data *list;
  int32_t capacity;
  int32_t count;
};

int32_t ov3serv_sidmgr_add(void);
int32_t ov3serv_cardmng_add(void);
int32_t ov3serv_package_add(void);
// Releases the URL objects of a list's items.
void ov3serv_package_items_release(ov3serv_package_item *items, int32_t count);

// Receiver of methods whose answer carries nothing.
uint8_t ov3serv_no_answer(void *user, property_node node);
// Copies at most size - 1 characters of text (null: empty), terminated.
void ov3serv_cut(char *out, size_t size, const char *text);

// Node helpers of the bodies: creation gives the data size (1 for u8), or -1.
int32_t ov3serv_attr_text(property_node node, const char *name, const char *text);
int32_t ov3serv_attr_number(property_node node, const char *name, int64_t value);
int32_t ov3serv_node_str(property_node node, const char *name, const char *text);
int32_t ov3serv_node_u8(property_node node, const char *name, uint8_t value);
int32_t ov3serv_node_u32(property_node node, const char *name, uint32_t value);
// Reads a child's value; false when absent or of another type.
bool ov3serv_read_str(property_node node, const char *name, char *out, int32_t size);
bool ov3serv_read_u8(property_node node, const char *name, uint8_t *out);
bool ov3serv_read_u32(property_node node, const char *name, uint32_t *out);
bool ov3serv_read_s32(property_node node, const char *name, int32_t *out);
bool ov3serv_read_time(property_node node, const char *name, uint32_t *out);
bool ov3serv_read_attr(property_node node, const char *name, char *out, int32_t size);

#endif
