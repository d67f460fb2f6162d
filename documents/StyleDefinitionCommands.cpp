#include "documents/StyleDefinitionCommands.h"
#include "richtextutils/wxRichTextDropCapsPage.h"
#include "richtextutils/wxRichTextFormattingDialogEx.h"

#include "documents/StylePropertiesDialogServices.h"
#include "documents/qbStylePropertiesData.h"
#include "documents/qbStylePropertiesPanel.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "project/qbProjectUndoScope.h"
#include "richtextutils/wxRichTextEnhancedFormattingDialogFactory.h"
#include "richtextutils/wxRichTextFastStyleSheet.h"

#include <wx/intl.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/richtext/richtextstylepage.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/vlbox.h>

#include <memory>

namespace {

const int kCharacterKind = 1;
const int kParagraphKind = 2;
const int kListKind = 3;
const int kBoxKind = 4;

// The formatting dialog's page of a style's description, CSS, HTML properties and highlighting.
const long kStylePropertiesPage = 0x8000;
// The drop capitals page of paragraph styles.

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
               wxRICHTEXT_FORMAT_BULLETS | wxRICHTEXT_FORMAT_INDENTS_SPACING | wxRICHTEXT_FORMAT_DROP_CAPS;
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

// The toolkit's list page gives its level spin control less width than GTK 3 needs for the entry and
// both buttons, and its pages are laid out only when first sized: shown as made, GTK complains of
// widgets allocated below their minimum. Each spin control gets its natural size and every page is
// laid out before the dialog is shown.
void PrepareFormattingDialogLayout(wxWindow* window)
{
    if (wxDynamicCast(window, wxSpinCtrl)) {
        const wxSize natural = window->GetBestSize();
        window->SetMinSize(natural);
        window->SetSize(natural);
    }
    for (wxWindow* child : window->GetChildren())
        PrepareFormattingDialogLayout(child);
    if (window->GetSizer())
        window->Layout();
}

// The formatting dialog over a copy of the definition, with the pages of its kind (and the style
// properties page when asked for); after OK, in a writable project, the edits go into the definition
// (a name the dialog emptied stays as it was).
bool RunFormattingDialog(int kind, wxRichTextStyleDefinition& definition, wxRichTextStyleSheet* sheet,
                         wxWindow* parent, bool readOnly, bool showHtmlPage)
{
    const long pages = PagesOfKind(kind) | (showHtmlPage ? kStylePropertiesPage : 0);
    if (pages & wxRICHTEXT_FORMAT_DROP_CAPS) {
        wxArrayString characterStyles;
        for (size_t i = 0; sheet && i < sheet->GetCharacterStyleCount(); ++i)
            characterStyles.Add(sheet->GetCharacterStyle(i)->GetName());
        wxRichTextDropCapsPage::SetCharacterStyleNames(characterStyles);
    }
    wxRichTextFormattingDialogEx dialog(pages, parent ? wxGetTopLevelParent(parent) : nullptr, _("Formatting"));
    dialog.SetReadOnly(readOnly);
    dialog.SetStyleDefinition(definition, sheet);
    qbStylePropertiesPanel* propertiesPage =
        showHtmlPage ? FindFormattingDialogPage<qbStylePropertiesPanel>(dialog) : nullptr;
    if (propertiesPage) {
        propertiesPage->SetStyleSheet(sheet);
        propertiesPage->GetHTMLPropertyData().FillFromProperties(definition.GetProperties(),
                                                                 wxRichTextHTMLPropertyData::AllKinds);
    }
    PrepareFormattingDialogLayout(&dialog);
    // The toolkit's style page shows the name read-only and never reads it back; the writer renames a
    // style here, and the caller carries the new name through the book.
    auto* nameCtrl =
        wxDynamicCast(dialog.FindWindow(wxRichTextStylePage::ID_RICHTEXTSTYLEPAGE_STYLE_NAME), wxTextCtrl);
    // The page makes the name read-only again when it is filled, as the dialog opens.
    if (nameCtrl && !readOnly)
        dialog.Bind(wxEVT_INIT_DIALOG, [&dialog, nameCtrl](wxInitDialogEvent& event) {
            event.Skip();
            dialog.CallAfter([nameCtrl] { nameCtrl->SetEditable(true); });
        });
    const bool confirmed = dialog.ShowModal() == wxID_OK;
    if (!confirmed || readOnly)
        return false;
    wxRichTextStyleDefinition* edited = dialog.GetStyleDefinition();
    if (!edited)
        return false;
    // Only a name the writer typed counts: the page itself never changes it.
    if (nameCtrl && nameCtrl->IsModified()) {
        const wxString typed = wxString(nameCtrl->GetValue()).Trim(true).Trim(false);
        if (!typed.empty())
            edited->SetName(typed);
    }
    if (edited->GetName().empty())
        edited->SetName(definition.GetName());
    CopyDefinition(kind, &definition, edited);
    if (propertiesPage) {
        // Onto the style's own list, not a fresh one: the list also holds what other pages and the
        // book's writers keep there (drop capitals, selector markers, extra CSS).
        wxRichTextProperties properties = definition.GetProperties();
        propertiesPage->GetHTMLPropertyData().ApplyToProperties(properties);
        propertiesPage->WriteHighlightProperties(properties);
        definition.SetProperties(properties);
    }
    return true;
}

void NameTaken(wxWindow* parent)
{
    tsProjectManager::Prompt(_("Sorry, that name is taken. Please choose another."), _("New Style"),
                             wxOK | wxICON_WARNING, parent);
}

// A fresh definition of the kind: a copy of the sheet's style of that name when there is one, else the
// initial attributes (character and paragraph styles) or, for a list, ten indented levels.
std::unique_ptr<wxRichTextStyleDefinition> NewDefinition(int kind, const wxRichTextStyleSheet* sheet,
                                                         const wxString& copyFrom,
                                                         const wxRichTextAttr* initialAttributes)
{
    std::unique_ptr<wxRichTextStyleDefinition> definition;
    switch (kind) {
    case kCharacterKind:
        definition = std::make_unique<wxRichTextCharacterStyleDefinition>();
        break;
    case kListKind:
        definition = std::make_unique<wxRichTextListStyleDefinition>();
        break;
    case kBoxKind:
        definition = std::make_unique<wxRichTextBoxStyleDefinition>();
        break;
    default:
        definition = std::make_unique<wxRichTextParagraphStyleDefinition>();
        break;
    }
    if (initialAttributes && (kind == kCharacterKind || kind == kParagraphKind))
        definition->SetStyle(*initialAttributes);
    const wxRichTextStyleDefinition* source =
        copyFrom.empty() ? nullptr : FindStyleDefinition(kind, sheet, copyFrom);
    if (source) {
        CopyDefinition(kind, definition.get(), source);
    } else if (kind == kListKind) {
        auto* list = static_cast<wxRichTextListStyleDefinition*>(definition.get());
        for (int level = 0; level < 10; ++level)
            list->SetAttributes(level, 60 * (level + 1), 60, wxTEXT_ATTR_BULLET_STYLE_SYMBOL,
                                level == 1 || level == 3 ? wxS("-") : wxS("*"));
    }
    return definition;
}

void AddToSheet(int kind, wxRichTextStyleSheet* sheet, wxRichTextStyleDefinition* definition)
{
    switch (kind) {
    case kCharacterKind:
        sheet->AddCharacterStyle(static_cast<wxRichTextCharacterStyleDefinition*>(definition));
        break;
    case kListKind:
        sheet->AddListStyle(static_cast<wxRichTextListStyleDefinition*>(definition));
        break;
    case kBoxKind:
        sheet->AddBoxStyle(static_cast<wxRichTextBoxStyleDefinition*>(definition));
        break;
    default:
        sheet->AddParagraphStyle(static_cast<wxRichTextParagraphStyleDefinition*>(definition));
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
    wxUnusedVar(pageValue);
    const int kind = StyleKindOfClass(styleClass);
    wxRichTextStyleDefinition* definition = kind ? FindStyleDefinition(kind, sheet, name) : nullptr;
    if (!definition)
        return false;
    return RunFormattingDialog(kind, *definition, sheet, parent, project && project->IsReadOnly(), showHtmlPage);
}

bool EditStyleDefinitionByName(const wxString& name, const wxClassInfo* styleClass, wxRichTextStyleSheet* sheet,
                               tsProject* project, wxWindow* parent, bool showHtmlPage)
{
    return EditStyleDefinition(name, styleClass, sheet, project, parent, showHtmlPage, showHtmlPage);
}

wxRichTextStyleDefinition* CreateNewStyle(int kind, wxRichTextStyleSheet* sheet, wxWindow* parent,
                                          bool showHtmlPage, const wxRichTextAttr* initialAttributes,
                                          tsProject* project)
{
    if (!sheet || kind < kCharacterKind || kind > kBoxKind || (project && project->IsReadOnly()))
        return nullptr;
    qbStylePropertiesData data;
    wxString title;
    wxArrayString names;
    switch (kind) {
    case kCharacterKind:
        title = _("New Character Style");
        data.m_nameLabel = _("Character style name:");
        GetCharacterStyleNames(sheet, names);
        break;
    case kListKind:
        title = _("New List Style");
        data.m_nameLabel = _("List style name:");
        GetListStyleNames(sheet, names);
        break;
    case kBoxKind:
        title = _("New Box Style");
        data.m_nameLabel = _("Box style name:");
        GetBoxStyleNames(sheet, names);
        break;
    default:
        title = _("New Paragraph Style");
        data.m_nameLabel = _("Paragraph style name:");
        GetParagraphStyleNames(sheet, names);
        break;
    }
    names.Insert(_("(default)"), 0);
    data.m_copyFromChoices = names;
    if (!qbStylePropertiesDialogServices::Get().AskStyleProperties(data, title, parent))
        return nullptr;
    // The dialog lets a name of blanks through: it would name nothing a writer could pick.
    wxString name = data.m_name;
    name.Trim(true).Trim(false);
    if (name.empty())
        return nullptr;
    name = MakeStyleName(name);
    if (FindStyleDefinition(kind, sheet, name)) {
        NameTaken(parent);
        return nullptr;
    }

    std::unique_ptr<wxRichTextStyleDefinition> definition =
        NewDefinition(kind, sheet, data.m_copyFrom, initialAttributes);
    definition->SetName(name);
    wxString description = data.m_description;
    if (data.m_useCustomCss)
        description << wxS("|") << data.m_customCss;
    if (!description.empty())
        definition->SetDescription(description);

    if (!RunFormattingDialog(kind, *definition, sheet, parent, false, showHtmlPage))
        return nullptr;
    // A name changed in the formatting dialog is checked again: two styles of a kind with one name
    // would make the second unreachable. A taken one leaves the name given first.
    wxString edited = definition->GetName();
    edited.Trim(true).Trim(false);
    edited = MakeStyleName(edited);
    if (edited.empty()) {
        edited = name;
    } else if (edited != name && FindStyleDefinition(kind, sheet, edited)) {
        NameTaken(parent);
        edited = name;
    }
    definition->SetName(edited);
    // The style properties page shows the description and writes back what the writer left there.
    if (!description.empty() && !showHtmlPage)
        definition->SetDescription(description);
    AddToSheet(kind, sheet, definition.get());
    return definition.release();
}

bool ConfirmAndDeleteStyle(const wxString& name, const wxClassInfo* styleClass, wxRichTextStyleSheet* sheet,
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

int RenameStyleReferences(wxRichTextStyleSheet* sheet, const wxRichTextStyleDefinition* style,
                          const wxString& oldName, const wxString& newName)
{
    if (!sheet || !style || oldName.empty())
        return 0;
    const int kind = StyleKindOfClass(style->GetClassInfo());
    int changed = 0;
    const auto rebase = [&](wxRichTextStyleDefinition* each) {
        if (!each)
            return;
        bool touched = false;
        if (each->GetBaseStyle() == oldName) {
            each->SetBaseStyle(newName);
            touched = true;
        }
        // A paragraph style that hands over to the renamed one after Return would otherwise name a
        // style the sheet no longer has.
        if (auto* paragraph = wxDynamicCast(each, wxRichTextParagraphStyleDefinition)) {
            if (paragraph->GetNextStyle() == oldName) {
                paragraph->SetNextStyle(newName);
                touched = true;
            }
        }
        if (touched)
            ++changed;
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

int RenameStyleThroughBook(wxRichTextStyleSheet* sheet, qbProject* project, const wxRichTextStyleDefinition* style,
                           const wxString& oldName, const wxString& newName)
{
    const int references = RenameStyleReferences(sheet, style, oldName, newName);
    if (!sheet || !style || !project || oldName.empty())
        return references;
    qbProjectUndoScope rename;
    rename.AddStyleRename(oldName, newName, sheet->GetName(), style->GetClassInfo()->GetClassName());
    return references + rename.ApplyStyleRenames(project);
}
