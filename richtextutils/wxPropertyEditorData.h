#pragma once

// The data model behind a property grid: the set of properties shown and how each is edited. Derived
// models refine which properties get an edit button and how their values are edited.

#include "richtextutils/tlProperties.h"

#include <wx/event.h>

class wxWindow;

class wxPropertyEditorData : public wxEvtHandler
{
public:
    wxPropertyEditorData() = default;

    virtual void OnValueChanged(tlProperty* property);
    virtual bool IsEditable(tlProperty* property) const;
    virtual bool HasEditButton(tlProperty* property) const;
    // The standard editor for the property's editor kind: a file chooser ("filename"), a folder chooser
    // ("path"), a colour chooser ("colour"), a multi-line text ("multiline", "stringlist"), otherwise one
    // line of text. True when the user confirmed; newValue then holds the value under
    // the property's name.
    virtual bool EditPropertyValue(wxWindow* parent, tlProperty* property, const wxVariant& value,
                                   wxVariant& newValue);
    virtual wxString GetHelpText(tlProperty* property) const;
    virtual void OnPropertiesChanged();

    const tlProperties& GetProperties() const { return m_properties; }
    tlProperties& GetProperties() { return m_properties; }

private:
    tlProperties m_properties;
};
