#include "documents/StyleDefinitionCommands.h"

#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "richtextutils/wxRichTextFastStyleSheet.h"

#include <wx/intl.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/utils.h>
#include <wx/vlbox.h>

namespace {

const int kCharacterKind = 1;
const int kParagraphKind = 2;
const int kListKind = 3;
const int kBoxKind = 4;

long PagesOfKind(int kind)
{
    switch (kind) {
    case kCharacterKind:
        return wxRICHTEXT_FORMAT_STYLE_EDITOR | wxRICHTEXT_FORMAT_FONT;
    case kListKind:
        return wxRICHTEXT_FORMAT_STYLE_EDITOR | wxRICHTEXT_FORMAT_FONT | wxRICHTEXT_FORMAT_INDENTS_SPACING |
               wxRICHTEXT_FORMAT_LIST_STYLE;
    case kBoxKind:
        return wxRICHTEXT_FORMAT_STYLE_EDITOR | wxRICHTEXT_FORMAT_MARGINS | wxRICHTEXT_FORMAT_SIZE |
               wxRICHTEXT_FORMAT_BORDERS | wxRICHTEXT_FORMAT_BACKGROUND;
    default:
        return wxRICHTEXT_FORMAT_STYLE_EDITOR | wxRICHTEXT_FORMAT_FONT | wxRICHTEXT_FORMAT_TABS |
               wxRICHTEXT_FORMAT_BULLETS | wxRICHTEXT_FORMAT_INDENTS_SPACING;
    }
}

// The edited definition replaces the sheet's, as the kind's own class.
void CopyDefinition(int kind, wxRichTextStyleDefinition* target, const wxRichTextStyleDefinition* source)
{
    switch (kind) {
    case kCharacterKind:
        *static_cast<wxRichTextCharacterStyleDefinition*>(target) =
            *static_cast<const wxRichTextCharacterStyleDefinition*>(source);
        break;
    case kListKind:
        *static_cast<wxRichTextListStyleDefinition*>(target) =
            *static_cast<const wxRichTextListStyleDefinition*>(source);
        break;
    case kBoxKind:
        *static_cast<wxRichTextBoxStyleDefinition*>(target) =
            *static_cast<const wxRichTextBoxStyleDefinition*>(source);
        break;
    default:
        *static_cast<wxRichTextParagraphStyleDefinition*>(target) =
            *static_cast<const wxRichTextParagraphStyleDefinition*>(source);
        break;
    }
}

} // namespace

int StyleKindOfClass(const wxClassInfo* styleClass)
{
    if (!styleClass)
        return 0;
    // A list style is a paragraph style to the class system: ask for the narrower class first.
    if (styleClass->IsKindOf(wxCLASSINFO(wxRichTextListStyleDefinition)))
        return kListKind;
    if (styleClass->IsKindOf(wxCLASSINFO(wxRichTextParagraphStyleDefinition)))
        return kParagraphKind;
    if (styleClass->IsKindOf(wxCLASSINFO(wxRichTextCharacterStyleDefinition)))
        return kCharacterKind;
    if (styleClass->IsKindOf(wxCLASSINFO(wxRichTextBoxStyleDefinition)))
        return kBoxKind;
    return 0;
}

bool EditStyleDefinition(const wxString& name, const wxClassInfo* styleClass, wxRichTextStyleSheet* sheet,
                         tsProject* project, wxWindow* parent, bool showHtmlPage, bool pageValue)
{
    wxUnusedVar(showHtmlPage);
    wxUnusedVar(pageValue);
    const int kind = StyleKindOfClass(styleClass);
    wxRichTextStyleDefinition* definition = kind ? FindStyleDefinition(kind, sheet, name) : nullptr;
    if (!definition)
        return false;
    wxRichTextFormattingDialog dialog(PagesOfKind(kind), parent ? wxGetTopLevelParent(parent) : nullptr,
                                      _("Formatting"));
    dialog.SetStyleDefinition(*definition, sheet);
    const bool confirmed = dialog.ShowModal() == wxID_OK;
    if (!confirmed || (project && project->IsReadOnly()))
        return false;
    wxRichTextStyleDefinition* edited = dialog.GetStyleDefinition();
    if (!edited)
        return false;
    if (edited->GetName().empty())
        edited->SetName(name);
    CopyDefinition(kind, definition, edited);
    return true;
}

bool DeleteStyleWithPrompt(const wxString& name, const wxClassInfo* styleClass, wxRichTextStyleSheet* sheet,
                           wxWindow* parent, wxVListBox* listBox)
{
    const int kind = StyleKindOfClass(styleClass);
    if (!sheet || !kind)
        return false;
    if (tsProjectManager::Prompt(wxString::Format(_("Delete style %s?"), name), _("Delete Style"),
                                 wxYES_NO | wxICON_QUESTION, parent) != wxYES)
        return false;
    wxRichTextStyleDefinition* definition = nullptr;
    switch (kind) {
    case kCharacterKind:
        definition = sheet->FindCharacterStyle(name, false);
        break;
    case kListKind:
        definition = sheet->FindListStyle(name, false);
        break;
    case kBoxKind:
        definition = sheet->FindBoxStyle(name, false);
        break;
    default:
        definition = sheet->FindParagraphStyle(name, false);
        break;
    }
    if (!definition)
        return false;
    if (listBox)
        listBox->SetItemCount(0);
    switch (kind) {
    case kCharacterKind:
        sheet->RemoveCharacterStyle(definition, true);
        break;
    case kListKind:
        sheet->RemoveListStyle(definition, true);
        break;
    case kBoxKind:
        sheet->RemoveBoxStyle(definition, true);
        break;
    default:
        sheet->RemoveParagraphStyle(definition, true);
        break;
    }
    return true;
}

int RenameBaseStyleReferences(wxRichTextStyleSheet* sheet, const wxRichTextStyleDefinition* style,
                              const wxString& oldName, const wxString& newName)
{
    if (!sheet || !style || oldName.empty())
        return 0;
    const int kind = StyleKindOfClass(style->GetClassInfo());
    int changed = 0;
    const auto rebase = [&](wxRichTextStyleDefinition* each) {
        if (each && each->GetBaseStyle() == oldName) {
            each->SetBaseStyle(newName);
            ++changed;
        }
    };
    switch (kind) {
    case kCharacterKind:
        for (size_t i = 0; i < sheet->GetCharacterStyleCount(); ++i)
            rebase(sheet->GetCharacterStyle(i));
        break;
    case kListKind:
        for (size_t i = 0; i < sheet->GetListStyleCount(); ++i)
            rebase(sheet->GetListStyle(i));
        break;
    case kBoxKind:
        for (size_t i = 0; i < sheet->GetBoxStyleCount(); ++i)
            rebase(sheet->GetBoxStyle(i));
        break;
    case kParagraphKind:
        for (size_t i = 0; i < sheet->GetParagraphStyleCount(); ++i)
            rebase(sheet->GetParagraphStyle(i));
        break;
    default:
        break;
    }
    return changed;
}
