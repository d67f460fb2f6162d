/*
 * Parses a table of name pairs and applies it to style references in place. SetFromString fills
 * two parallel arrays, Find looks a name up in them, and the Rename methods walk either the
 * definitions of a sheet or the content of a container. A reference is looked up once per pass, so
 * with "A:B;B:C" a reference to A becomes B, not C; a second pass over the same data would move it
 * on to C. SetFromString has to run first, as an empty table makes the Rename methods return false
 * without touching anything.
 */
#include "richtextutils/wxRichTextStyleSubstitutor.h"

#include "richtextutils/RichTextObjectUtils.h"
#include "richtextutils/wxRichTextObjectIterator.h"

#include <wx/tokenzr.h>

bool wxRichTextStyleSubstitutor::SetFromString(const wxString& text)
{
    // Clearing comes before the empty check, so an empty text also drops the pairs of an earlier
    // call.
    m_oldNames.clear();
    m_newNames.clear();
    if (text.empty())
        return false;
    wxStringTokenizer tokens(text, ";|", wxTOKEN_RET_EMPTY_ALL);
    while (tokens.HasMoreTokens()) {
        const wxString token = tokens.GetNextToken();
        // The first colon splits the pair, so only a new name can contain one: " Old : New:2 "
        // gives "Old" and "New:2". Tokens without a colon, including empty ones between
        // separators, are skipped.
        const size_t colon = token.find(':');
        if (colon == wxString::npos)
            continue;
        wxString oldName = token.substr(0, colon);
        wxString newName = token.substr(colon + 1);
        oldName.Trim(true).Trim(false);
        newName.Trim(true).Trim(false);
        if (!oldName.empty() && !newName.empty()) {
            // Both arrays grow together, which keeps entry i of one matched to entry i of the
            // other.
            m_oldNames.Add(oldName);
            m_newNames.Add(newName);
        }
    }
    return true;
}

bool wxRichTextStyleSubstitutor::Find(const wxString& name, wxString& newName) const
{
    // Index compares case-sensitively and returns the first match, so "A:B;A:C" maps A to B. On a
    // miss newName is left untouched.
    const int index = m_oldNames.Index(name);
    if (index == wxNOT_FOUND || size_t(index) >= m_newNames.size())
        return false;
    newName = m_newNames[index];
    return true;
}

bool wxRichTextStyleSubstitutor::RenameBaseStyles(wxRichTextStyleSheet* sheet, int kind) const
{
    if (m_oldNames.empty())
        return false;
    // The result tells whether there is a table to apply, not whether something changed, so a
    // missing sheet still gives true.
    if (!sheet)
        return true;
    wxString newName;
    const size_t count = GetStyleCountByKind(sheet, kind);
    for (size_t i = 0; i < count; ++i) {
        wxRichTextStyleDefinition* def = GetStyleByKind(sheet, kind, i);
        // Only the reference to the base style changes; the names of the definitions stay as they
        // are.
        if (!def->GetBaseStyle().empty() && Find(def->GetBaseStyle(), newName))
            def->SetBaseStyle(newName);
    }
    return true;
}

bool wxRichTextStyleSubstitutor::RenameParagraphBaseStyles(wxRichTextStyleSheet* sheet) const
{
    return RenameBaseStyles(sheet, 0);
}

bool wxRichTextStyleSubstitutor::RenameCharacterBaseStyles(wxRichTextStyleSheet* sheet) const
{
    return RenameBaseStyles(sheet, 1);
}

bool wxRichTextStyleSubstitutor::RenameBoxBaseStyles(wxRichTextStyleSheet* sheet) const
{
    return RenameBaseStyles(sheet, 3);
}

bool wxRichTextStyleSubstitutor::RenameInParagraphs(wxRichTextParagraphLayoutBox* container) const
{
    if (m_oldNames.empty())
        return false;
    wxRichTextObjectIterator it;
    it.Init(container, wxRichTextObjectIterator::Descend);
    wxString newName;
    for (it.FirstParagraph(); it.IsParagraph(); it.NextParagraph()) {
        wxRichTextAttr& attr = it.GetParagraph()->GetAttributes();
        // The flag is tested first so that a paragraph without a style name is not given one.
        if (attr.HasParagraphStyleName() && Find(attr.GetParagraphStyleName(), newName))
            attr.SetParagraphStyleName(newName);
    }
    return true;
}

// Shared walk for the two object passes. The callback gets the attributes by reference and edits
// them in place.
template <typename Name>
bool wxRichTextStyleSubstitutor::RenameInEachObject(wxRichTextParagraphLayoutBox* container, Name name) const
{
    if (m_oldNames.empty())
        return false;
    wxRichTextObjectIterator it;
    it.Init(container, wxRichTextObjectIterator::Descend);
    for (it.FirstObject(); it.IsInlineObject(); it.NextObject())
        name(it.GetObject()->GetAttributes());
    return true;
}

bool wxRichTextStyleSubstitutor::RenameInObjects(wxRichTextParagraphLayoutBox* container) const
{
    return RenameInEachObject(container, [this](wxRichTextAttr& attr) {
        wxString newName;
        if (attr.HasCharacterStyleName() && Find(attr.GetCharacterStyleName(), newName))
            attr.SetCharacterStyleName(newName);
    });
}

bool wxRichTextStyleSubstitutor::RenameBoxStylesInObjects(wxRichTextParagraphLayoutBox* container) const
{
    return RenameInEachObject(container, [this](wxRichTextAttr& attr) {
        wxString newName;
        // Box style names live in the nested box attributes, apart from the character style name
        // handled above.
        wxTextBoxAttr& box = attr.GetTextBoxAttr();
        if (box.HasBoxStyleName() && Find(box.GetBoxStyleName(), newName))
            box.SetBoxStyleName(newName);
    });
}
