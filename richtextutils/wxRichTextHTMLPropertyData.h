#pragma once

// The property-grid model of an object's HTML attributes, CSS and speech properties: the rows come
// from the HTML property registry, selected by group patterns, and the registry decides which rows
// get an edit button and how they are edited. Filling from an object and writing back also go
// through the registry; without one they do nothing.

#include "richtextutils/wxPropertyEditorData.h"

#include <wx/arrstr.h>

class wxRichTextObject;
class wxRichTextProperties;

class wxRichTextHTMLPropertyData : public wxPropertyEditorData
{
public:
    wxRichTextHTMLPropertyData() = default;
    wxRichTextHTMLPropertyData(const wxRichTextHTMLPropertyData& other);
    wxRichTextHTMLPropertyData& operator=(const wxRichTextHTMLPropertyData& other);

    bool PropertyChanged(tlProperty* property, const wxVariant& oldValue, bool edited) override;
    bool IsPropertyEnabled(tlProperty* property) override;
    bool HasValueEditor(tlProperty* property) override;
    bool EditPropertyValue(wxWindow* parent, tlProperty* property, const wxVariant& current,
                           wxVariant& result) override;
    void DataChanged() override;

    // One row for each described property of all kinds whose group matches the patterns, in
    // registry order, holding the object's value where it has one.
    void FillFromObject(const wxRichTextObject* object);
    void FillFromProperties(const wxRichTextProperties& objectProperties, int kindMask);
    // The described rows go into the object's properties; an empty text removes the property unless
    // the registry requires it.
    void ApplyToObject(wxRichTextObject* object) const;
    void ApplyToProperties(wxRichTextProperties& objectProperties) const;
    // Only the rows whose values differ from those of before: where another page of the same dialog
    // writes some of the same properties, an unchanged row here does not undo its edit.
    void ApplyChangesToObject(wxRichTextObject* object, const wxRichTextHTMLPropertyData& before) const;

    bool operator==(const wxRichTextHTMLPropertyData& other) const;
    bool operator!=(const wxRichTextHTMLPropertyData& other) const { return !(*this == other); }

    // Not owned: the object the dialog edits, handed to custom editors.
    wxObject* GetContext() const { return m_context; }
    wxObject* GetEditedObject() const override { return m_context; }
    void SetContext(wxObject* context) { m_context = context; }
    const wxArrayString& GetGroupPatterns() const { return m_groupPatterns; }
    void SetGroupPatterns(const wxArrayString& patterns) { m_groupPatterns = patterns; }

    // All four kinds of description: attributes, CSS, free CSS and general.
    static const int AllKinds = 15;

private:
    wxObject* m_context = nullptr;
    wxArrayString m_groupPatterns;
    bool m_editingThroughRegistry = false;
};

// The attribute categories of the object, box and cell dialogs' Advanced page, in display order.
wxArrayString GetObjectAttributeCategories();
