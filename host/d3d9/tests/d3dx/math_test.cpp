// Matrices against their closed forms.
#include <gtest/gtest.h>

#include <cmath>

#include "d3d9lite/d3dx9.h"

namespace {

// Checks the D3DX matrix builders against values worked out by hand. Each test builds a matrix,
// sends chosen points through `Transform` and compares them using `ExpectNear`; some entries are
// also read directly. Vectors are rows multiplied from the left, and `Transform` divides by w, so
// projected results are already in clip space after the divide.
D3DXVECTOR3 Transform(const D3DXMATRIX &m, float x, float y, float z) {
  D3DXVECTOR3 in(x, y, z), out;
  D3DXVec3TransformCoord(&out, &in, &m);
  return out;
}

void ExpectNear(const D3DXVECTOR3 &v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-5f);
  EXPECT_NEAR(v.y, y, 1e-5f);
  EXPECT_NEAR(v.z, z, 1e-5f);
}

TEST(Matrices, ScreenProjectionMapsPixelsToClipSpace) {
  D3DXMATRIX m;
  // Passing 1920 as bottom and 0 as top flips y, so pixel rows count downwards. With depth from -1
  // to 1, z = 0 lands at 0.5 and z = 1 at 0.
  D3DXMatrixOrthoOffCenterRH(&m, 0, 1080, 1920, 0, -1, 1);
  ExpectNear(Transform(m, 0, 0, 0), -1, 1, 0.5f);
  ExpectNear(Transform(m, 1080, 1920, 0), 1, -1, 0.5f);
  ExpectNear(Transform(m, 540, 960, 1), 0, 0, 0);
  EXPECT_FLOAT_EQ(m._11, 2.0f / 1080);
  EXPECT_FLOAT_EQ(m._22, -2.0f / 1920);
  EXPECT_FLOAT_EQ(m._33, -0.5f);
  EXPECT_FLOAT_EQ(m._41, -1.0f);
  EXPECT_FLOAT_EQ(m._42, 1.0f);
  EXPECT_FLOAT_EQ(m._44, 1.0f);
}

TEST(Matrices, PerspectiveAndLookAtFollowTheLeftHandedForms) {
  D3DXMATRIX p;
  float fov = 0.7853982f, aspect = 1080.0f / 1920.0f;
  D3DXMatrixPerspectiveFovLH(&p, fov, aspect, 1.0f, 1000.0f);
  float y = 1 / std::tan(fov / 2);
  EXPECT_FLOAT_EQ(p._22, y);
  EXPECT_FLOAT_EQ(p._11, y / aspect);
  // Depth is (z * 1000 - 1000) / 999 divided by z: 0 at the near plane z = 1, and 1 at the far
  // plane z = 1000.
  EXPECT_FLOAT_EQ(p._33, 1000.0f / 999.0f);
  EXPECT_FLOAT_EQ(p._43, -1000.0f / 999.0f);
  EXPECT_FLOAT_EQ(p._34, 1.0f);
  ExpectNear(Transform(p, 0, 0, 1), 0, 0, 0);
  ExpectNear(Transform(p, 0, 0, 1000), 0, 0, 1);

  float t = std::tan(3.14159265f / 4);
  D3DXMATRIX off;
  // The window is shifted up by 0.3033854, so it is not centred on the axis. The near plane is at
  // 1, so its top right corner has the window's own coordinates and must map to (1, 1, 0).
  D3DXMatrixPerspectiveOffCenterLH(&off, -2 * t, 2 * t, 0.3033854f - t, t + 0.3033854f, 1.0f, 5000.0f);
  ExpectNear(Transform(off, 2 * t, t + 0.3033854f, 1), 1, 1, 0);

  D3DXVECTOR3 eye(0, 0, -100), at(0, 0, 0), up(0, 1, 0);
  D3DXMATRIX view;
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  // The eye looks along +z from 100 away, so the origin lies at depth 100. A point in the eye's
  // own plane gets depth 0 and keeps its x and y.
  ExpectNear(Transform(view, 0, 0, 0), 0, 0, 100);
  ExpectNear(Transform(view, 1, 2, -100), 1, 2, 0);
  D3DXVECTOR3 d = eye - at;
  EXPECT_FLOAT_EQ(D3DXVec3Length(&d), 100.0f);
}

TEST(Matrices, WorldIsScaleThenRotationsThenTranslation) {
  D3DXMATRIX s, rz, ry, rx, t, world;
  D3DXMatrixScaling(&s, 2, 3, 4);
  D3DXMatrixRotationZ(&rz, 3.14159265f / 2);
  D3DXMatrixRotationY(&ry, 0);
  D3DXMatrixRotationX(&rx, 0);
  D3DXMatrixTranslation(&t, 10, 20, 30);
  // The leftmost factor acts first on a row vector. With the translation first, the offset would
  // be scaled and turned too.
  world = s * rz * ry * rx * t;
  // (1, 0, 0) scales to (2, 0, 0), turns a quarter about z to (0, 2, 0).
  ExpectNear(Transform(world, 1, 0, 0), 10, 22, 30);
  D3DXMATRIX rot;
  D3DXMatrixRotationX(&rot, 3.14159265f / 2);
  ExpectNear(Transform(rot, 0, 1, 0), 0, 0, 1);
  D3DXMatrixRotationY(&rot, 3.14159265f / 2);
  ExpectNear(Transform(rot, 0, 0, 1), 1, 0, 0);
  D3DXMATRIX tt, back;
  D3DXMatrixTranspose(&tt, &world);
  D3DXMatrixTranspose(&back, &tt);
  // `&_11` is walked as 16 floats. Transposing only moves values, so the comparison can be exact.
  for (int i = 0; i < 16; i++) EXPECT_EQ((&back._11)[i], (&world._11)[i]);
  EXPECT_FLOAT_EQ(tt._14, world._41);
  D3DXMATRIX id, product;
  D3DXMatrixIdentity(&id);
  D3DXMatrixMultiply(&product, &world, &id);
  // Multiplying by ones and zeros rounds nothing, hence exact equality again.
  for (int i = 0; i < 16; i++) EXPECT_EQ((&product._11)[i], (&world._11)[i]);
}

}  // namespace
