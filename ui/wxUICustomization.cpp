/*
 * Gives the answers used when no host overrides them, and helpers for setting help texts and
 * laying out a dialog.
 */
#include "ui/wxUICustomization.h"

#include <wx/sizer.h>
#include <wx/window.h>

wxIMPLEMENT_CLASS(wxUICustomization, wxObject);

bool wxUICustomization::ShowHelp(int /*helpId*/, wxWindow* /*window*/)
{
    return false;
}

bool wxUICustomization::ShowToolTips()
{
    return true;
}

std::function<void(wxWindow*, const wxString&)> MakeHelpTextSetter(wxUICustomization* customization)
{
    // A null customization counts as showing tool tips, like the base class; the bool argument
    // selects the other overload, so this does not recurse.
    return MakeHelpTextSetter(!customization || customization->ShowToolTips());
}

std::function<void(wxWindow*, const wxString&)> MakeHelpTextSetter(bool showToolTips)
{
    // Captures the flag by value, so the setter may outlive the customization but misses later
    // changes to its answer.
    return [showToolTips](wxWindow* window, const wxString& text) {
        window->SetHelpText(text);
        if (showToolTips)
            window->SetToolTip(text);
    };
}

wxBoxSizer* MakeDialogColumn(wxWindow* dialog, int border)
{
    auto* outer = new wxBoxSizer(wxVERTICAL);
    dialog->SetSizer(outer);
    auto* column = new wxBoxSizer(wxVERTICAL);
    // The dialog owns the outer sizer and, through it, the column, so callers fill the column but
    // never delete it.
    outer->Add(column, 1, wxGROW | wxALL, border);
    return column;
}
