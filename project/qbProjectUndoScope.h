#pragma once

// Which parts of a project's settings an undoable change covers, with the style renames and the
// changed style sheets the change brings, the build configuration it returns to and when it was
// made.

#include "project/qbQuobeProjectData.h"

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/string.h>

class qbProject;

class qbProjectUndoScope
{
public:
    // As InitProjectUndoScope leaves it.
    qbProjectUndoScope();

    // One entry in each of the four rename lists. kind: the class name of the style's definition.
    void AddStyleRename(const wxString& oldName, const wxString& newName, const wxString& styleSheet,
                        const wxString& kind);
    // Follows a renamed style sheet through the renames and the changed sheets.
    void RenameStyleSheet(const wxString& oldName, const wxString& newName);
    // Kept sorted, each name once.
    void AddChangedStyleSheet(const wxString& name);
    // The reverse change renames each style back.
    void SwapStyleRenames();
    // Carries every rename through the project's book and style shortcuts; answers how many
    // things were renamed.
    int ApplyStyleRenames(qbProject* project) const;

    void SetFlag(qbProjectChangeGroup group, bool on = true) { m_flags.Set(group, on); }
    bool HasFlag(qbProjectChangeGroup group) const { return m_flags.Has(group); }
    void ClearFlags() { m_flags.Clear(); }
    bool HasFlags() const { return m_flags.Any(); }
    const qbProjectChangeFlags& GetFlags() const { return m_flags; }

    // Sets the flag of every part in which the two records differ; the whole-project flag when
    // they differ only outside those parts. Nothing when they are equal.
    void DetectChanges(const qbQuobeProjectData& before, const qbQuobeProjectData& after);

    // The local date in the locale's short form and the time as hours and minutes; empty without
    // a valid time.
    wxString GetTimeLabel() const;

    wxArrayString m_oldStyleNames;
    wxArrayString m_newStyleNames;
    wxArrayString m_styleSheetNames;
    wxArrayString m_styleKinds;
    wxArrayString m_changedStyleSheets;
    // Empty unless the change is to make a build configuration current (see the command state).
    wxString m_configurationName;
    wxDateTime m_time;
    qbProjectChangeFlags m_flags;
};

// No renames, no changed sheets, no configuration, no flags; the time is now. A record reused for
// a second change starts again from here.
void InitProjectUndoScope(qbProjectUndoScope& scope);

// Whether one part of the settings differs between two records. Parts the record does not hold
// yet never differ.
bool ProjectAspectDiffers(qbProjectChangeGroup group, const qbQuobeProjectData& first,
                          const qbQuobeProjectData& second);
// The translated word the change summary uses for a part; empty for parts it never names.
wxString GetProjectAspectSummaryName(qbProjectChangeGroup group);
