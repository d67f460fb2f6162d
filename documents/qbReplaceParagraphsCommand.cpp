#include "documents/qbReplaceParagraphsCommand.h"

#include <wx/richtext/richtextctrl.h>

qbReplaceParagraphsCommand::qbReplaceParagraphsCommand(const wxString& name, wxRichTextCtrl* ctrl)
    : wxCommand(true, name), m_ctrl(ctrl)
{
}

qbReplaceParagraphsCommand::~qbReplaceParagraphsCommand()
{
    for (Change& change : m_changes) {
        for (wxRichTextParagraph* paragraph : change.held)
            delete paragraph;
    }
}

void qbReplaceParagraphsCommand::AddChange(size_t index, std::vector<wxRichTextParagraph*> replacement)
{
    Change change;
    change.before = index;
    change.after = static_cast<size_t>(static_cast<long>(index) + m_shift);
    change.countAfter = replacement.size();
    change.held = std::move(replacement);
    m_shift += static_cast<long>(change.countAfter) - 1;
    m_changes.push_back(std::move(change));
}

bool qbReplaceParagraphsCommand::Do()
{
    Exchange(true);
    return true;
}

bool qbReplaceParagraphsCommand::Undo()
{
    Exchange(false);
    return true;
}

void qbReplaceParagraphsCommand::Exchange(bool forward)
{
    if (!m_ctrl || m_changes.empty())
        return;
    wxRichTextBuffer& buffer = m_ctrl->GetBuffer();
    // The editor's focus and selection may point into paragraphs about to leave the text.
    m_ctrl->SetFocusObject(&buffer, false);
    m_ctrl->SelectNone();
    wxRichTextObjectList& children = buffer.GetChildren();
    // From the last change back, so that the indices of the earlier ones stay true.
    for (auto it = m_changes.rbegin(); it != m_changes.rend(); ++it) {
        const size_t index = forward ? it->before : it->after;
        const size_t count = forward ? it->countBefore : it->countAfter;
        wxRichTextObjectList::compatibility_iterator node = children.Item(index);
        std::vector<wxRichTextParagraph*> removed;
        for (size_t n = 0; n < count && node; ++n) {
            wxRichTextObjectList::compatibility_iterator next = node->GetNext();
            removed.push_back(static_cast<wxRichTextParagraph*>(node->GetData()));
            children.Erase(node);
            node = next;
        }
        for (wxRichTextParagraph* paragraph : it->held) {
            paragraph->SetParent(&buffer);
            if (node)
                children.Insert(node, paragraph);
            else
                children.Append(paragraph);
        }
        it->held = std::move(removed);
    }
    buffer.UpdateRanges();
    buffer.InvalidateHierarchy(wxRICHTEXT_ALL);
    buffer.Modify(true);
    const size_t first = forward ? m_changes.front().after : m_changes.front().before;
    if (wxRichTextObject* paragraph = buffer.GetChild(first))
        m_ctrl->SetInsertionPoint(paragraph->GetRange().GetStart());
    if (!m_ctrl->IsFrozen()) {
        m_ctrl->LayoutContent();
        m_ctrl->Refresh();
    }
    wxTextCtrl::SendTextUpdatedEvent(m_ctrl);
}
