/*
 * Records what a settings change covers, and finds that out by comparing two copies of the
 * settings. DetectChanges asks ProjectAspectDiffers about one group after another and flags those
 * that differ; CopyFrom in the settings record reads such flags to copy the same parts. The style
 * renames sit in four lists that share an index, so they grow together in AddStyleRename.
 * GetProjectAspectSummaryName turns a group into a word for the user.
 */
#include "project/qbProjectUndoScope.h"

#include "richtextutils/StyleSheetUtils.h"

#include <wx/intl.h>

qbProjectUndoScope::qbProjectUndoScope()
{
    InitProjectUndoScope(*this);
}

void InitProjectUndoScope(qbProjectUndoScope& scope)
{
    // A list added to the class has to be emptied here too, or a reused scope would carry over
    // entries from its last change.
    scope.m_oldStyleNames.clear();
    scope.m_newStyleNames.clear();
    scope.m_styleSheetNames.clear();
    scope.m_styleKinds.clear();
    scope.m_changedStyleSheets.clear();
    scope.m_configurationName.clear();
    scope.m_time = wxDateTime::Now();
    scope.ClearFlags();
}

void qbProjectUndoScope::AddStyleRename(const wxString& oldName, const wxString& newName,
                                        const wxString& styleSheet, const wxString& kind)
{
    // The same index in the four lists describes one rename, so nothing may be added to one list
    // alone.
    m_oldStyleNames.Add(oldName);
    m_newStyleNames.Add(newName);
    m_styleSheetNames.Add(styleSheet);
    m_styleKinds.Add(kind);
}

void qbProjectUndoScope::RenameStyleSheet(const wxString& oldName, const wxString& newName)
{
    // A sheet can own several renames, so the loop goes through the whole list instead of stopping
    // at the first match.
    for (wxString& sheet : m_styleSheetNames) {
        if (sheet == oldName)
            sheet = newName;
    }
    // The old name leaves the changed sheets, and the new one goes in whether or not the old one
    // was there. With A and C listed, renaming A to D leaves C and D; if D was listed already, it
    // stays single.
    const int index = m_changedStyleSheets.Index(oldName, true);
    if (index != wxNOT_FOUND)
        m_changedStyleSheets.RemoveAt(index);
    AddChangedStyleSheet(newName);
}

void qbProjectUndoScope::AddChangedStyleSheet(const wxString& name)
{
    // The comparison heeds case, so "Notes" and "notes" are two sheets.
    if (m_changedStyleSheets.Index(name, true) != wxNOT_FOUND)
        return;
    m_changedStyleSheets.Add(name);
    // Sorting after the add can move other names, so an index into this list may not hold after a
    // call.
    m_changedStyleSheets.Sort();
}

void qbProjectUndoScope::SwapStyleRenames()
{
    // Sheets and kinds stay where they are, since a rename keeps its index. A second call restores
    // the first direction.
    std::swap(m_oldStyleNames, m_newStyleNames);
}

void qbProjectUndoScope::DetectChanges(const qbQuobeProjectData& before, const qbQuobeProjectData& after)
{
    // Equal records leave the flags untouched. Flags set before the call are not cleared here, so
    // a caller that wants only the new ones starts from a fresh scope, as qbProjectUndoHelper
    // does.
    if (before == after)
        return;
    bool found = false;
    for (int group = qbPROJECT_CHANGE_STYLES; group < qbPROJECT_CHANGE_COUNT; ++group) {
        const auto aspect = static_cast<qbProjectChangeGroup>(group);
        if (ProjectAspectDiffers(aspect, before, after)) {
            m_flags.Set(aspect);
            found = true;
        }
    }
    // Some members, such as m_importLog and m_mergeOptions, belong to no group. When only such a
    // member changed, the loop finds nothing and the whole-project flag makes the change count.
    if (!found)
        m_flags.Set(qbPROJECT_CHANGE_ALL);
}

wxString qbProjectUndoScope::GetTimeLabel() const
{
    if (!m_time.IsValid())
        return wxString();
    return m_time.Format(wxT("%x")) + wxT(" ") + m_time.Format(wxT("%H:%M"));
}

bool ProjectAspectDiffers(qbProjectChangeGroup group, const qbQuobeProjectData& first,
                          const qbQuobeProjectData& second)
{
    // Each part is the one CopyFrom copies for its group, so that what is found changed is also
    // what undo puts back.
    switch (group) {
    // The project's own sheet and the named sheets form one group, so a change in either makes
    // undo put back both.
    case qbPROJECT_CHANGE_STYLES:
        return !StyleSheetsEqual(&first.m_projectStyleSheet, &second.m_projectStyleSheet) ||
               !(first.m_styleSheets == second.m_styleSheets);
    case qbPROJECT_CHANGE_SHORTCUTS:
        return !(first.m_shortcuts == second.m_shortcuts);
    case qbPROJECT_CHANGE_BULLETS:
        return first.m_bulletInfo != second.m_bulletInfo;
    case qbPROJECT_CHANGE_ASSETS:
        return first.m_htmlAssets != second.m_htmlAssets;
    case qbPROJECT_CHANGE_CONFIGURATIONS:
        return !first.m_configurations.IsEqual(second.m_configurations);
    case qbPROJECT_CHANGE_INDEX:
        return !(first.m_indexInfo == second.m_indexInfo) || !(first.m_indexEntries == second.m_indexEntries);
    case qbPROJECT_CHANGE_FOOTNOTES:
        return !(first.m_footnotesInfo == second.m_footnotesInfo);
    case qbPROJECT_CHANGE_BIBLIOGRAPHY:
        return first.m_bibInfo != second.m_bibInfo;
    case qbPROJECT_CHANGE_CONTENTS:
        return first.m_tablesOfContents != second.m_tablesOfContents;
    case qbPROJECT_CHANGE_STRING_TABLES:
        return !(first.m_stringTables == second.m_stringTables);
    case qbPROJECT_CHANGE_PAGE_LAYOUT:
        return first.m_pageLayoutSettings != second.m_pageLayoutSettings || first.m_pageStyles != second.m_pageStyles;
    case qbPROJECT_CHANGE_FIXED_LAYOUT:
        return first.m_fixedLayoutSettings != second.m_fixedLayoutSettings;
    case qbPROJECT_CHANGE_REGIONS:
        return first.m_regionSettings != second.m_regionSettings;
    case qbPROJECT_CHANGE_IMPORT:
        return !first.m_importSettings.IsEqual(second.m_importSettings);
    case qbPROJECT_CHANGE_METADATA:
        return !(first.m_metadataProperties == second.m_metadataProperties) ||
               !(first.m_customMetadataProperties == second.m_customMetadataProperties) ||
               first.m_basicInfo != second.m_basicInfo || first.m_epubOptions != second.m_epubOptions;
    case qbPROJECT_CHANGE_PAGE_NUMBERS:
        return first.m_visiblePageNumberSettings != second.m_visiblePageNumberSettings;
    // AreOptionsEqual covers the same fields as CopyOptions, which keeps this case in step with
    // the copy.
    case qbPROJECT_CHANGE_OPTIONS:
        return !first.AreOptionsEqual(second);
    case qbPROJECT_CHANGE_ACCESSIBILITY:
        return first.m_accessibilitySettings != second.m_accessibilitySettings;
    case qbPROJECT_CHANGE_HTML_HELP:
        return first.m_htmlHelpSettings != second.m_htmlHelpSettings;
    case qbPROJECT_CHANGE_CODE_FORMATTING:
        return first.m_codeFormatterSettings != second.m_codeFormatterSettings;
    case qbPROJECT_CHANGE_SEQUENCES:
        return first.m_sequenceDefinitions != second.m_sequenceDefinitions;
    case qbPROJECT_CHANGE_LINK_STYLES:
        return first.m_linkStyles != second.m_linkStyles;
    case qbPROJECT_CHANGE_COVERS:
        return first.m_coverDesigns != second.m_coverDesigns;
    case qbPROJECT_CHANGE_LINE_NUMBERING:
        return !first.m_lineNumberingSettings.Equals(second.m_lineNumberingSettings);
    case qbPROJECT_CHANGE_OUTLINE:
        return first.m_outlineStyles != second.m_outlineStyles;
    case qbPROJECT_CHANGE_FIND_PRESETS:
        return !FindPresetCollectionsEqual(first.m_findPresetCollection, second.m_findPresetCollection);
    case qbPROJECT_CHANGE_SPEECH_PROFILES:
        return first.m_speechProfiles != second.m_speechProfiles;
    case qbPROJECT_CHANGE_WRITING_GOALS:
        return first.m_countFootnotes != second.m_countFootnotes ||
               first.m_charactersPerPage != second.m_charactersPerPage ||
               first.m_paragraphsToExclude != second.m_paragraphsToExclude ||
               first.m_documentsToExclude != second.m_documentsToExclude;
    // The whole-project flag has no case and lands here, so asking about it answers false even for
    // records that differ.
    default:
        return false;
    }
}

wxString GetProjectAspectSummaryName(qbProjectChangeGroup group)
{
    switch (group) {
    case qbPROJECT_CHANGE_STYLES:
        return _("Styles");
    case qbPROJECT_CHANGE_SHORTCUTS:
        return _("Shortcuts");
    case qbPROJECT_CHANGE_CONFIGURATIONS:
        return _("Configurations");
    case qbPROJECT_CHANGE_SPEECH_PROFILES:
        return _("Speech Profiles");
    case qbPROJECT_CHANGE_COVERS:
        return _("Covers");
    case qbPROJECT_CHANGE_STRING_TABLES:
        return _("String Tables");
    case qbPROJECT_CHANGE_PAGE_LAYOUT:
        return _("Page Styles");
    // Two groups share one word, so a summary that lists both can meet it twice.
    case qbPROJECT_CHANGE_FIXED_LAYOUT:
    case qbPROJECT_CHANGE_REGIONS:
        return _("Fixed Layout");
    case qbPROJECT_CHANGE_CONTENTS:
        return _("Tables of Contents");
    case qbPROJECT_CHANGE_INDEX:
        return _("Index");
    case qbPROJECT_CHANGE_FOOTNOTES:
        return _("Footnotes");
    case qbPROJECT_CHANGE_BIBLIOGRAPHY:
        return _("Bibliography");
    case qbPROJECT_CHANGE_BULLETS:
        return _("Bullet Properties");
    case qbPROJECT_CHANGE_METADATA:
        return _("Metadata");
    case qbPROJECT_CHANGE_SEQUENCES:
        return _("Sequence Definitions");
    case qbPROJECT_CHANGE_OUTLINE:
        return _("Outline Styles");
    case qbPROJECT_CHANGE_LINE_NUMBERING:
        return _("Line Numbering Style");
    case qbPROJECT_CHANGE_LINK_STYLES:
        return _("Link Styles");
    case qbPROJECT_CHANGE_OPTIONS:
        return _("Miscellaneous Project Options");
    case qbPROJECT_CHANGE_ASSETS:
        return _("Assets");
    case qbPROJECT_CHANGE_ACCESSIBILITY:
        return _("Accessibility");
    case qbPROJECT_CHANGE_HTML_HELP:
        return _("HTML Help");
    case qbPROJECT_CHANGE_CODE_FORMATTING:
        return _("Code Formatting");
    case qbPROJECT_CHANGE_FIND_PRESETS:
        return _("Find and Replace Presets");
    case qbPROJECT_CHANGE_WRITING_GOALS:
        return _("Writing Goals");
    // Import settings and page numbers are compared above but have no word here, so a caller must
    // allow for an empty string even when a flag is set.
    default:
        return wxString();
    }
}
