/*
 * Gives the widget registry a maker and a counter of CCCursorTextField, so that users of the
 * registry need not name that class.
 */
#include "Classes/UIModule/GeneralModule/CursorTextFields.h"

#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"

WidgetTextField* CursorTextFields::createField(const std::string& placeholder, const std::string& fontName,
                                               float fontSize, const engine::Size& dimensions)
{
    return CCCursorTextField::create(placeholder, fontName, fontSize, dimensions);
}

int CursorTextFields::getFieldCount() const { return CCCursorTextField::getFieldCount(); }

void CursorTextFields::install()
{
    // Static because the registry is handed its address; a repeated install registers the same
    // object.
    static CursorTextFields fields;
    WidgetNeighbours::setTextFields(&fields);
}
