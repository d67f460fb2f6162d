#pragma once

// The project's bullet table: standard bullet names ("standard/square") and the characters that
// stand for them, with the font they are drawn in; and the texts a paragraph's list attributes show
// or speak. Writers that cannot name a bullet style (OpenDocument, speech) take their characters
// from here.

#include <wx/arrstr.h>
#include <wx/object.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/stream.h>
#include <wx/string.h>

class wxBulletInfo : public wxObject
{
public:
    wxBulletInfo() = default;
    wxBulletInfo(const wxBulletInfo& other) : wxObject() { Copy(other); }
    wxBulletInfo& operator=(const wxBulletInfo& other)
    {
        Copy(other);
        return *this;
    }
    ~wxBulletInfo() override = default;

    void Copy(const wxBulletInfo& other);

    // Appends the five standard bullets after whatever the table holds and sets the font to
    // "Times New Roman", the font of the characters the other writers assume.
    void AddStandardSymbols();
    void AddSymbol(const wxString& name, const wxString& value);
    // Empties the table; the font name stays.
    void Clear();
    // The character of the first entry with this name (case-sensitive); empty when there is none.
    wxString GetSymbol(const wxString& name) const;
    // Replaces the value at the index; false for an index past the end.
    bool SetSymbolValue(size_t index, const wxString& value);

    const wxString& GetFontName() const { return m_fontName; }
    void SetFontName(const wxString& name) { m_fontName = name; }
    const wxArrayString& GetSymbolNames() const { return m_symbolNames; }
    const wxArrayString& GetSymbolValues() const { return m_symbolValues; }
    size_t GetCount() const { return m_symbolNames.GetCount(); }

    // The table as keyed record groups: one with the count and the font, then one per entry.
    bool Write(wxOutputStream& stream) const;
    // Replaces the entries by those of such a block. A count larger than the groups present still
    // gives that many entries, the missing ones empty; a count beyond any real table is cut to
    // kMaxSymbols, so a damaged file cannot make the table unbounded.
    bool Read(wxInputStream& stream);

    // Equal fonts and values at every index; the names are not compared.
    bool operator==(const wxBulletInfo& other) const;
    bool operator!=(const wxBulletInfo& other) const { return !(*this == other); }

    static constexpr long kMaxSymbols = 10000;

private:
    wxString m_fontName;
    wxArrayString m_symbolNames;
    wxArrayString m_symbolValues;

    wxDECLARE_DYNAMIC_CLASS(wxBulletInfo);
};

// The visible bullet text of a paragraph with these attributes: its number in the numbering style,
// "*" for symbol, bitmap and standard bullets, nothing for a continuation paragraph; then the
// parentheses, right parenthesis and period the style asks for.
wxString GetBulletText(const wxRichTextAttr& attributes);
// The number as GetBulletText gives it in this bullet style. Letters run a to z, then aa, ab ... az,
// ba and on, as the book's readers letter a list.
wxString FormatBulletNumber(int number, int bulletStyle);
// A counter (footnote, sequence, outline level) in its numbering style: as FormatBulletNumber, but a
// style that names no way of numbering counts in decimal rather than showing nothing.
wxString FormatCounterNumber(int number, int numberingStyle);
// What the speech exporter reads before a list item: "number word 2. " for a numbered item (letters
// spoken as capitals, Roman numerals as digits), "symbol word. " for a bulleted one, nothing for a
// continuation paragraph or a paragraph without a list style.
wxString GetSpokenBulletText(const wxRichTextAttr& attributes, const wxString& numberWord,
                             const wxString& symbolWord);
