// The tool records and the tools database: ids per run from 3000, equality without the
// untranslated location, identity and lookups (title case-sensitive, location by identity or
// standard id), ownership on add, remove and detach, and the description page's escaping.

#include "tools/wxTool.h"
#include "tools/wxToolsDB.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The list operations alone; running and the menu belong to the application's database.
class PlainToolsDB : public wxToolsDB
{
public:
    // Keeps only the pointer and takes no ownership, so a tool that lives on the stack can be run.
    // The fixed return value differs from wxTOOL_RUN_FAILED, which lets a test tell a run that
    // came through here from one that had no database.
    int RunTool(wxWindow*, wxTool* tool) override
    {
        ran.push_back(tool);
        return wxTOOL_RUN_SCRIPT;
    }
    void UpdateStandardTools() override {}
    void Reset() override { Clear(); }
    void UpdateToolsMenu() override {}
    bool EditToolProperties(wxTool*, wxWindow*) override { return false; }

    std::vector<wxTool*> ran;
};

// Returns a tool the caller owns until it is added to a database. The location goes in through
// SetLocation, not through the field, so the identity is set along with the shown location.
// AssignId takes the next number from the shared counter, so two tools made here can be told apart
// by id.
wxTool* MakeTool(const wxString& title, const wxString& location, const wxString& toolId = wxString())
{
    auto* tool = new wxTool;
    tool->m_title = title;
    tool->SetLocation(location);
    tool->m_toolId = toolId;
    tool->AssignId();
    return tool;
}

} // namespace

TEST(Tool, ANewToolIsShownOnTheDesktopOnlyAndIdsCountUpFromTheRunsCounter)
{
    const wxTool fresh;
    EXPECT_TRUE(fresh.m_showOnDesktop);
    EXPECT_FALSE(fresh.m_showInToolbar);
    EXPECT_EQ(0, fresh.m_id);

    // The counter is static and shared by every tool in the process, so its value is kept here and
    // put back at the end of the test.
    const int saved = wxTool::GetNextId();
    wxTool::SetNextId(3000);
    wxTool first;
    wxTool second;
    first.AssignId();
    second.AssignId();
    EXPECT_EQ(3000, first.m_id);
    EXPECT_EQ(3001, second.m_id);
    wxTool::SetNextId(saved);
}

TEST(Tool, EqualityIgnoresOnlyTheUntranslatedLocation)
{
    wxTool a;
    a.m_title = wxS("Notes");
    a.m_location = wxS("/usr/bin/notes");
    a.m_untranslatedLocation = wxS("/usr/bin/notes");
    // The copy starts equal in every field, so the one assignment that follows is the only
    // difference being compared.
    wxTool b(a);
    b.m_untranslatedLocation = wxS("something else");
    EXPECT_TRUE(a == b);

    struct Change
    {
        const char* field;
        void (*apply)(wxTool&);
    };
    const Change changes[] = {
        {"title", [](wxTool& t) { t.m_title = wxS("notes"); }},
        {"type", [](wxTool& t) { t.m_type = wxS("Document"); }},
        {"description", [](wxTool& t) { t.m_description = wxS("x"); }},
        {"location", [](wxTool& t) { t.m_location = wxS("/bin/notes"); }},
        {"tool id", [](wxTool& t) { t.m_toolId = wxS("tool:x"); }},
        {"small icon", [](wxTool& t) { t.m_smallIconLocation = wxS("a.png"); }},
        {"large icon", [](wxTool& t) { t.m_largeIconLocation = wxS("b.png"); }},
        {"desktop", [](wxTool& t) { t.m_showOnDesktop = false; }},
        {"toolbar", [](wxTool& t) { t.m_showInToolbar = true; }},
        {"id", [](wxTool& t) { t.m_id = 3999; }},
    };
    // Each change is applied to a new copy of a, so a failed comparison points to exactly one
    // field, named in the message. The title case goes from "Notes" to "notes" and must already
    // count as different.
    for (const Change& change : changes) {
        wxTool changed(a);
        change.apply(changed);
        EXPECT_FALSE(a == changed) << change.field;
    }
}

TEST(Tool, IdentityAndEffectiveLocationFallBackEachWay)
{
    wxTool tool;
    EXPECT_EQ(wxString(), tool.GetIdentity());
    EXPECT_EQ(wxString(), tool.GetEffectiveLocation());
    // With no untranslated location, the identity falls back to the shown one. The next step
    // empties the shown one and checks the opposite fallback for the effective location.
    tool.m_location = wxS("shown");
    EXPECT_EQ(wxS("shown"), tool.GetIdentity());
    tool.m_location.clear();
    tool.m_untranslatedLocation = wxS("kept");
    EXPECT_EQ(wxS("kept"), tool.GetEffectiveLocation());
    // SetLocation replaces the "kept" left in the untranslated field as well; otherwise the
    // identity would still be "kept".
    tool.SetLocation(wxS("tool:tips"));
    EXPECT_EQ(wxS("tool:tips"), tool.GetIdentity());
    EXPECT_EQ(wxS("tool:tips"), tool.GetEffectiveLocation());
}

TEST(Tool, TheDescriptionPageEscapesMarkupAndTurnsLineEndsIntoBreaks)
{
    wxTool tool;
    tool.m_title = wxS("Notes");
    // Covers both kinds of line end: "\n\n" and "\r\n\r\n" each become one <P>, while the single
    // "\n" after "last" becomes <BR> followed by a line end.
    tool.m_description = wxS("a<b> & c\n\nnext\r\n\r\nlast\none");
    EXPECT_EQ(wxS("<HTML><BODY>\n<center>\n<B>Notes</B><P>\n<font size=-1>\n"
                  "a&lt;b&gt; &amp; c<P>next<P>last<BR>\none</font>\n</center>\n</BODY></HTML>\n"),
              tool.GetHTMLDescription());
    // An empty title drops the whole bold heading line, but the font element stays even with no
    // text in it.
    tool.m_title.clear();
    tool.m_description.clear();
    EXPECT_EQ(wxS("<HTML><BODY>\n<center>\n<font size=-1>\n</font>\n</center>\n</BODY></HTML>\n"),
              tool.GetHTMLDescription());
}

TEST(ToolsDB, LookupsTakeTheFirstMatchTitleByCaseLocationByIdentityOrStandardId)
{
    PlainToolsDB db;
    wxTool* notes = MakeTool(wxS("Notes"), wxS("/usr/bin/notes"));
    wxTool* writer = MakeTool(wxS("Writer"), wxS("soffice -writer"), wxS("tool:wordprocessor"));
    // Has the same title as the first tool but another location and id, so a search by title must
    // stop at the earlier entry.
    wxTool* second = MakeTool(wxS("Notes"), wxS("/usr/bin/other"));
    db.AddTool(notes);
    db.AddTool(writer);
    db.AddTool(second);
    ASSERT_EQ(3, db.GetToolCount());
    EXPECT_EQ(notes, db.GetTool(0));
    EXPECT_EQ(second, db.GetTool(2));

    EXPECT_EQ(notes, db.FindToolByTitle(wxS("Notes")));
    EXPECT_EQ(nullptr, db.FindToolByTitle(wxS("notes")));
    EXPECT_EQ(writer, db.FindToolByLocation(wxS("soffice -writer")));
    EXPECT_EQ(writer, db.FindToolByLocation(wxS("tool:wordprocessor")));
    // A leading part of two stored locations finds neither, because the whole text has to match.
    EXPECT_EQ(nullptr, db.FindToolByLocation(wxS("/usr/bin")));
    EXPECT_EQ(second, db.FindToolById(second->m_id));
    EXPECT_EQ(nullptr, db.FindToolById(0));

    // A translated location that differs from the identity does not find the tool.
    writer->m_location = wxS("soffice --writer-translated");
    EXPECT_EQ(nullptr, db.FindToolByLocation(wxS("soffice --writer-translated")));
}

TEST(ToolsDB, DetachHandsTheToolBackRemoveDeletesItAndUnknownToolsChangeNothing)
{
    PlainToolsDB db;
    std::vector<wxTool*> tools = {MakeTool(wxS("A"), wxS("a")), MakeTool(wxS("B"), wxS("b"))};
    EXPECT_TRUE(db.AddTools(tools));
    // The emptied vector shows that ownership has moved to the database, so no tool is left with
    // two owners.
    EXPECT_TRUE(tools.empty());
    wxTool* a = db.GetTool(0);
    EXPECT_TRUE(db.DetachTool(a));
    EXPECT_EQ(1, db.GetToolCount());
    // The tool has already left the list, so a second detach finds nothing and reports false.
    EXPECT_FALSE(db.DetachTool(a));
    db.RemoveTool(a); // not in the database: left to its owner
    EXPECT_EQ(wxS("A"), a->m_title);
    // Detaching made the test the owner, and RemoveTool left the tool alone, so it has to be
    // deleted here.
    delete a;

    db.RemoveTool(db.GetTool(0));
    EXPECT_EQ(0, db.GetToolCount());

    // Never added to the database: Run hands the tool to whichever database it is given. Without
    // one it reports failure, and the single entry in ran confirms that only the first call
    // reached RunTool.
    wxTool run;
    EXPECT_EQ(wxTOOL_RUN_SCRIPT, run.Run(nullptr, &db));
    EXPECT_EQ(wxTOOL_RUN_FAILED, run.Run(nullptr, nullptr));
    ASSERT_EQ(1u, db.ran.size());
    EXPECT_EQ(&run, db.ran[0]);
}
