#pragma once

#include "floater/ui/CQuotesUI.h"
#include "floater/ui/LayoutBuilder.h"

#include <string>

// Makes the floater's list for the tag "QuoteList", as the main window does.
class QuoteListFactory : public floater::kit::ControlFactory {
public:
    explicit QuoteListFactory(floater::kit::PaintManager* manager) : m_manager(manager) {}
    floater::kit::Control* createControl(const std::string& tag) override
    {
        return tag == "QuoteList" ? new CQuotesUI(m_manager) : nullptr;
    }

private:
    floater::kit::PaintManager* m_manager;
};
