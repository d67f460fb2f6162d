// Style renames carried through the project's shortcuts when a settings command that renamed
// styles is done, undone or redone.

#include "project/ProjectAppServices.h"
#include "project/StyleReplacementServices.h"
#include "project/qbProject.h"
#include "project/qbProjectUndoScope.h"

namespace {

wxString ShortcutCategoryOfKind(const wxString& kind)
{
    if (kind == wxS("wxRichTextCharacterStyleDefinition"))
        return wxS("Styles/Character Styles");
    if (kind == wxS("wxRichTextListStyleDefinition"))
        return wxS("Styles/List Styles");
    if (kind == wxS("wxRichTextParagraphStyleDefinition"))
        return wxS("Styles/Paragraph Styles");
    if (kind == wxS("wxRichTextBoxStyleDefinition"))
        return wxS("Styles/Box Styles");
    return wxString();
}

} // namespace

int qbProjectUndoScope::ApplyStyleRenames(qbProject* project) const
{
    // The text's own style references follow through the formatting clean-up's replacements; the
    // shortcuts follow here, so a renamed style keeps its key.
    if (!project)
        return 0;
    qbQuobeProjectData& data = project->GetProjectData();
    wxShortcuts& shortcuts = data.m_shortcuts;
    int renamed = 0;
    const size_t entries = std::min(
        {m_oldStyleNames.size(), m_newStyleNames.size(), m_styleSheetNames.size(), m_styleKinds.size()});
    int count = 0;
    for (size_t i = 0; i < entries; ++i) {
        if (!data.m_styleSheets.FindSheet(m_styleSheetNames[i]))
            continue;
        const wxString category = ShortcutCategoryOfKind(m_styleKinds[i]);
        if (category.empty())
            continue;
        const int index = shortcuts.FindShortcut(category, m_oldStyleNames[i]);
        if (index != -1) {
            shortcuts.Item(static_cast<size_t>(index)).m_name = m_newStyleNames[i];
            if (shortcuts.HasIndex())
                shortcuts.BuildIndex();
            ++renamed;
        }
        count += qbStyleReplacementServices::Get().ReplaceStyleThroughBook(*project, m_styleKinds[i],
                                                                         m_oldStyleNames[i], m_newStyleNames[i]);
    }
    if (renamed > 0)
        qbProjectAppServices::Get().UpdateProjectCustomisations(project);
    return renamed + count;
}
