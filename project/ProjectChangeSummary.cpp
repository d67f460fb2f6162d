// What a project-settings command changed, in words: the descriptions shown in the history, the
// short name the Undo and Redo items show, and the history page of one command.

#include "foundation/TextConversions.h"
#include "project/qbProject.h"
#include "project/qbProjectCommand.h"

#include <wx/cmdproc.h>
#include <wx/intl.h>

namespace {

// Counts characters before the "..." and the "and more" suffix, so a finished name can be longer
// than this.
const size_t kMaxCommandNameLength = 80;

// Compares the settings held by a command state with the project's current ones and collects words
// for what differs. The scope decides which groups are looked at. Run fills two parallel arrays,
// and CommandName then condenses them, so it must come after Run. The class holds references only,
// so the scope and both records must outlive it and stay unchanged while it works.
class ChangeSummary
{
public:
    ChangeSummary(const qbProjectUndoScope& scope, const qbQuobeProjectData& held,
                  const qbQuobeProjectData& current)
        : m_scope(scope), m_held(held), m_current(current)
    {
    }

    // The qbPROJECT_CHANGE_ALL flag switches every group on, whatever other flags the scope has.
    bool Runs(qbProjectChangeGroup group) const
    {
        return m_scope.HasFlag(qbPROJECT_CHANGE_ALL) || m_scope.HasFlag(group);
    }
    // The scope is tested first, so a group the command did not cover is never reported, even if
    // the project has since changed there.
    bool Differs(qbProjectChangeGroup group) const
    {
        return Runs(group) && ProjectAspectDiffers(group, m_held, m_current);
    }

    // Adds to both arrays together, so the same index in each refers to the same change. The
    // description is the long form, the name the short one for menus.
    void Add(const wxString& description, const wxString& name)
    {
        m_descriptions.Add(description);
        m_names.Add(name);
    }
    void AddWord(const wxString& word) { Add(word, word); }
    void AddIfDiffers(qbProjectChangeGroup group)
    {
        if (Differs(group))
            AddWord(GetProjectAspectSummaryName(group));
    }

    // Relies on the names recorded in the scope, not on comparing the two records; the scope flag
    // alone is enough for an entry. Renaming "Quote" to "Extract" gives the description "Rename
    // Style Quote to Extract" and the name "Rename Style Quote".
    void Styles()
    {
        if (!Runs(qbPROJECT_CHANGE_STYLES))
            return;
        // Old and new names are paired by index, and the double bound stops at the shorter list.
        for (size_t i = 0; i < m_scope.m_oldStyleNames.size() && i < m_scope.m_newStyleNames.size(); ++i) {
            const wxString name = _("Rename Style") + wxT(" ") + m_scope.m_oldStyleNames[i];
            Add(name + wxT(" ") + _("to") + wxT(" ") + m_scope.m_newStyleNames[i], name);
        }
        // A style change without recorded renames is still reported, by the group's general word.
        if (m_scope.m_oldStyleNames.IsEmpty())
            AddWord(GetProjectAspectSummaryName(qbPROJECT_CHANGE_STYLES));
    }

    // Items of both lists by position; a changed value is named with the value Undo puts back.
    void Metadata()
    {
        if (!Differs(qbPROJECT_CHANGE_METADATA))
            return;
        std::vector<const wxVariant*> held;
        std::vector<const wxVariant*> current;
        CollectItems(m_held, held);
        CollectItems(m_current, current);
        bool named = false;
        // Positions correspond only while both lists have the same length. After an item was added
        // or removed, no single value is named and the general word below is used.
        if (held.size() == current.size() && !held.empty()) {
            for (size_t i = 0; i < held.size(); ++i) {
                // Different names at one position mean the items do not correspond, so their
                // values are not compared.
                if (held[i]->GetName() != current[i]->GetName())
                    continue;
                const wxString value = ValueText(*held[i]);
                if (value == ValueText(*current[i]))
                    continue;
                // If the held title is "Draft" and the current one "Final", the description reads
                // "Change title to Draft" for an item named "title", and the short name stops
                // before "to".
                const wxString name = _("Change") + wxT(" ") + held[i]->GetName();
                Add(name + wxT(" ") + _("to") + wxT(" ") + value, name);
                named = true;
            }
        }
        // The records are known to differ at this point, so the change is reported even when no
        // single item could be named.
        if (!named)
            AddWord(GetProjectAspectSummaryName(qbPROJECT_CHANGE_METADATA));
    }

    // The order of these calls matters: the first entry added supplies the command's name, so
    // style renames come before metadata and the other groups. Each call appends, so a summary
    // should be run only once.
    void Run()
    {
        Styles();
        // Build configurations and speech profiles name their changed options here once the
        // settings record holds them; until then they never differ.
        AddIfDiffers(qbPROJECT_CHANGE_CONFIGURATIONS);
        Metadata();
        AddIfDiffers(qbPROJECT_CHANGE_CONTENTS);
        AddIfDiffers(qbPROJECT_CHANGE_BULLETS);
        AddIfDiffers(qbPROJECT_CHANGE_SPEECH_PROFILES);
        for (qbProjectChangeGroup group :
             {qbPROJECT_CHANGE_SEQUENCES, qbPROJECT_CHANGE_OUTLINE, qbPROJECT_CHANGE_LINE_NUMBERING,
              qbPROJECT_CHANGE_LINK_STYLES, qbPROJECT_CHANGE_PAGE_LAYOUT})
            AddIfDiffers(group);
        // Fixed layout and regions share one word, so a command that changed both lists it once.
        if (Differs(qbPROJECT_CHANGE_FIXED_LAYOUT) || Differs(qbPROJECT_CHANGE_REGIONS))
            AddWord(GetProjectAspectSummaryName(qbPROJECT_CHANGE_FIXED_LAYOUT));
        for (qbProjectChangeGroup group :
             {qbPROJECT_CHANGE_HTML_HELP, qbPROJECT_CHANGE_ACCESSIBILITY, qbPROJECT_CHANGE_BIBLIOGRAPHY,
              qbPROJECT_CHANGE_INDEX, qbPROJECT_CHANGE_FOOTNOTES, qbPROJECT_CHANGE_ASSETS,
              qbPROJECT_CHANGE_CODE_FORMATTING, qbPROJECT_CHANGE_COVERS})
            AddIfDiffers(group);
        // Only the option records count as miscellaneous options here, not the single settings;
        // those records are not part of the settings record yet.
        for (qbProjectChangeGroup group : {qbPROJECT_CHANGE_STRING_TABLES, qbPROJECT_CHANGE_SHORTCUTS,
                                           qbPROJECT_CHANGE_FIND_PRESETS, qbPROJECT_CHANGE_WRITING_GOALS})
            AddIfDiffers(group);
        // Guarantees at least one entry after Run, so the command always has a name.
        if (m_descriptions.IsEmpty())
            AddWord(_("Project Properties"));
    }

    // Builds the menu name from the first short name. It is cut before the suffix is added, so
    // "and more" is never lost: a name of 100 characters with a second change becomes 80
    // characters, "..." and " and more".
    wxString CommandName() const
    {
        wxString name = m_names.IsEmpty() ? wxString() : m_names[0];
        if (name.length() > kMaxCommandNameLength)
            name = name.Left(kMaxCommandNameLength) + wxT("...");
        if (m_descriptions.size() >= 2)
            name << wxT(" ") << _("and more");
        return name;
    }

    wxArrayString m_descriptions;
    wxArrayString m_names;

private:
    // Appends the standard items first and the custom ones after them, in the same order for both
    // records, which lets Metadata match them by position. The pointers refer into the record and
    // are valid only while it is unchanged.
    static void CollectItems(const qbQuobeProjectData& data, std::vector<const wxVariant*>& items)
    {
        for (size_t i = 0; i < data.m_metadataProperties.GetCount(); ++i)
            items.push_back(&data.m_metadataProperties[i]);
        for (size_t i = 0; i < data.m_customMetadataProperties.GetCount(); ++i)
            items.push_back(&data.m_customMetadataProperties[i]);
    }

    // Dates are written in ISO form, so the text does not vary with the locale. The same text
    // serves for comparing and for display, so values that print alike count as equal.
    static wxString ValueText(const wxVariant& value)
    {
        if (value.GetType() == wxT("datetime"))
            return FormatISODateTimeT(value.GetDateTime());
        return value.MakeString();
    }

    const qbProjectUndoScope& m_scope;
    const qbQuobeProjectData& m_held;
    const qbQuobeProjectData& m_current;
};

// Goes character by character, so the ampersand of an inserted entity is not escaped again:
// "a<b&c" becomes "a&lt;b&amp;c". Quotes are left alone, so the result suits element text, not
// attribute values.
wxString EscapeHtml(const wxString& text)
{
    wxString escaped;
    escaped.reserve(text.length());
    for (const wxUniChar ch : text) {
        if (ch == wxT('&'))
            escaped << wxT("&amp;");
        else if (ch == wxT('<'))
            escaped << wxT("&lt;");
        else if (ch == wxT('>'))
            escaped << wxT("&gt;");
        else
            escaped << ch;
    }
    return escaped;
}

// Matches by address, not by content, and returns the zero-based position or -1 when the command
// is not in the list.
int IndexInHistory(const wxList& commands, const wxObject* command)
{
    int index = 0;
    for (wxList::compatibility_iterator node = commands.GetFirst(); node; node = node->GetNext(), ++index) {
        if (node->GetData() == command)
            return index;
    }
    return -1;
}

} // namespace

// The state's own data is the held side and the project's data the current side. Entries are
// appended to the caller's arrays, while commandName is replaced; with no project nothing is
// touched.
void qbProjectCommandState::DescribeChanges(qbProject* project, wxArrayString& descriptions,
                                            wxArrayString& names, wxString& commandName) const
{
    if (!project)
        return;
    ChangeSummary summary(m_scope, m_data, project->GetProjectData());
    summary.Run();
    for (const wxString& description : summary.m_descriptions)
        descriptions.Add(description);
    for (const wxString& name : summary.m_names)
        names.Add(name);
    commandName = summary.CommandName();
}

// States of other kinds are skipped. With several settings states the arrays collect the entries
// of all of them, but commandName ends up as that of the last one.
void qbProjectCommand::DescribeChanges(qbProject* project, wxArrayString& descriptions, wxArrayString& names,
                                       wxString& commandName) const
{
    for (tsProjectCommandStateBase* state : GetStates()) {
        if (auto* properties = dynamic_cast<qbProjectCommandState*>(state))
            properties->DescribeChanges(project, descriptions, names, commandName);
    }
}

wxString GetUndoHistoryEntryHTML(const wxCommand* command, const wxCommandProcessor* processor)
{
    wxString html = wxT("<html><head><meta charset=\"UTF-8\"></head><body leftmargin=5 topmargin=5 "
                        "rightmargin=5 bottommargin=5>");
    html << wxT("<p>");
    if (command) {
        // Both start at -1, meaning not found. When every command has been undone there is no
        // current one, so each command in the history lies after -1 and is shown as a redo.
        int currentIndex = -1;
        int commandIndex = -1;
        if (processor) {
            const wxList& commands = processor->GetCommands();
            if (const wxCommand* current = processor->GetCurrentCommand())
                currentIndex = IndexInHistory(commands, current);
            commandIndex = IndexInHistory(commands, command);
        }
        // Commands after the current one can be redone; the current one and those before it can be
        // undone. With the current at index 2, index 3 reads Redo and index 2 reads Undo. Without
        // a processor both are -1, which gives Undo.
        html << (commandIndex > currentIndex ? _("Redo") : _("Undo")) << wxT(" ");
        // In menu labels the text after a tab is the shortcut key, so only the part before it is
        // shown. A name without a tab is used whole.
        html << EscapeHtml(command->GetName().BeforeFirst(wxT('\t')));

        const auto* projectCommand = dynamic_cast<const qbProjectCommand*>(command);
        if (const qbProjectCommandState* state =
                projectCommand ? projectCommand->GetPropertiesState() : nullptr) {
            html << wxT("<br><font size=-1 color=\"#606060\">");
            // Uses the descriptions the state already holds instead of comparing again, because
            // the project's data may have moved on since the command ran.
            const wxArrayString& descriptions = state->GetDescriptions();
            for (size_t i = 0; i < descriptions.size(); ++i) {
                if (i > 0)
                    html << wxT(", ");
                html << EscapeHtml(descriptions[i]);
            }
            const wxString time = state->GetScope().GetTimeLabel();
            if (!time.empty())
                html << wxT(" ") << _("at") << wxT(" ") << time;
            html << wxT("</font>");
        }
    }
    html << wxT("</p></body></html>");
    return html;
}
