// The card prompt. The QR variant is chosen once a Create: a URL the
// partner board publishes later shows from the next log-in. A URL longer
// than the device's 134-byte copy is refused rather than shown cut, since
// a cut URL encodes a wrong address; the plain prompt shows instead.
#include "device-mirtintr.h"
#include "device-table.h"
#include "entry-components.h"
#include "kzm-log.h"
#include "ui-network-info.h"

namespace CardEntryComponent {

namespace {

// Shows the card prompt and the connecting animation, two layers that the states play one at a
// time. Create reads the QR URL, picks the layer table by whether it got one, and then puts the
// drawn code on a clip of the waiting layer. The states play a layer in or out through PlayLayer
// and pass on to the next state when the label they wait for is reached.
const char kWaitCardModule[] = "CCardEntryWaitCard";
constexpr uint32_t kQrTextureUsage = 512;
// These values index both tables below, so each table keeps the waiting layer first and the
// connecting layer second.
enum { kWaitingLayer, kConnectingLayer };
const GraphicUtility::LayerDefinition kQrLayers[] = {
    {kEntryPackage, "entry_01_qr", 0, 1, false},
    {kEntryPackage, "connecting_loop", 1, 1, false},
};
const GraphicUtility::LayerDefinition kPlainLayers[] = {
    {kEntryPackage, "entry_01_no_qr", 0, 0, false},
    {kEntryPackage, "connecting_loop", 1, 1, false},
};

}  // namespace

// The texture is made once for the object, and each Create that gets a URL draws its code into it.
CCardEntryWaitCard::CCardEntryWaitCard()
    : qrTexture_(TL2D::CreateIxaTexture(kQrImagePixels, kQrImagePixels, kQrTextureUsage, D3DFMT_A8R8G8B8)) {}

bool CCardEntryWaitCard::ReadQrUrl(char *url, int *length) const {
  if (!IsPartnerServerConnected()) return false;
  MirtINTRDevice *device = GetMirtINTRDevice();
  if (device == nullptr || !device->GetQRCodeUrl(url, length)) return false;
  // The test uses the length the device reports, since the copy in url cannot show whether
  // anything was cut off.
  int reported = device->GetReportedQRCodeLength();
  if (!IsQrUrlShown(reported)) {
    log_warning(kWaitCardModule, "QR URL of %d bytes refused: at most %d fit", reported, kQrUrlBytes);
    return false;
  }
  return true;
}

void CCardEntryWaitCard::ShowQr(const char *url, int length) {
  if (qrTexture_) DrawEntryQrCode(qrTexture_->GetTexture(), url, length);
  TL2D::CLayer *waiting = layers_.GetLayer(kWaitingLayer);
  if (waiting == nullptr || !qrTexture_) return;
  TL2D::BitmapInfo info = {};
  info.texture_id = static_cast<uint32_t>(qrTexture_->GetTextureId());
  info.texture_width = kQrImagePixels;
  info.texture_height = kQrImagePixels;
  // Running u and v from 0 to 1 puts the whole texture on the clip.
  info.u_left = 0.0f;
  info.u_right = 1.0f;
  info.v_top = 0.0f;
  info.v_bottom = 1.0f;
  info.name = "qr";
  waiting->SetChildBitmapInfo("qr_base_usr", &info);
}

bool CCardEntryWaitCard::Create(int32_t priority) {
  char url[kQrUrlBytes] = {};
  int length = 0;
  hasQr_ = ReadQrUrl(url, &length);
  bool created = CreateLayers(priority, hasQr_ ? kQrLayers : kPlainLayers, 2);
  if (hasQr_) ShowQr(url, length);
  CMenuComponentBase::SetVisible(false);
  // Both layers start hidden; PlayLayer shows the one it plays.
  layers_.SetVisibleAll(false);
  return created;
}

bool CCardEntryWaitCard::PlayLayer(int32_t index, const char *label, const char *until) {
  TL2D::CLayer *layer = layers_.GetLayer(index);
  // Only a step's first frame shows the layer and starts it at the label. Later calls just test
  // for the end label, so a state can call this every frame.
  if (state_.GetFramesInStep() == 0) {
    CMenuComponentBase::SetVisible(true);
    if (layer != nullptr) {
      layer->SetVisible(true);
      PlayRootFrom(layer, label);
    }
  }
  return IsRootPastLabel(layer, until);
}

void CCardEntryWaitCard::StateWaitingIn() {
  if (PlayLayer(kWaitingLayer, "in", "loop")) state_.SetNextState(&CCardEntryWaitCard::StateShown);
}

void CCardEntryWaitCard::StateWaitingOut() {
  if (!PlayLayer(kWaitingLayer, "out", "out_end")) return;
  CMenuComponentBase::SetVisible(false);
  layers_.GetLayer(kWaitingLayer)->SetVisible(false);
  state_.SetNextState(&CCardEntryWaitCard::StateHidden);
}

void CCardEntryWaitCard::StateConnectingOut() {
  if (!PlayLayer(kConnectingLayer, "out", "out_end")) return;
  CMenuComponentBase::SetVisible(false);
  layers_.GetLayer(kConnectingLayer)->SetVisible(false);
  state_.SetNextState(&CCardEntryWaitCard::StateHidden);
}

void CCardEntryWaitCard::StateSwitch() {
  if (state_.GetStep() == 0) {
    if (!PlayLayer(kWaitingLayer, "out", "out_end")) return;
    layers_.GetLayer(kWaitingLayer)->SetVisible(false);
    CMenuComponentBase::SetVisible(false);
    // Moving to step 1 restarts the frame count, which PlayLayer needs at 0 to show and start the
    // connecting layer on the next call.
    state_.SetStep(1);
    return;
  }
  if (PlayLayer(kConnectingLayer, "in", "loop")) state_.SetNextState(&CCardEntryWaitCard::StateConnecting);
}

}  // namespace CardEntryComponent
