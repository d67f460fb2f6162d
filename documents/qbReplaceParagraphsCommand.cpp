#include "documents/qbReplaceParagraphsCommand.h"

#include "richtextutils/wxRichTextCtrlEx.h"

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
    // Lines are kept only from a text laid out at the moment it gave the paragraphs away.
    const bool laidOut = buffer.GetInvalidRange() == wxRICHTEXT_NONE;
    const int width = m_ctrl->GetClientSize().x;
    const double scale = m_ctrl->GetScale();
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
            // Lines measured at another width are dropped: the layout measures a paragraph
            // without lines again and only moves the others.
            if (it->heldWidth != width || it->heldScale != scale)
                paragraph->ClearLines();
            if (node)
                children.Insert(node, paragraph);
            else
                children.Append(paragraph);
        }
        it->held = std::move(removed);
        it->heldWidth = laidOut ? width : -1;
        it->heldScale = scale;
    }
    buffer.UpdateRanges();
    const size_t first = forward ? m_changes.front().after : m_changes.front().before;
    wxRichTextObject* firstChanged = buffer.GetChild(first);
    const long start = firstChanged ? firstChanged->GetRange().GetStart() : buffer.GetOwnRange().GetEnd();
    // Floating objects move whatever flows around them: then everything is laid out again. The
    // program's editor measures the paragraphs without lines and places every other one after the
    // one before it; the toolkit's layout moves all that follow its invalid range by one height,
    // so there the range runs to the last change.
    if (buffer.GetFloatingObjectCount() > 0) {
        buffer.InvalidateHierarchy(wxRICHTEXT_ALL);
    } else if (wxRichTextBuffer::GetFloatingLayoutMode() || !wxDynamicCast(m_ctrl, wxRichTextCtrlEx)) {
        const Change& last = m_changes.back();
        const size_t lastIndex = (forward ? last.after + last.countAfter : last.before + last.countBefore);
        wxRichTextObject* end = buffer.GetChild(lastIndex > 0 ? lastIndex - 1 : 0);
        buffer.Invalidate(wxRichTextRange(start, end ? end->GetRange().GetEnd() : start));
    } else {
        buffer.Invalidate(wxRichTextRange(start, start));
    }
    buffer.Modify(true);
    m_ctrl->SetInsertionPoint(start);
    if (!m_ctrl->IsFrozen()) {
        m_ctrl->LayoutContent();
        m_ctrl->Refresh();
    }
    wxTextCtrl::SendTextUpdatedEvent(m_ctrl);
}
