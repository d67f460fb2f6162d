#pragma once

// Horizontal rules: "hrule" objects in a paragraph, drawn in the editor as a long bar whatever their
// settings, written as an HTML hr element and, for OpenDocument, as a picture of the rule.

#include "richtextutils/templates/wxRichTextHRuleInfo.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"

class wxRichTextSpecialObjectTemplates;
class wxWindow;

class wxRichTextHRuleObjectTemplate : public wxRichTextSpecialObjectTemplate
{
public:
    wxRichTextHRuleObjectTemplate();
    wxRichTextHRuleObjectTemplate(const wxRichTextHRuleObjectTemplate& other)
        : wxRichTextSpecialObjectTemplate(other)
    {
    }

    wxRichTextSpecialObjectTemplate* Clone() const override
    {
        return new wxRichTextHRuleObjectTemplate(*this);
    }
    // The rule dialog on a copy of the object's settings; what it confirms reaches the text as one
    // undoable step. False for an invalid object, a cancelled dialog or a read-only control.
    bool EditProperties(wxRichTextCtrl* control, wxRichTextSpecialObject& special,
                        const wxRichTextRange& range, wxRichTextObject* object) override;
    // Written before the paragraph when nothing of substance precedes the rule in it, else after it.
    int GetExportFlags(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                       int formats) const override;
    bool CanExportHTML(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    bool CanExportODT(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    bool CanExportText(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    bool CanExportSSML(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    wxString GetHTMLStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                          wxRichTextParagraphLayoutBox* container, wxRichTextHTMLAdvHandler* writer) override;
    // For OpenDocument: a picture of the rule in front of it.
    bool ExpandObject(wxRichTextSpecialObject& special, wxRichTextObject* object, int formats) override;
    // The bookmark part of the rule's "URL".
    bool GetBookmarks(const wxRichTextSpecialObject& special, wxArrayString& bookmarks) const override;
    wxString GetMenuLabel() const override;
    wxColour GetBackgroundColour() const override;

    // What edits the record and answers whether it was confirmed: the rule dialog unless replaced (tests
    // put their own answer here; none means no dialog, and editing then changes nothing).
    using RuleDialog = bool (*)(wxWindow* parent, wxRichTextHRuleInfo& rule);
    static void SetRuleDialog(RuleDialog dialog);

private:
    wxDECLARE_CLASS(wxRichTextHRuleObjectTemplate);
};

// A rule object with the record's settings appended to the container; false when the registry has no
// "hrule" template or no object could be made.
bool AppendHRuleObject(wxRichTextSpecialObjectTemplates* registry, wxRichTextCompositeObject* container,
                       const wxRichTextHRuleInfo& rule);

// The 400 x 16 editor icon of rules.
wxBitmap MakeHRuleIcon();
