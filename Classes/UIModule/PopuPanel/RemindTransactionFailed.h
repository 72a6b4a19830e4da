#pragma once

#include "Classes/UIModule/PopuPanel/RemindTransactionSuccess.h"

// An order's failure: the header and close button of a result, a failure
// mark and the message in large type; no rows.
class RemindTransactionFailed : public RemindTransactionSuccess {
public:
    // Autoreleased; null when it cannot be made.
    static RemindTransactionFailed* create(const std::string& title, const std::string& message);

    // The rows are not shown.
    bool initResult(const std::string& title, const std::string& message, const Rows& rows) override;
    // Panel, frame and header skin colour 17, title 1, message 5, close
    // button 12.
    void applySkin() override;

protected:
    RemindTransactionFailed() = default;
};
