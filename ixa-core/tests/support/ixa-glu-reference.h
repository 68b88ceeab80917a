// GLU's tessellator as the reference of the player's: the triangles and the
// area it covers for a set of contours under the even-odd or nonzero rule.
// Shared by the tessellator's tests and its benchmark.
#ifndef IXA_GLU_REFERENCE_H
#define IXA_GLU_REFERENCE_H

#include <GL/glu.h>
#include <math.h>
#include <stdint.h>

#include <memory>
#include <vector>

struct IxaGluResult {
  double area = 0;
  int64_t triangles = 0;
};

class IxaGluTessellator {
 public:
  explicit IxaGluTessellator(bool nonzero) : tess_(gluNewTess()) {
    gluTessCallback(tess_, GLU_TESS_VERTEX_DATA, reinterpret_cast<void(GLAPIENTRY *)()>(Vertex));
    // An edge-flag callback makes GLU give plain triangles only.
    gluTessCallback(tess_, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<void(GLAPIENTRY *)()>(EdgeFlag));
    gluTessCallback(tess_, GLU_TESS_COMBINE_DATA, reinterpret_cast<void(GLAPIENTRY *)()>(Combine));
    gluTessProperty(tess_, GLU_TESS_WINDING_RULE, nonzero ? GLU_TESS_WINDING_NONZERO : GLU_TESS_WINDING_ODD);
    gluTessNormal(tess_, 0, 0, 1);
  }
  ~IxaGluTessellator() { gluDeleteTess(tess_); }
  IxaGluTessellator(const IxaGluTessellator &) = delete;
  IxaGluTessellator &operator=(const IxaGluTessellator &) = delete;

  // Contours of x, y, z triples; GLU keeps pointers into them while it runs.
  IxaGluResult Run(std::vector<std::vector<GLdouble>> &contours) {
    Pass run;
    gluTessBeginPolygon(tess_, &run);
    for (auto &c : contours) {
      gluTessBeginContour(tess_);
      for (size_t i = 0; i + 2 < c.size(); i += 3) gluTessVertex(tess_, &c[i], &c[i]);
      gluTessEndContour(tess_);
    }
    gluTessEndPolygon(tess_);
    return run.result;
  }

 private:
  struct Pass {
    IxaGluResult result;
    std::vector<double> corners;
    std::vector<std::unique_ptr<GLdouble[]>> made;
  };

  static void GLAPIENTRY Vertex(void *vertex, void *user) {
    auto *r = static_cast<Pass *>(user);
    const auto *v = static_cast<const GLdouble *>(vertex);
    r->corners.insert(r->corners.end(), {v[0], v[1]});
    if (r->corners.size() < 6) return;
    const double *p = r->corners.data();
    r->result.area += fabs((p[2] - p[0]) * (p[5] - p[1]) - (p[4] - p[0]) * (p[3] - p[1])) / 2;
    r->result.triangles++;
    r->corners.clear();
  }
  static void GLAPIENTRY EdgeFlag(GLboolean, void *) {}
  static void GLAPIENTRY Combine(GLdouble xyz[3], void *[4], GLfloat[4], void **out, void *user) {
    auto *r = static_cast<Pass *>(user);
    r->made.emplace_back(new GLdouble[3]{xyz[0], xyz[1], xyz[2]});
    *out = r->made.back().get();
  }

  GLUtesselator *tess_;
};

#endif
