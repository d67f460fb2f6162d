/*
 * Stores deep copies of style sheets and carries them, with their shortcuts, through a binary
 * stream. Write and Read mirror each other step by step, so a change to the layout has to be made
 * in both. SaveFile and LoadFile wrap the two in file streams, LoadFile after a look at the first
 * bytes. AddShortcutsFrom filters against the sheets held at that moment, so it belongs after the
 * last AddSheet and before Write.
 */
#include "richtextutils/wxStyleSheetDatabase.h"

#include "foundation/wxVariantHandler.h"
#include "foundation/wxVariantStream.h"
#include "richtextutils/StyleSheetRecords.h"
#include "richtextutils/StyleSheetUtils.h"

#include <wx/datstrm.h>
#include <wx/intl.h>
#include <wx/wfstream.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxStyleSheetDatabase, wxObject);

namespace {

const int kMaxSheets = 10000;
const char* const kParagraphShortcuts = "Styles/Paragraph Styles";
const char* const kCharacterShortcuts = "Styles/Character Styles";

bool HasAnyKey(const wxShortcut& shortcut)
{
    return shortcut.m_primary.m_keyCode != 0 || shortcut.m_secondary.m_keyCode != 0 ||
           shortcut.m_default.m_keyCode != 0;
}

} // namespace

wxRichTextStyleSheet* wxStyleSheetDatabase::FindSheet(const wxString& name) const
{
    const int index = FindSheetIndex(name);
    return index < 0 ? nullptr : m_sheets[index].get();
}

int wxStyleSheetDatabase::FindSheetIndex(const wxString& name) const
{
    for (size_t i = 0; i < m_sheets.size(); ++i) {
        if (m_sheets[i]->GetName() == name)
            return static_cast<int>(i);
    }
    return -1;
}

wxRichTextStyleSheet* wxStyleSheetDatabase::AddSheet(const wxRichTextStyleSheet& sheet)
{
    // Each sheet is its own heap object, so pointers given out stay valid while the vector grows,
    // until that sheet is removed or the collection is cleared.
    auto copy = std::make_unique<wxRichTextStyleSheet>();
    copy->Copy(sheet);
    m_sheets.push_back(std::move(copy));
    return m_sheets.back().get();
}

bool wxStyleSheetDatabase::RemoveSheet(size_t position)
{
    if (position < m_sheets.size())
        m_sheets.erase(m_sheets.begin() + static_cast<std::ptrdiff_t>(position));
    return true;
}

void wxStyleSheetDatabase::Copy(const wxStyleSheetDatabase& other)
{
    // Copying onto itself would clear the sheets before they are read.
    if (&other == this)
        return;
    m_sheets.clear();
    for (const auto& sheet : other.m_sheets)
        AddSheet(*sheet);
}

bool wxStyleSheetDatabase::IsEqual(const wxStyleSheetDatabase& other) const
{
    if (m_sheets.size() != other.m_sheets.size())
        return false;
    for (size_t i = 0; i < m_sheets.size(); ++i) {
        if (!StyleSheetsEqual(m_sheets[i].get(), other.m_sheets[i].get()))
            return false;
    }
    return true;
}

void wxStyleSheetDatabase::AddShortcutsFrom(const wxShortcuts& shortcuts)
{
    m_shortcuts.Clear();
    for (const auto& sheet : m_sheets) {
        for (size_t i = 0; i < shortcuts.GetCount(); ++i) {
            const wxShortcut& shortcut = shortcuts.Item(i);
            if (!HasAnyKey(shortcut))
                continue;
            // The false limits the search to this sheet, leaving out any sheets chained to it.
            const bool names = (shortcut.m_category == kParagraphShortcuts &&
                                sheet->FindParagraphStyle(shortcut.m_name, false)) ||
                               (shortcut.m_category == kCharacterShortcuts &&
                                sheet->FindCharacterStyle(shortcut.m_name, false));
            // A style name found in two sheets gives one entry; of several shortcuts with the same
            // category and name, the first with a key wins.
            if (names && m_shortcuts.FindShortcut(shortcut.m_category, shortcut.m_name) == -1)
                m_shortcuts.Add(shortcut);
        }
    }
}

bool wxStyleSheetDatabase::Write(wxOutputStream& stream) const
{
    wxDataOutputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    data.Write32(static_cast<wxUint32>(m_sheets.size()));
    // The flag travels in the sheets' record groups, so without a sheet there is no place for it
    // and the shortcuts stay out.
    const bool haveShortcuts = !m_sheets.empty() && m_shortcuts.GetCount() > 0;
    for (const auto& sheet : m_sheets) {
        records.WriteString("string", "dummy");
        records.WriteBool(haveShortcuts, "have-shortcuts");
        records.WriteEnd();
        SaveStyleSheetRecords(*sheet, stream, data, false);
    }
    if (haveShortcuts)
        m_shortcuts.Write(records);
    return true;
}

bool wxStyleSheetDatabase::Read(wxInputStream& stream, const wxStringTable* fontTable)
{
    m_sheets.clear();
    m_shortcuts.Clear();
    wxDataInputStream data(stream, wxConvUTF8);
    const wxInt32 count = static_cast<wxInt32>(data.Read32());
    // Taken as signed, a count such as 0xFFFFFFFF becomes -1 and is refused before the loop
    // starts.
    if (!stream.IsOk() || count < 0 || count > kMaxSheets)
        return false;
    bool haveShortcuts = false;
    for (wxInt32 i = 0; i < count; ++i) {
        for (;;) {
            wxVariant record;
            bool isEnd = false;
            if (!ReadTypedRecord(record, stream, data, isEnd))
                return false;
            if (isEnd)
                break;
            // Records of other names are passed over. Each group may set the flag again, so the
            // last one read decides.
            if (record.GetName() == "have-shortcuts" && record.GetType() == "bool")
                haveShortcuts = record.GetBool();
        }
        wxRichTextStyleSheet sheet;
        LoadStyleSheetRecords(sheet, stream, data, fontTable);
        // Tested before AddSheet, so a sheet cut off halfway is not stored, while those before it
        // stay.
        if (!stream.IsOk())
            return false;
        if (sheet.GetName().empty())
            sheet.SetName(_("Unnamed style sheet"));
        AddSheet(sheet);
    }
    if (haveShortcuts) {
        wxVariantStream records(&stream, &data);
        if (!m_shortcuts.Read(records))
            return false;
    }
    return true;
}

bool wxStyleSheetDatabase::SaveFile(const wxString& path) const
{
    wxFileOutputStream file(path);
    return file.IsOk() && Write(file) && file.Close();
}

bool wxStyleSheetDatabase::LoadFile(const wxString& path, const wxStringTable* fontTable)
{
    {
        // This first stream only probes the header; it closes at the end of the block, and the
        // second one starts again from byte 0.
        wxFileInputStream file(path);
        if (!file.IsOk() || file.GetLength() < 20)
            return false;
        char head[20];
        file.Read(head, sizeof head);
        // Bytes 0 to 3 hold the count that Write puts first; it is judged in Read, not here.
        if (file.LastRead() != sizeof head || wxString::FromUTF8(head + 8, 6) != "string")
            return false;
    }
    wxFileInputStream file(path);
    return file.IsOk() && Read(file, fontTable);
}
