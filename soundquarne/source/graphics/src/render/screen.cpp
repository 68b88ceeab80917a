#include "tl2d-render.h"

namespace TL2D {
namespace {

int32_t g_screenWidth = 0, g_screenHeight = 0;
float g_near = 0.0f, g_far = 0.0f;

}  // namespace

void SetScreenSize(int32_t width, int32_t height) {
  g_screenWidth = width;
  g_screenHeight = height;
}

void GetScreenSize(int32_t *width, int32_t *height) {
  *width = g_screenWidth;
  *height = g_screenHeight;
}

void SetNearFar(float nearPlane, float farPlane) {
  g_near = nearPlane;
  g_far = farPlane;
}

void GetNearFar(float *nearPlane, float *farPlane) {
  *nearPlane = g_near;
  *farPlane = g_far;
}

}  // namespace TL2D
