/*
 * Adds to a multiple-choice dialog a button that ticks the listed styles the project doesn't use;
 * it deletes nothing itself. A click runs CheckUnusedStyles, which has UsedStyleNames search the
 * project for one kind of style and then ticks each listed name that wasn't found. Project, sheet
 * and kind must be set after Init, or the click does nothing.
 */
#include "tools/qbStyleDeletionMultipleChoiceDialog.h"

#include "framework/DocumentSnapshots.h"
#include "framework/tsRootDocument.h"
#include "project/qbProject.h"
#include "richtextutils/wxRichTextConcordance.h"
#include "tools/ebElementEditorDialog.h"

#include <wx/busyinfo.h>
#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/sizer.h>

#include <algorithm>
#include <vector>

wxIMPLEMENT_DYNAMIC_CLASS(qbStyleDeletionMultipleChoiceDialog, wxMultipleChoiceDialog);

namespace {

// The concordance's kinds of style use for the dialog's kind.
int ConcordanceFlagsOfKind(int kind)
{
    switch (kind) {
    case 1:
        return wxRICHTEXT_CONCORDANCE_PARAGRAPH_STYLES;
    case 2:
        return wxRICHTEXT_CONCORDANCE_CHARACTER_STYLES;
    case 3:
        return wxRICHTEXT_CONCORDANCE_LIST_STYLES;
    case 4:
        return wxRICHTEXT_CONCORDANCE_BOX_STYLES;
    // Other kinds, 0 among them, search all four sorts of style.
    default:
        return wxRICHTEXT_CONCORDANCE_PARAGRAPH_STYLES | wxRICHTEXT_CONCORDANCE_CHARACTER_STYLES |
               wxRICHTEXT_CONCORDANCE_LIST_STYLES | wxRICHTEXT_CONCORDANCE_BOX_STYLES;
    }
}

// The names of the kind's styles that some rich-text document or page header or footer of the
// project uses, the base styles of used styles included.
wxArrayString UsedStyleNames(qbProject& project, wxRichTextStyleSheet* sheet, int kind)
{
    wxBusyInfo wait(_("Please wait..."));
    const int flags = ConcordanceFlagsOfKind(kind);
    wxRichTextConcordance concordance;
    project.BuildProjectConcordance(concordance, sheet, flags);
    // Scraps and plain texts lie outside the book, yet deleting a style they use would take their
    // formatting too.
    tsDocumentList book;
    std::vector<int> depths;
    project.GetBookSections(book, depths);
    std::vector<tsDocument*> documents;
    if (tsDocument* root = project.GetProjectRoot())
        CollectDocumentTree(root, documents);
    std::vector<int> noCounters;
    bool added = false;
    // The book's sections are counted already, so just the remaining documents are added. The call
    // stands to the left of ||, since otherwise the first success would keep later documents from
    // being added.
    for (tsDocument* document : documents)
        if (std::find(book.begin(), book.end(), document) == book.end())
            added = project.AddDocumentToConcordance(concordance, document, nullptr, noCounters, flags) || added;
    // Styles found in the added documents may rest on base styles not yet counted.
    if (added)
        concordance.AddBaseStyles(sheet, flags);
    wxArrayString used;
    for (const wxRichTextConcordance::UsageMap map :
         {wxRichTextConcordance::ParagraphStyles, wxRichTextConcordance::CharacterStyles,
          wxRichTextConcordance::ListStyles, wxRichTextConcordance::BoxStyles})
        for (const wxString& name : concordance.GetUsedNames(map))
            used.Add(name);
    return used;
}

} // namespace

void qbStyleDeletionMultipleChoiceDialog::Init()
{
    m_project = nullptr;
    m_styleSheet = nullptr;
    m_styleType = -1;
}

void qbStyleDeletionMultipleChoiceDialog::CreateControls()
{
    // The base class goes first, as the new button is placed in its m_buttonColumn.
    wxMultipleChoiceDialog::CreateControls();
    auto* unused = new wxButton(this, ID_CHECK_UNUSED, _("Check &Unused Styles"));
    ebSetControlHelp(unused, _("Click to check all styles not used in the project."));
    m_buttonColumn->Add(unused, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    unused->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CheckUnusedStyles(); });
}

void qbStyleDeletionMultipleChoiceDialog::CheckUnusedStyles()
{
    // A kind of -1 means none was set, while 0 passes and covers all kinds.
    if (!m_project || !m_styleSheet || m_styleType < 0 || !m_checkList)
        return;
    // The search covers the whole project, so it runs once, before the loop.
    const wxArrayString used = UsedStyleNames(*m_project, m_styleSheet, m_styleType);
    for (unsigned i = 0; i < m_checkList->GetCount(); ++i) {
        // The comparison respects case: a used "Heading" doesn't count for a listed "heading".
        // Boxes are ticked here but not cleared, so a tick the user put on a used style stays.
        if (used.Index(m_checkList->GetString(i), true) == wxNOT_FOUND)
            m_checkList->Check(i, true);
    }
}
