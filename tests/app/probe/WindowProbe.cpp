// Loaded into a program under test through LD_PRELOAD. When the file named by QUOBE_PROBE_OUT with
// ".request" appended appears, the program's windows are written, one line each, into the file
// QUOBE_PROBE_OUT, and the request is removed. It reads the toolkit's own window tree from inside
// the program, so tests see what the program built rather than what it says about itself.
#include <wx/app.h>
#include <wx/aui/framemanager.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/module.h>
#include <wx/statusbr.h>
#include <wx/textfile.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/treectrl.h>
#include <wx/utils.h>
#include <wx/wfstream.h>
#include <wx/txtstrm.h>

namespace {

wxString Indent(int depth)
{
    return wxString(wxT(' '), depth * 2);
}

void DumpTree(wxTreeCtrl* tree, const wxTreeItemId& item, int depth, wxArrayString& lines)
{
    if (!item.IsOk())
        return;
    const bool hidden = item == tree->GetRootItem() && tree->HasFlag(wxTR_HIDE_ROOT);
    if (!hidden)
        lines.Add(wxString::Format(wxT("%sitem \"%s\"%s"), Indent(depth), tree->GetItemText(item),
                                   tree->IsBold(item) ? wxT(" bold") : wxT("")));
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
         child = tree->GetNextChild(item, cookie))
        DumpTree(tree, child, hidden ? depth : depth + 1, lines);
}

void DumpWindow(wxWindow* window, int depth, wxArrayString& lines)
{
    lines.Add(wxString::Format(wxT("%swindow %s name=\"%s\" label=\"%s\" shown=%d"), Indent(depth),
                               window->GetClassInfo()->GetClassName(), window->GetName(), window->GetLabel(),
                               window->IsShown() ? 1 : 0));
    if (auto* tree = wxDynamicCast(window, wxTreeCtrl))
        DumpTree(tree, tree->GetRootItem(), depth + 1, lines);
    for (wxWindow* child : window->GetChildren()) {
        if (!child->IsTopLevel())
            DumpWindow(child, depth + 1, lines);
    }
}

void DumpFrame(wxFrame* frame, wxArrayString& lines)
{
    if (wxMenuBar* bar = frame->GetMenuBar()) {
        for (size_t i = 0; i < bar->GetMenuCount(); ++i)
            lines.Add(wxString::Format(wxT("  menu \"%s\" enabled=%d items=%d"), bar->GetMenuLabel(i),
                                       bar->IsEnabledTop(i) ? 1 : 0,
                                       static_cast<int>(bar->GetMenu(i)->GetMenuItemCount())));
    }
    if (wxStatusBar* status = frame->GetStatusBar())
        lines.Add(wxString::Format(wxT("  statusbar %s shown=%d text=\"%s\""),
                                   status->GetClassInfo()->GetClassName(), status->IsShown() ? 1 : 0,
                                   status->GetStatusText(0)));
    if (wxAuiManager* manager = wxAuiManager::GetManager(frame)) {
        wxAuiPaneInfoArray& panes = manager->GetAllPanes();
        for (size_t i = 0; i < panes.GetCount(); ++i)
            lines.Add(wxString::Format(wxT("  pane \"%s\" shown=%d window=%s"), panes[i].name,
                                       panes[i].IsShown() ? 1 : 0,
                                       panes[i].window ? panes[i].window->GetClassInfo()->GetClassName()
                                                       : wxT("none")));
    }
}

void WriteDump(const wxString& path)
{
    wxArrayString lines;
    for (wxWindow* top : wxTopLevelWindows) {
        lines.Add(wxString::Format(wxT("top %s title=\"%s\" shown=%d active=%d"),
                                   top->GetClassInfo()->GetClassName(), top->GetLabel(), top->IsShown() ? 1 : 0,
                                   wxTheApp && wxTheApp->GetTopWindow() == top ? 1 : 0));
        if (auto* frame = wxDynamicCast(top, wxFrame))
            DumpFrame(frame, lines);
        DumpWindow(top, 1, lines);
    }
    const wxString partial = path + wxT(".part");
    {
        wxFileOutputStream file(partial);
        wxTextOutputStream text(file);
        for (const wxString& line : lines)
            text << line << wxT("\n");
    }
    wxRenameFile(partial, path, true);
}

class ProbeTimer : public wxTimer
{
public:
    explicit ProbeTimer(const wxString& path) : m_path(path) {}

    void Notify() override
    {
        const wxString request = m_path + wxT(".request");
        if (!wxFileName::FileExists(request))
            return;
        WriteDump(m_path);
        wxRemoveFile(request);
    }

private:
    wxString m_path;
};

class WindowProbeModule : public wxModule
{
public:
    bool OnInit() override
    {
        wxString path;
        if (wxGetEnv(wxT("QUOBE_PROBE_OUT"), &path) && !path.empty()) {
            m_timer = new ProbeTimer(path);
            m_timer->Start(100);
        }
        return true;
    }
    void OnExit() override
    {
        delete m_timer;
        m_timer = nullptr;
    }

private:
    ProbeTimer* m_timer = nullptr;

    wxDECLARE_DYNAMIC_CLASS(WindowProbeModule);
};

wxIMPLEMENT_DYNAMIC_CLASS(WindowProbeModule, wxModule);

} // namespace
