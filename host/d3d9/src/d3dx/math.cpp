// Matrices in the row-vector convention: a point is transformed as
// point x matrix, translations sit in the fourth row.
#include <cmath>

#include "d3d9lite/d3dx9.h"

// Multiplies rows of the left matrix by columns of the right, so with row vectors A * B applies A
// first, then B. The result is built in a local, which lets D3DXMatrixMultiply take an output that
// is also an input.
D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX &o) const {
  D3DXMATRIX out;
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++) {
      float sum = 0;
      for (int k = 0; k < 4; k++) sum += m[r][k] * o.m[k][c];
      out.m[r][c] = sum;
    }
  return out;
}

static D3DXMATRIX *Zero(D3DXMATRIX *out) {
  for (auto &row : out->m)
    for (float &v : row) v = 0.0f;
  return out;
}

D3DXMATRIX *D3DXMatrixIdentity(D3DXMATRIX *pOut) {
  Zero(pOut);
  pOut->_11 = pOut->_22 = pOut->_33 = pOut->_44 = 1.0f;
  return pOut;
}

D3DXMATRIX *D3DXMatrixMultiply(D3DXMATRIX *pOut, const D3DXMATRIX *pM1, const D3DXMATRIX *pM2) {
  *pOut = *pM1 * *pM2;
  return pOut;
}

D3DXMATRIX *D3DXMatrixTranspose(D3DXMATRIX *pOut, const D3DXMATRIX *pM) {
  // Filled apart from the source so that pOut may be pM; writing in place would read cells already
  // overwritten.
  D3DXMATRIX t;
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++) t.m[r][c] = pM->m[c][r];
  *pOut = t;
  return pOut;
}

D3DXMATRIX *D3DXMatrixScaling(D3DXMATRIX *pOut, FLOAT sx, FLOAT sy, FLOAT sz) {
  Zero(pOut);
  pOut->_11 = sx;
  pOut->_22 = sy;
  pOut->_33 = sz;
  pOut->_44 = 1.0f;
  return pOut;
}

D3DXMATRIX *D3DXMatrixTranslation(D3DXMATRIX *pOut, FLOAT x, FLOAT y, FLOAT z) {
  D3DXMatrixIdentity(pOut);
  pOut->_41 = x;
  pOut->_42 = y;
  pOut->_43 = z;
  return pOut;
}

// Rotation in the plane of axes a and b, counter-clockwise looking along
// the remaining axis toward the origin in a left-handed frame.
static D3DXMATRIX *Rotation(D3DXMATRIX *out, int a, int b, float angle) {
  D3DXMatrixIdentity(out);
  float s = std::sin(angle), c = std::cos(angle);
  out->m[a][a] = c;
  out->m[a][b] = s;
  out->m[b][a] = -s;
  out->m[b][b] = c;
  return out;
}

// The axis pairs follow the cycle x, y, z, which is why Y passes (2, 0): the order sets the sign
// of the sine. Angles are in radians, and a quarter turn about Z takes (1, 0, 0) to (0, 1, 0).
D3DXMATRIX *D3DXMatrixRotationX(D3DXMATRIX *pOut, FLOAT angle) { return Rotation(pOut, 1, 2, angle); }
D3DXMATRIX *D3DXMatrixRotationY(D3DXMATRIX *pOut, FLOAT angle) { return Rotation(pOut, 2, 0, angle); }
D3DXMATRIX *D3DXMatrixRotationZ(D3DXMATRIX *pOut, FLOAT angle) { return Rotation(pOut, 0, 1, angle); }

// Maps x and y to -1..1 and depth to 0..1; hand is the sign of view z in front of the eye. With zn
// = 1, zf = 11 and hand = 1, z = 1 gives 0.1 - 0.1 = 0 and z = 11 gives 1.1 - 0.1 = 1. Each pair
// of bounds must differ, because the code divides by the differences.
static D3DXMATRIX *Ortho(D3DXMATRIX *out, float l, float r, float b, float t, float zn, float zf, float hand) {
  Zero(out);
  out->_11 = 2.0f / (r - l);
  out->_22 = 2.0f / (t - b);
  out->_33 = hand / (zf - zn);
  out->_41 = (l + r) / (l - r);
  out->_42 = (t + b) / (b - t);
  out->_43 = zn / (zn - zf);
  out->_44 = 1.0f;
  return out;
}

D3DXMATRIX *D3DXMatrixOrthoOffCenterRH(D3DXMATRIX *pOut, FLOAT l, FLOAT r, FLOAT b, FLOAT t, FLOAT zn, FLOAT zf) {
  return Ortho(pOut, l, r, b, t, zn, zf, -1.0f);
}

D3DXMATRIX *D3DXMatrixOrthoOffCenterLH(D3DXMATRIX *pOut, FLOAT l, FLOAT r, FLOAT b, FLOAT t, FLOAT zn, FLOAT zf) {
  return Ortho(pOut, l, r, b, t, zn, zf, 1.0f);
}

D3DXMATRIX *D3DXMatrixPerspectiveFovLH(D3DXMATRIX *pOut, FLOAT fovy, FLOAT aspect, FLOAT zn, FLOAT zf) {
  Zero(pOut);
  float y = 1.0f / std::tan(fovy / 2);
  pOut->_11 = y / aspect;
  pOut->_22 = y;
  pOut->_33 = zf / (zf - zn);
  // Copies view z into w, so the later divide by w shrinks distant points. With zn = 1 and zf = 3,
  // _33 is 1.5 and _43 is -1.5: z = 1 gives depth 0, and z = 3 gives 3 / 3 = 1.
  pOut->_34 = 1.0f;
  pOut->_43 = -zn * zf / (zf - zn);
  return pOut;
}

D3DXMATRIX *D3DXMatrixPerspectiveOffCenterLH(D3DXMATRIX *pOut, FLOAT l, FLOAT r, FLOAT b, FLOAT t, FLOAT zn,
                                            FLOAT zf) {
  Zero(pOut);
  // The bounds are measured on the near plane. With zn = 1, l = 0 and r = 2, _11 is 1 and _31 is
  // -1, so at z = 1 the edges x = 0 and x = 2 land on -1 and 1.
  pOut->_11 = 2 * zn / (r - l);
  pOut->_22 = 2 * zn / (t - b);
  pOut->_31 = (l + r) / (l - r);
  pOut->_32 = (t + b) / (b - t);
  pOut->_33 = zf / (zf - zn);
  pOut->_34 = 1.0f;
  pOut->_43 = zn * zf / (zn - zf);
  return pOut;
}

FLOAT D3DXVec3Length(const D3DXVECTOR3 *pV) { return std::sqrt(D3DXVec3Dot(pV, pV)); }

FLOAT D3DXVec3Dot(const D3DXVECTOR3 *a, const D3DXVECTOR3 *b) { return a->x * b->x + a->y * b->y + a->z * b->z; }

D3DXVECTOR3 *D3DXVec3Normalize(D3DXVECTOR3 *pOut, const D3DXVECTOR3 *pV) {
  // Taken before pOut is written, so pOut may be pV, as D3DXMatrixLookAtLH needs. A zero vector
  // gives (0, 0, 0) instead of a division by zero.
  float length = D3DXVec3Length(pV);
  *pOut = length > 0 ? *pV * (1.0f / length) : D3DXVECTOR3(0, 0, 0);
  return pOut;
}

D3DXVECTOR3 *D3DXVec3Cross(D3DXVECTOR3 *pOut, const D3DXVECTOR3 *a, const D3DXVECTOR3 *b) {
  *pOut = D3DXVECTOR3(a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x);
  return pOut;
}

D3DXVECTOR3 *D3DXVec3TransformCoord(D3DXVECTOR3 *pOut, const D3DXVECTOR3 *pV, const D3DXMATRIX *pM) {
  // The point enters with w = 1, so the fourth row adds its translation, and leaves divided by its
  // new w. That w must not be 0, as it is for z = 0 under the perspective matrices above.
  float in[4] = {pV->x, pV->y, pV->z, 1.0f}, out[4];
  for (int c = 0; c < 4; c++) out[c] = in[0] * pM->m[0][c] + in[1] * pM->m[1][c] + in[2] * pM->m[2][c] + pM->m[3][c];
  *pOut = D3DXVECTOR3(out[0] / out[3], out[1] / out[3], out[2] / out[3]);
  return pOut;
}

D3DXMATRIX *D3DXMatrixLookAtLH(D3DXMATRIX *pOut, const D3DXVECTOR3 *pEye, const D3DXVECTOR3 *pAt,
                               const D3DXVECTOR3 *pUp) {
  D3DXVECTOR3 z = *pAt - *pEye, x, y;
  D3DXVec3Normalize(&z, &z);
  // pUp need not be a unit vector or perpendicular to z, so x is normalised; y is then a unit
  // vector already. pUp must not be parallel to the view direction, or the cross product vanishes.
  D3DXVec3Cross(&x, pUp, &z);
  D3DXVec3Normalize(&x, &x);
  D3DXVec3Cross(&y, &z, &x);
  D3DXMatrixIdentity(pOut);
  const D3DXVECTOR3 *axes[3] = {&x, &y, &z};
  for (int i = 0; i < 3; i++) {
    pOut->m[0][i] = axes[i]->x;
    pOut->m[1][i] = axes[i]->y;
    pOut->m[2][i] = axes[i]->z;
    // The axes fill the columns, and this row moves the eye to the origin. An eye at (0, 0, -5)
    // looking at the origin gets _43 = 5, so the origin lands at depth 5.
    pOut->m[3][i] = -D3DXVec3Dot(axes[i], pEye);
  }
  return pOut;
}
