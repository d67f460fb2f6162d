/*
 * Keeps the tools as owning pointers in one vector and searches it from front to back. A wxTool
 * pointer handed out stays valid while other tools are added or removed, because only the owning
 * pointers move.
 */
#include "tools/wxToolsDB.h"

#include "tools/wxTool.h"

#include <algorithm>

wxIMPLEMENT_ABSTRACT_CLASS(wxToolsDB, wxObject);

wxToolsDB::wxToolsDB() = default;

// Defined here because deleting the tools needs the full wxTool type, which the header only
// declares.
wxToolsDB::~wxToolsDB() = default;

void wxToolsDB::Clear()
{
    m_tools.clear();
}

void wxToolsDB::AddTool(wxTool* tool)
{
    if (tool)
        m_tools.emplace_back(tool);
}

bool wxToolsDB::AddTools(std::vector<wxTool*>& tools)
{
    for (wxTool* tool : tools)
        AddTool(tool);
    // Emptied because the database owns these tools now; null entries were skipped.
    tools.clear();
    return true;
}

void wxToolsDB::RemoveTool(wxTool* tool)
{
    // A tool that is not in the list is not deleted.
    if (DetachTool(tool))
        delete tool;
}

bool wxToolsDB::DetachTool(wxTool* tool)
{
    auto found = std::find_if(m_tools.begin(), m_tools.end(),
                              [tool](const std::unique_ptr<wxTool>& each) { return each.get() == tool; });
    if (found == m_tools.end())
        return false;
    // Release before erase: erasing an entry that still owns the tool would delete it.
    found->release();
    m_tools.erase(found);
    return true;
}

wxTool* wxToolsDB::FindToolById(int id) const
{
    for (const auto& tool : m_tools)
        if (tool->m_id == id)
            return tool.get();
    return nullptr;
}

wxTool* wxToolsDB::FindToolByTitle(const wxString& title) const
{
    for (const auto& tool : m_tools)
        if (tool->m_title == title)
            return tool.get();
    return nullptr;
}

wxTool* wxToolsDB::FindToolByLocation(const wxString& location) const
{
    for (const auto& tool : m_tools)
        if (tool->GetIdentity() == location || tool->m_toolId == location)
            return tool.get();
    return nullptr;
}
