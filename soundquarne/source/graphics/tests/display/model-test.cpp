#include <gtest/gtest.h>

#include "tl2d-device.h"
#include "tl2d-model.h"

namespace {

using ModelTest = tl2d_test::DeviceTest;

TEST_F(ModelTest, AModelReleasesTheInterfaceItHolds) {
  { CModel empty; }
  IDirect3DTexture9 *first = nullptr, *second = nullptr;
  ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &first, nullptr), D3D_OK);
  ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &second, nullptr), D3D_OK);
  first->AddRef();
  {
    CModel model;
    model.SetInterface(first);
    model.SetInterface(second);  // lets go of the first
    EXPECT_EQ(first->Release(), 0u);
    EXPECT_EQ(model.GetInterface(), second);
  }
  // The fixture finds no object of the device left over.
}

}  // namespace
