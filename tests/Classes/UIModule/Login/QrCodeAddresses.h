#pragma once

#include "Classes/Common/CCmdPacket.h"
#include "Classes/UIModule/Login/QRCodeView.h"
#include "peers/market/MarketPeer.h"
#include "peers/market/QrCodeService.h"

// The two configuration entries (key, value) that point the QR-code view at
// the peer's code and status services, written into a configuration stream.
inline void writeQrCodeAddresses(CCmdPacket& config, const peers::MarketPeer& peer)
{
    config.writeString16(QRCodeView::kCodeKey);
    config.writeString16(peer.webAddress(peers::QrCodeService::kCodePath));
    config.writeString16(QRCodeView::kStatusKey);
    config.writeString16(peer.webAddress(peers::QrCodeService::kStatusPath) + "?sid=");
}
