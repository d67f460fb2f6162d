/*
 * Fills a combo box with box styles and turns the chosen entry into attributes of the formatting
 * dialog. The two functions are tied by entry position: 0 is "(none)", 1 to the style count are
 * the sheet's styles in order, and one further entry may hold a name the sheet lacks. The list
 * must therefore be filled from the same, unchanged sheet that is later passed when the choice is
 * applied.
 */
#include "richtextutils/BoxStyleChoice.h"

#include "richtextutils/wxRichTextEnhancedFormattingDialogFactory.h"

#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/richtext/richtextbackgroundpage.h>
#include <wx/richtext/richtextborderspage.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/richtext/richtextmarginspage.h>
#include <wx/richtext/richtextsizepage.h>
#include <wx/richtext/richtextstyles.h>

void FillBoxStyleList(wxComboBox& list, const wxRichTextStyleSheet* sheet, const wxString& name)
{
    list.Freeze();
    list.Clear();
    list.Append(_("(none)"));
    for (size_t i = 0; sheet && i < sheet->GetBoxStyleCount(); ++i)
        list.Append(sheet->GetBoxStyle(i)->GetName());
    int chosen = 0;
    if (!name.empty()) {
        chosen = wxNOT_FOUND;
        // The search starts at 1 so that a style name can't match the "(none)" entry. With two
        // styles in the sheet, an unknown name is appended as entry 3 and selected.
        for (unsigned int i = 1; i < list.GetCount() && chosen == wxNOT_FOUND; ++i)
            if (list.GetString(i).IsSameAs(name, false))
                chosen = static_cast<int>(i);
        if (chosen == wxNOT_FOUND)
            chosen = list.Append(name);
    }
    list.SetSelection(chosen);
    list.Thaw();
}

bool ApplyChosenBoxStyle(wxRichTextFormattingDialog& dialog, const wxComboBox& list, wxRichTextStyleSheet* sheet)
{
    if (!sheet)
        return false;
    wxRichTextDialogPage* pages[] = {FindFormattingDialogPage<wxRichTextSizePage>(dialog),
                                     FindFormattingDialogPage<wxRichTextMarginsPage>(dialog),
                                     FindFormattingDialogPage<wxRichTextBordersPage>(dialog),
                                     FindFormattingDialogPage<wxRichTextBackgroundPage>(dialog)};
    // The pages are read before the selection is looked at, so the "(none)" and unlisted-name
    // cases below start from the user's current edits, and these reach the dialog even when
    // nothing is selected.
    for (wxRichTextDialogPage* page : pages)
        if (page)
            page->TransferDataFromWindow();
    const int selection = list.GetSelection();
    if (selection == wxNOT_FOUND)
        return false;
    const int count = static_cast<int>(sheet->GetBoxStyleCount());
    // Entry 1 is style 0 of the sheet. With two styles, entries 1 and 2 land here, and entry 3
    // falls through to the name-only case.
    if (selection >= 1 && selection <= count) {
        wxRichTextBoxStyleDefinition* style = sheet->GetBoxStyle(static_cast<size_t>(selection - 1));
        wxRichTextAttr attributes = style->GetStyleMergedWithBase(sheet);
        attributes.GetTextBoxAttr().SetBoxStyleName(style->GetName());
        dialog.GetAttributes() = attributes;
        for (wxRichTextDialogPage* page : pages)
            if (page)
                page->TransferDataToWindow();
        return true;
    }
    wxRichTextAttr attributes = dialog.GetAttributes();
    if (selection == 0) {
        // Setting the name turns its flag on even for an empty text, so the flag has to be removed
        // after the call, not before.
        attributes.GetTextBoxAttr().SetBoxStyleName(wxEmptyString);
        attributes.GetTextBoxAttr().RemoveFlag(wxTEXT_BOX_ATTR_BOX_STYLE_NAME);
    } else
        attributes.GetTextBoxAttr().SetBoxStyleName(list.GetString(static_cast<unsigned int>(selection)));
    dialog.GetAttributes() = attributes;
    return true;
}
