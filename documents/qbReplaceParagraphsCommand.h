#pragma once

// One undo step that exchanges whole top-level paragraphs of an editor's text for others built
// beforehand. Many replacements in one section become one exchange of the paragraphs they touch,
// with one range update and one layout, where the editor's own actions would update and lay out
// the whole text once per match.

#include <wx/cmdproc.h>

#include <vector>

class wxRichTextCtrl;
class wxRichTextParagraph;

class qbReplaceParagraphsCommand : public wxCommand
{
public:
    qbReplaceParagraphsCommand(const wxString& name, wxRichTextCtrl* ctrl);
    ~qbReplaceParagraphsCommand() override;

    // The top-level paragraph at the index (as the text stands before the command) becomes the
    // given ones, which the command takes over. Indices must rise from one call to the next.
    void AddChange(size_t index, std::vector<wxRichTextParagraph*> replacement);
    bool IsEmpty() const { return m_changes.empty(); }

    bool Do() override;
    bool Undo() override;

private:
    struct Change
    {
        size_t before = 0;
        size_t countBefore = 1;
        size_t after = 0;
        size_t countAfter = 0;
        // The paragraphs that are not in the text at the moment: the new ones until the command
        // is done, the old ones while it is.
        std::vector<wxRichTextParagraph*> held;
        // The editor's width (and scale) when the held paragraphs were laid out, or -1: at the same width
        // their lines are still right and they come back without being measured again.
        int heldWidth = -1;
        double heldScale = 1.0;
    };

    void Exchange(bool forward);

    wxRichTextCtrl* m_ctrl;
    std::vector<Change> m_changes;
    long m_shift = 0;
};
