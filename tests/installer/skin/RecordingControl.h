#pragma once

// A control class for the tests: it makes a real child window, keeps every
// attribute and child element it is given, and can be told to fail its
// window. Every control made is listed, in order.

#include "installer/skin/ISkinControl.h"
#include "installer/skin/SkinControlTable.h"
#include "installer/skin/SkinWindow.h"

#include <tinyxml2.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class RecordingControl : public ISkinControl {
public:
    explicit RecordingControl(std::string element, bool windowFails = false)
        : element(std::move(element)), windowFails(windowFails)
    {
        made().push_back(this);
    }
    ~RecordingControl() override
    {
        for (auto& each : made())
            if (each == this)
                each = nullptr;
    }

    void setAttribute(const std::string& name, const std::string& value) override
    {
        ISkinControl::setAttribute(name, value);
        attributes.emplace_back(name, value);
    }
    void parseChildElement(const tinyxml2::XMLElement* child) override { children.push_back(child->Name()); }
    bool createControlWindow(SkinWindow* parent) override
    {
        if (windowFails)
            return false;
        window = SkinWindow::createChild(parent);
        return window != nullptr;
    }

    // Every control made since the last clear (null once deleted).
    static std::vector<RecordingControl*>& made()
    {
        static std::vector<RecordingControl*> controls;
        return controls;
    }

    // Files this class for the element names.
    static void registerFor(std::initializer_list<const char*> elements)
    {
        for (const char* element : elements) {
            const std::string name = element;
            registerSkinControl(name, [name] { return std::make_unique<RecordingControl>(name); });
        }
    }

    std::string element;
    bool windowFails;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<std::string> children;
};
