#pragma once

// A small HTML property registry and a formatting dialog factory that makes the object pages, for the
// tests of the Advanced and Object pages and of the dialogs that show them.

#include "richtextutils/wxPropertyEditorCtrl.h"
#include "richtextutils/wxRichTextEnhancedFormattingDialogFactory.h"
#include "richtextutils/wxRichTextHTMLPropertyDescription.h"
#include "richtextutils/wxRichTextObjectPropertiesPage.h"

#include <gtest/gtest.h>
#include <wx/propgrid/propgrid.h>
#include <wx/richtext/richtextformatdlg.h>

namespace quobe::test {

// Rows from several categories of the Advanced page and one ("Source document") outside them.
class SmallPropertyRegistry : public wxRichTextHTMLPropertyDescriptionRegistry
{
public:
    SmallPropertyRegistry()
    {
        struct Row
        {
            const char* category;
            const char* name;
            const char* help;
            const char* group;
            const char* editor;
            int kind;
            const char* html;
        };
        const Row rows[] = {
            {"Attributes", "Id", "The identifier.", "importantattributes", "", 8, "id"},
            {"Attributes", "Class", "The style class.", "importantattributes", "", 8, "class"},
            {"Attributes", "Language", "The language.", "languageattribute", "editablechoice", 1, "lang"},
            {"Attributes", "Title", "", "importantattributes", "", 8, "title"},
            {"Iframe attributes", "Source document", "The page shown.", "iframeattributes", "", 1, "src"},
            {"Mouse events", "On click", "Script run on a click.", "mouseevents", "", 1, "onclick"},
            {"Speech", "Voice family", "The voice.", "speechproperties", "", 2, "voice-family"},
        };
        for (const Row& row : rows) {
            tlPropertyCategoryScope scope(row.category);
            tlProperty property(row.help, wxVariant(wxString(), row.name), row.editor, row.group);
            AddDescription(wxRichTextHTMLPropertyDescription(property, row.kind, row.html));
        }
    }
};

// The enhanced factory listing the Advanced and Object pages after its own, as the program's does.
class ObjectPagesFactory : public wxRichTextEnhancedFormattingDialogFactory
{
public:
    int GetPageId(int i) const override
    {
        const int own = wxRichTextEnhancedFormattingDialogFactory::GetPageIdCount();
        if (i == own)
            return ObjectPropertiesPageId;
        if (i == own + 1)
            return TagPropertiesPageId;
        return wxRichTextEnhancedFormattingDialogFactory::GetPageId(i);
    }
    int GetPageIdCount() const override { return wxRichTextEnhancedFormattingDialogFactory::GetPageIdCount() + 2; }
};

// As the user types a value into a row of the dialog's Advanced page.
inline void SetAdvancedValue(wxRichTextFormattingDialog* dialog, const wxString& label, const wxString& value)
{
    auto* page = FindFormattingDialogPage<wxRichTextObjectPropertiesPage>(*dialog);
    ASSERT_TRUE(page);
    wxPropertyGrid* grid = page->GetPropertyEditor()->GetPropertyGrid();
    for (auto it = grid->GetIterator(wxPG_ITERATE_PROPERTIES); !it.AtEnd(); ++it)
        if ((*it)->GetLabel() == label) {
            grid->ChangePropertyValue(*it, value);
            return;
        }
    FAIL() << label << " is not on the page";
}

// Installs a factory for a test and the toolkit's afterwards.
template <class Factory> struct FactoryScope
{
    FactoryScope() { wxRichTextFormattingDialog::SetFormattingDialogFactory(new Factory); }
    ~FactoryScope() { wxRichTextFormattingDialog::SetFormattingDialogFactory(new wxRichTextFormattingDialogFactory); }
};

} // namespace quobe::test
