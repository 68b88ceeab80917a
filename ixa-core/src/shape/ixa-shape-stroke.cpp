// Stroking: every lined path becomes filled outlines at half the line
// width on both sides, with joins between its segments and caps at the
// ends of open paths; the outlines go to the stroke group after the path's
// group and are filled by the nonzero rule.
#include <math.h>
#include <string.h>

#include "ixa-heap.h"
#include "ixa-shape-build.h"
#include "ixa-system.h"

namespace {

const float kPi = 3.14159265358979f;
const float kTiny = 1e-7f;
const float kArcEnd = kPi / 1000;

enum arc_kind { kRound, kBevel, kMiter, kButt, kSquare };

struct pt {
  float x, y;
};

pt mid(pt a, pt b) { return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}; }
pt sub(pt a, pt b) { return {a.x - b.x, a.y - b.y}; }
pt add(pt a, pt b) { return {a.x + b.x, a.y + b.y}; }
float length2(pt v) { return v.x * v.x + v.y * v.y; }
// Directions are angles whose unit vector is (sin, cos).
pt unit(float angle) { return {sinf(angle), cosf(angle)}; }
float angle_of(pt v) { return atan2f(v.x, v.y); }
pt offset(pt p, float angle, float h) { return {p.x - h * cosf(angle), p.y + h * sinf(angle)}; }

float normalised(float turn) {
  turn = fmodf(turn, 2 * kPi);
  if (turn > kPi) turn -= 2 * kPi;
  if (turn < -kPi) turn += 2 * kPi;
  return turn;
}

// Where the line through a along angle ta meets the one through b along
// tb; halfway between a and b when they run parallel.
pt meet(pt a, float ta, pt b, float tb) {
  pt d1 = unit(ta), d2 = unit(tb);
  float cross = d1.x * d2.y - d1.y * d2.x;
  if (fabsf(cross) < kTiny) return mid(a, b);
  float t = ((b.x - a.x) * d2.y - (b.y - a.y) * d2.x) / cross;
  return {a.x + t * d1.x, a.y + t * d1.y};
}

pt current(const ixa_path *p) { return {p->current[0], p->current[1]}; }
void line_to(ixa_path *p, pt a) { ixa_path_line_to(p, a.x, a.y); }
void curve_to(ixa_path *p, pt c, pt a) { ixa_path_curve_to(p, c.x, c.y, a.x, a.y); }
void straight_to(ixa_path *p, pt a) { curve_to(p, mid(current(p), a), a); }

struct pen {
  float h;  // signed half width: the side the outline runs on
  arc_kind join, cap;
  float miter_limit;
};

// The miter tip cut off by the line across the middle direction at the
// limit's distance from the centre.
void clipped_miter(ixa_path *out, pt c, float alpha, float d, float h, float limit) {
  float middle = alpha + d / 2;
  pt normal = sub(offset(c, middle, h), c);
  normal = {normal.x / fabsf(h), normal.y / fabsf(h)};
  float distance = fabsf(h) * limit;
  pt ends[2] = {offset(c, alpha, h), offset(c, alpha + d, h)};
  float angles[2] = {alpha, alpha + d};
  pt cut[2];
  for (int k = 0; k < 2; k++) {
    pt dir = unit(angles[k]), rel = sub(ends[k], c);
    float along = dir.x * normal.x + dir.y * normal.y;
    float t = fabsf(along) < kTiny ? 0 : (distance - (rel.x * normal.x + rel.y * normal.y)) / along;
    cut[k] = {ends[k].x + t * dir.x, ends[k].y + t * dir.y};
  }
  ixa_path_set_end(out, cut[0].x, cut[0].y);
  line_to(out, cut[1]);
}

// Joins and caps: around c from direction from to direction to.
void arc(ixa_path *out, pt c, float from, float to, float h, arc_kind kind, float limit) {
  if (kind == kButt) {
    line_to(out, offset(c, to, h));
    return;
  }
  if (kind == kSquare) {
    pt outward = sub(offset(c, from + normalised(to - from) / 2, h), c);
    pt last = add(current(out), outward);
    ixa_path_set_end(out, last.x, last.y);
    line_to(out, add(offset(c, to, h), outward));
    return;
  }
  float alpha = from;
  for (float left = normalised(to - alpha); fabsf(left) >= kArcEnd; left = normalised(to - alpha)) {
    float d = left;
    if (kind == kRound) d = fmaxf(-kPi / 4, fminf(kPi / 4, d));
    pt a = offset(c, alpha, h), b = offset(c, alpha + d, h);
    if (d * h <= 0) {
      straight_to(out, b);
    } else if (kind == kRound) {
      curve_to(out, meet(a, alpha, b, alpha + d), b);
    } else if (kind == kBevel) {
      straight_to(out, b);
    } else {
      pt tip = meet(a, alpha, b, alpha + d);
      if (sqrtf(length2(sub(tip, c))) < fabsf(h) * limit) ixa_path_set_end(out, tip.x, tip.y);
      else clipped_miter(out, c, alpha, d, h, limit);
    }
    alpha += d;
  }
}

// One drawable command of the stroked path with its end directions.
struct segment {
  uint8_t command;
  pt from, p[3];
  float start_angle, end_angle;
};

// The path's commands with degenerate ones left out; returns the count.
int32_t segments_of(const ixa_path *path, segment *out) {
  int32_t n = 0;
  pt from = {path->start[0], path->start[1]};
  const float *xy = path->points;
  for (int32_t c = 0; c < path->command_count; c++) {
    segment s = {path->commands[c], from, {}, 0, 0};
    int32_t k = s.command == IXA_PATH_LINE ? 1 : s.command == IXA_PATH_CUBIC ? 3 : 2;
    for (int32_t i = 0; i < k; i++) s.p[i] = {xy[2 * i], xy[2 * i + 1]};
    xy += 2 * k;
    if (s.command == IXA_PATH_LINE_UV) s.command = IXA_PATH_LINE, s.p[0] = s.p[1];
    pt end = s.p[s.command == IXA_PATH_LINE ? 0 : s.command == IXA_PATH_CUBIC ? 2 : 1];
    pt first = sub(s.command == IXA_PATH_LINE ? end : s.p[0], from);
    pt last = sub(end, s.command == IXA_PATH_LINE ? from : s.command == IXA_PATH_CUBIC ? s.p[1] : s.p[0]);
    from = end;
    if (length2(first) < kTiny && length2(last) < kTiny) continue;
    if (length2(first) < kTiny) first = last;
    if (length2(last) < kTiny) last = first;
    s.start_angle = angle_of(first), s.end_angle = angle_of(last);
    out[n++] = s;
  }
  return n;
}

pt end_of(const segment *s) { return s->command == IXA_PATH_LINE ? s->p[0] : s->p[s->command == IXA_PATH_CUBIC ? 2 : 1]; }

void offset_segment(ixa_path *out, const segment *s, float h) {
  pt a = offset(s->from, s->start_angle, h), b = offset(end_of(s), s->end_angle, h);
  if (s->command != IXA_PATH_CUBIC) {
    curve_to(out, meet(a, s->start_angle, b, s->end_angle), b);
    return;
  }
  pt middle = sub(s->p[1], s->p[0]);
  float tm = length2(middle) < kTiny ? s->start_angle : angle_of(middle);
  pt c1 = meet(a, s->start_angle, offset(s->p[0], tm, h), tm);
  pt c2 = meet(offset(s->p[1], tm, h), tm, b, s->end_angle);
  ixa_path_cubic_to(out, c1.x, c1.y, c2.x, c2.y, b.x, b.y);
}

void side(ixa_path *out, const segment *s, int32_t n, const pen *pen, bool closed) {
  pt start = offset(s[0].from, s[0].start_angle, pen->h);
  out->start[0] = out->current[0] = start.x;
  out->start[1] = out->current[1] = start.y;
  for (int32_t k = 0; k < n; k++) {
    if (k) arc(out, s[k].from, s[k - 1].end_angle, s[k].start_angle, pen->h, pen->join, pen->miter_limit);
    offset_segment(out, &s[k], pen->h);
  }
  if (!closed) return;
  arc(out, s[0].from, s[n - 1].end_angle, s[0].start_angle, pen->h, pen->join, pen->miter_limit);
  out->start[0] = out->current[0], out->start[1] = out->current[1];
}

int32_t points_of(uint8_t command) { return command == IXA_PATH_LINE ? 1 : command == IXA_PATH_CUBIC ? 3 : 2; }

// Appends the path run backwards: each command from its end to its start,
// controls in reverse order.
void append_reversed(ixa_path *out, const ixa_path *r) {
  int32_t at = r->point_count;
  for (int32_t c = r->command_count - 1; c >= 0; c--) {
    int32_t k = points_of(r->commands[c]);
    at -= k;
    const float *before = at ? r->points + 2 * (at - 1) : r->start;
    float *q = ixa_path_append(out, r->commands[c]);
    for (int32_t i = 0; i < k - 1; i++) memcpy(q + 2 * i, r->points + 2 * (at + k - 2 - i), 2 * sizeof(float));
    memcpy(q + 2 * (k - 1), before, 2 * sizeof(float));
    out->current[0] = before[0], out->current[1] = before[1];
  }
}

bool is_closed(const ixa_path *p) {
  if (p->flags & (IXA_PATH_TRIANGLES | IXA_PATH_RECT)) return true;
  pt d = {p->current[0] - p->start[0], p->current[1] - p->start[1]};
  return length2(d) < kTiny;
}

// Outlines of one path appended to the group (none for a path that does
// not move).
void outline(ixa_path_group *into, const ixa_path *path, const pen *pen, uint16_t style_id) {
  auto *segments = static_cast<segment *>(ixa_alloc((path->command_count + 1) * (int32_t)sizeof(segment)));
  int32_t n = segments_of(path, segments);
  if (n) {
    ixa_path left = {}, right = {};
    const struct pen right_pen = {-pen->h, pen->join, pen->cap, pen->miter_limit};
    bool closed = is_closed(path);
    side(&left, segments, n, pen, closed);
    side(&right, segments, n, &right_pen, closed);
    left.fill0 = style_id;
    if (closed) {
      right.fill1 = style_id;
      ixa_path_group_append(into, &left);
      ixa_path_group_append(into, &right);
    } else {
      const segment &first = segments[0], &last = segments[n - 1];
      arc(&left, end_of(&last), last.end_angle, last.end_angle + kPi - kArcEnd, pen->h, pen->cap, pen->miter_limit);
      append_reversed(&left, &right);
      arc(&left, first.from, first.start_angle + kPi, first.start_angle + 2 * kPi - kArcEnd, pen->h, pen->cap,
          pen->miter_limit);
      if (current(&left).x != left.start[0] || current(&left).y != left.start[1])
        ixa_path_line_to(&left, left.start[0], left.start[1]);
      ixa_path_group_append(into, &left);
      ixa_path_release(&right);
    }
  }
  ixa_free(segments);
}

void outline_triangles(ixa_path_group *into, const ixa_path *path, const pen *pen, uint16_t style_id) {
  int32_t step = path->flags & IXA_PATH_UV ? 2 : 1;
  for (int32_t t = 0; (t + 1) * 3 * step <= path->point_count; t++) {
    const float *corner[3];
    for (int32_t k = 0; k < 3; k++) corner[k] = path->points + 2 * (step * (3 * t + k) + step - 1);
    ixa_path one = {};
    one.flags = IXA_PATH_TRIANGLES;
    one.start[0] = one.current[0] = corner[2][0], one.start[1] = one.current[1] = corner[2][1];
    for (int32_t k = 0; k < 3; k++) ixa_path_line_to(&one, corner[k][0], corner[k][1]);
    outline(into, &one, pen, style_id);
    ixa_path_release(&one);
  }
}

const arc_kind kCaps[] = {kRound, kButt, kSquare};
const arc_kind kJoins[] = {kRound, kBevel, kMiter};

void stroke_path(ixa_geometry *g, ixa_path_group *into, const ixa_path *p, int32_t subpaths) {
  const ixa_shape_style *line = ixa_shape_style_lookup(g, IXA_STYLE_LINE + p->line - 1);
  if (!line || !(line->width >= kTiny)) return;
  const pen pen = {line->width * 0.5f, kJoins[line->join % 3], kCaps[line->cap % 3], line->miter_limit};
  // The subpath number keeps the outlines of separate subpaths in separate
  // meshes; it stays within its 7 bits so the id stays a line style id.
  auto style_id = (uint16_t)(IXA_STYLE_LINE + p->line + ((subpaths & 0x7F) << 7));
  if (p->flags & IXA_PATH_TRIANGLES) outline_triangles(into, p, &pen, style_id);
  else outline(into, p, &pen, style_id);
}

// The stroke group's paths become the collected outlines; the collection
// starts over.
void hand_over(ixa_path_group *stroke_group, ixa_path_group *outlines) {
  uint16_t mesh_group = stroke_group->mesh_group, stroke = stroke_group->stroke_group;
  ixa_path_group_release(stroke_group);
  *stroke_group = *outlines;
  stroke_group->mesh_group = mesh_group;
  stroke_group->stroke_group = stroke;
  *outlines = {};
  outlines->flags = IXA_GROUP_NONZERO;
}

// The stroke group after the group numbered mesh_group; index keeps
// pointing at the same group when one is inserted before it.
ixa_path_group *stroke_group_of(ixa_geometry *g, uint16_t mesh_group, int32_t *index) {
  int32_t before = g->group_count;
  ixa_path_group *found = ixa_path_group_find_or_split(g, mesh_group);
  if (found && g->group_count > before && found - g->groups <= *index) (*index)++;
  return found;
}

}  // namespace

void ixa_shape_build_strokes(ixa_shape *s, int32_t gi) {
  ixa_geometry *g = &s->geometry;
  if ((ixa_system_get_flags() & IXA_SYSTEM_VECTOR_MODE) || !g->line_count) return;
  ixa_path_group outlines = {};
  outlines.flags = IXA_GROUP_NONZERO;
  bool elsewhere = g->groups[gi].stroke_group != g->groups[gi].mesh_group;
  int32_t subpaths = 0;
  for (int32_t i = 0; i < g->groups[gi].path_count; i++) {
    uint32_t flags = g->groups[gi].paths[i].flags;
    if (flags & IXA_PATH_MOVED) subpaths++;
    if (elsewhere && (flags & (IXA_PATH_MOVED | IXA_PATH_LINED))) {
      ixa_path_group *target = stroke_group_of(g, g->groups[gi].stroke_group, &gi);
      if (target) hand_over(target, &outlines);
      elsewhere = false;
    }
    const ixa_path *p = &g->groups[gi].paths[i];
    if (p->command_count && p->line) stroke_path(g, &outlines, p, subpaths);
  }
  ixa_path_group *target = stroke_group_of(g, g->groups[gi].mesh_group, &gi);
  if (target) hand_over(target, &outlines);
  ixa_path_group_release(&outlines);
}
