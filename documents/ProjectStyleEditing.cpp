/*
 * Lets the user edit a project's outline style, sequence definitions and link styles through a
 * supplied asker callback, and stores the result only when it was accepted and differs. Each
 * project-level function refuses a read-only project or an empty asker, sets up an undo scope and
 * helper, hands the asker a working copy, then compares, assigns and marks the project modified.
 * The true result means that something was changed. The functions at the end build askers that
 * show modal dialogs, so the editing logic itself depends on no window.
 */
#include "documents/ProjectStyleEditing.h"

#include "documents/SectionPropertiesUndo.h"
#include "documents/qbRichTextScrap.h"
#include "documents/qbSectionProperties.h"
#include "documents/wxRichTextLinkStyleDialog.h"
#include "project/qbProject.h"
#include "project/qbProjectCommand.h"
#include "project/qbProjectUndoHelper.h"
#include "project/qbQuobeProjectData.h"
#include "richtextutils/SortedStyleNames.h"
#include "richtextutils/wxRichTextOutlineStyle.h"
#include "richtextutils/wxRichTextOutlineStyleDialog.h"
#include "richtextutils/wxRichTextSequencesEditorDialog.h"

#include <wx/richtext/richtextstyles.h>

// Works on item 0 of the list only: with three styles, the second and third stay untouched. An
// empty list offers a default style named "Outline", which is added only if the user alters it;
// accepting it unchanged adds nothing and answers false. With `readOnly` the asker still runs, so
// the style can be viewed, but the result is dropped.
bool EditOutlineStyleList(wxRichTextOutlineStyleList& styles, const wxRichTextStyleSheet* sheet, bool readOnly,
                          const qbOutlineStyleAsker& ask)
{
    if (!ask)
        return false;
    wxRichTextOutlineStyle reference;
    reference.m_name = wxS("Outline");
    if (styles.GetCount() > 0)
        reference.Copy(styles.GetItem(0));
    wxRichTextOutlineStyle edited(reference);
    if (!ask(edited, sheet, readOnly) || readOnly || edited == reference)
        return false;
    if (styles.GetCount() > 0)
        styles.GetItem(0).Copy(edited);
    else
        styles.AddOutlineStyle(edited);
    return true;
}

bool EditProjectOutlineStyle(qbProject& project, const qbOutlineStyleAsker& ask)
{
    if (project.IsReadOnly() || !ask)
        return false;
    qbProjectUndoScope scope;
    scope.SetFlag(qbPROJECT_CHANGE_OUTLINE);
    // The helper is built before the asker runs, so it already exists when the list is changed,
    // and it lives until the function returns.
    qbProjectUndoHelper undo(&project, scope);
    if (!EditOutlineStyleList(project.GetProjectData().m_outlineStyles, project.GetCurrentStyleSheet(), false, ask))
        return false;
    project.SetModified(true);
    return true;
}

bool EditProjectSequences(qbProject& project, const qbSequencesAsker& ask)
{
    if (project.IsReadOnly() || !ask)
        return false;
    qbProjectUndoScope scope;
    scope.SetFlag(qbPROJECT_CHANGE_SEQUENCES);
    qbProjectUndoHelper undo(&project, scope);

    wxRichTextSequenceDefinitionList& definitions = project.GetProjectData().m_sequenceDefinitions;
    wxRichTextSequenceDefinitionList edited(definitions);
    const wxRichTextStyleSheet* sheet = project.GetCurrentStyleSheet();
    // The order of the test matters: `edited` can be compared only after the asker has filled it.
    // A cancelled or unchanged edit leaves the project's definitions and modified state alone.
    if (!ask(edited, SortedStyleNames(sheet, qbSheetStyleKind::Paragraph),
             SortedStyleNames(sheet, qbSheetStyleKind::Box), project.IsReadOnly()) ||
        edited == definitions)
        return false;
    definitions = edited;
    project.SetModified(true);
    return true;
}

bool EditProjectLinkStyles(qbProject& project, tsDocument* document, const qbLinkStylesAsker& ask)
{
    // A null document, or one of another class, gives a null `section`; the project's link styles
    // can then still be edited, with the section parts skipped.
    auto* text = wxDynamicCast(document, qbRichTextScrap);
    qbSectionProperties* section = text ? text->GetSectionProperties() : nullptr;
    if (project.IsReadOnly() || !ask)
        return false;
    qbProjectUndoScope scope;
    scope.SetFlag(qbPROJECT_CHANGE_LINK_STYLES);
    // A section's default link style is kept in its properties: the step records those too.
    qbProjectCommandState* sections =
        section ? new qbProjectCommandState(project.GetProjectData(), scope, &project) : nullptr;
    qbProjectUndoHelper undo(&project, scope, section ? qbSECTION_PROPERTY_DEFAULT_LINK_STYLE : 0, sections);

    wxRichTextLinkStyles& styles = project.GetProjectData().m_linkStyles;
    wxRichTextLinkStyles edited(styles);
    // Copies, so that a cancelled edit leaves the section as it was. The empty title used without
    // a section tells the dialog asker to hide the document defaults.
    wxString sectionLinkStyle = section ? section->m_defaultLinkStyle : wxString();
    const wxString sectionTitle = section ? text->GetTitle() : wxString();
    // The read-only state is read again once the asker returns, before anything is stored.
    if (!ask(edited, project.GetCurrentStyleSheet(), sectionTitle, sectionLinkStyle, project.IsReadOnly()) ||
        project.IsReadOnly())
        return false;
    // The two results are stored independently. If only the section's default changes, the
    // document and the project are marked modified but the project's list is not assigned.
    bool changed = false;
    if (section && section->m_defaultLinkStyle != sectionLinkStyle) {
        section->m_defaultLinkStyle = sectionLinkStyle;
        text->SetModified(true);
        changed = true;
    }
    if (edited != styles) {
        styles = edited;
        changed = true;
    }
    if (changed)
        project.SetModified(true);
    return changed;
}

// The asker keeps the bare `parent` pointer, so the window must still exist when the asker is
// called.
qbOutlineStyleAsker OutlineStyleDialogAsker(wxWindow* parent)
{
    return [parent](wxRichTextOutlineStyle& style, const wxRichTextStyleSheet* sheet, bool readOnly) {
        wxRichTextOutlineStyleDialog dialog;
        dialog.m_readOnly = readOnly;
        dialog.m_outlineStyle.Copy(style);
        if (sheet)
            dialog.m_styleSheet = *sheet;
        dialog.Create(parent);
        if (dialog.ShowModal() != wxID_OK)
            return false;
        style.Copy(dialog.m_outlineStyle);
        return true;
    };
}

// `sequenceName` may be null; otherwise it goes both ways, giving the dialog its initial name and
// receiving the final one on OK, unless that is empty. It is held as a pointer and must outlive
// the asker.
qbSequencesAsker SequencesDialogAsker(wxWindow* parent, wxString* sequenceName)
{
    return [parent, sequenceName](wxRichTextSequenceDefinitionList& definitions,
                                  const wxArrayString& paragraphStyles, const wxArrayString& boxStyles,
                                  bool readOnly) {
        wxRichTextSequencesEditorDialog dialog;
        dialog.m_sequences = definitions;
        dialog.m_readOnly = readOnly;
        dialog.m_paragraphStyleNames = paragraphStyles;
        dialog.m_boxStyleNames = boxStyles;
        if (sequenceName)
            dialog.m_sequenceName = *sequenceName;
        dialog.Create(parent);
        if (dialog.ShowModal() != wxID_OK)
            return false;
        definitions = dialog.m_sequences;
        if (sequenceName && !dialog.m_sequenceName.empty())
            *sequenceName = dialog.m_sequenceName;
        return true;
    };
}

qbLinkStylesAsker LinkStylesDialogAsker(wxWindow* parent)
{
    return [parent](wxRichTextLinkStyles& styles, const wxRichTextStyleSheet* sheet,
                    const wxString& sectionTitle, wxString& sectionLinkStyle, bool readOnly) {
        wxRichTextLinkStyleDialog dialog;
        // The dialog gets a pointer to the caller's styles and nothing is copied back on OK,
        // unlike in the other askers. Callers should therefore pass a working copy, as
        // EditProjectLinkStyles does, and discard it when the answer is false.
        dialog.m_linkStyles = &styles;
        dialog.m_styleSheet = sheet;
        dialog.m_showDocumentDefaults = !sectionTitle.empty();
        dialog.m_documentName = sectionTitle;
        dialog.m_documentLinkStyle = sectionLinkStyle;
        dialog.m_readOnly = readOnly;
        dialog.Create(parent);
        if (dialog.ShowModal() != wxID_OK)
            return false;
        sectionLinkStyle = dialog.m_documentLinkStyle;
        return true;
    };
}
