#pragma once

// The data model behind a property grid: the set of properties shown and how each is edited. The
// grid asks it which rows exist, which are enabled and which open a value editor, and tells it what
// changed. Derived models refine those answers; every one must say what a change means to it.

#include "richtextutils/tlProperties.h"

#include <wx/colour.h>
#include <wx/dialog.h>
#include <wx/event.h>

#include <functional>

class wxWindow;

// Text rows show a value on one line: line breaks travel as the two characters "\n". A carriage
// return becomes a pair of its own, so CR LF comes back as two line feeds.
wxString EscapeNewlines(const wxString& text);
wxString UnescapeNewlines(const wxString& text);

class wxPropertyEditorData : public wxEvtHandler
{
public:
    wxPropertyEditorData() = default;
    ~wxPropertyEditorData() override = default;

    // After a new value was stored: edited is false for the properties changed as a consequence
    // (exclusive groups, linked options), which are told before the edited one.
    virtual bool PropertyChanging(tlProperty* property, const wxVariant& oldValue, const wxVariant& newValue);
    virtual bool PropertyChanged(tlProperty* property, const wxVariant& oldValue, bool edited) = 0;
    // Null when index is outside the list.
    virtual tlProperty* GetProperty(int index) const;
    virtual bool IsPropertyEnabled(tlProperty* property);
    // Whether a browse button opens a value editor: not for plain choice lists.
    virtual bool HasValueEditor(tlProperty* property);
    // The standard editor for the property's editor kind (see the .cpp). True when the user
    // confirmed; result then holds the text under the current value's name.
    virtual bool EditPropertyValue(wxWindow* parent, tlProperty* property, const wxVariant& current,
                                   wxVariant& result);
    // An editor kind the grid itself does not know, edited by a dialog of a library above this
    // one: it gets the window, the object edited (may be null) and the value, and gives the new
    // value when the user confirmed. None removes the editor.
    using CustomValueEditor = std::function<bool(wxWindow* parent, wxObject* context, const wxString& value,
                                                 wxString& result)>;
    static void SetCustomValueEditor(const wxString& kind, CustomValueEditor editor);
    // The object custom editors are handed; none here.
    virtual wxObject* GetEditedObject() const { return nullptr; }
    // The property the editor opens first; empty for none.
    virtual wxString GetPropertyToSelect();
    virtual int GetPropertyCount() const;
    virtual bool GetImageChoices(wxArrayString& choices);
    // Once after each store and all its follow-up changes.
    virtual void DataChanged();
    virtual tlProperty* FindProperty(const wxString& name) const;
    virtual tlProperty* FindPropertyByDisplayName(const wxString& displayName) const;
    // Invalid for rows that should alternate their background.
    virtual wxColour GetPropertyColour(const wxString& name);
    virtual wxArrayString GetChoices(tlProperty* property);

    bool operator==(const wxPropertyEditorData& other) const { return m_properties == other.m_properties; }
    bool operator!=(const wxPropertyEditorData& other) const { return !(*this == other); }
    // -1 when the property is not in the list.
    int GetPropertyIndex(tlProperty* property) const;

    const tlProperties& GetProperties() const { return m_properties; }
    tlProperties& GetProperties() { return m_properties; }

private:
    tlProperties m_properties;
};

// Edits a text of several lines; OK hands it back through GetText.
class wxMultiLineTextEditor : public wxDialog
{
public:
    wxMultiLineTextEditor(wxWindow* parent, wxWindowID id, const wxString& title, const wxString& prompt,
                          const wxString& text, const wxPoint& pos = wxDefaultPosition,
                          const wxSize& size = wxDefaultSize,
                          long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    const wxString& GetText() const { return m_text; }

private:
    void CreateControls(const wxString& prompt);

    wxString m_text;
};
