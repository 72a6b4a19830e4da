#pragma once

#include <functional>

// What the bank account's lists and popups ask of the parts of the program
// that stand above them or come later: the chart windows' order markers, the
// QR-code sign-in popup and the password popup. Each part registers itself here when it exists
// (BankNeighbours::set...); until then the bank account goes without it.

// The chart windows (ChartWindowManager) as the order lists reach them.
class BankOrderMarkers {
public:
    virtual ~BankOrderMarkers() = default;
    // Every pane of a bank contract reads its order and position markers
    // again from the current orders (lists 2 and 3) and the positions.
    virtual void refreshBankOrderMarkers() = 0;
};

// The QR-code sign-in popup of the bank account (BusinessQR).
class BankQrSignIn {
public:
    virtual ~BankQrSignIn() = default;
    virtual bool isOpen() const = 0;
    // Opens it centred in the window; `onClose` runs when it closes.
    virtual void open(const std::function<void()>& onClose) = 0;
};

// The password popup of the bank account (BusinessPWDModify).
class BankPasswordChange {
public:
    virtual ~BankPasswordChange() = default;
    // Opens the one popup; nothing while it is open.
    virtual void showPanel() = 0;
};

// The registry. Owners register on the main thread and unregister (null)
// before they go.
class BankNeighbours {
public:
    static BankOrderMarkers* markers() { return s_markers; }
    static void setMarkers(BankOrderMarkers* markers) { s_markers = markers; }
    static BankQrSignIn* qrSignIn() { return s_qrSignIn; }
    static void setQrSignIn(BankQrSignIn* qrSignIn) { s_qrSignIn = qrSignIn; }
    static BankPasswordChange* passwordChange() { return s_passwordChange; }
    static void setPasswordChange(BankPasswordChange* passwordChange) { s_passwordChange = passwordChange; }

    // Has the chart windows re-read their order markers, when they exist.
    static void refreshOrderMarkers()
    {
        if (s_markers != nullptr)
            s_markers->refreshBankOrderMarkers();
    }

private:
    static inline BankOrderMarkers* s_markers = nullptr;
    static inline BankQrSignIn* s_qrSignIn = nullptr;
    static inline BankPasswordChange* s_passwordChange = nullptr;
};
