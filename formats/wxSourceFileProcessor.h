#pragma once

// A text held as lines in which named sections, each the run of lines between a begin-marker line
// and an end-marker line of the same name, are replaced again and again: the marker lines stay
// until RemoveMarkerLines. HTML pages are put together from templates this way (markers "!{{{" and
// "!}}}"); the default markers begin with a line comment so that they can stand in program source,
// and a few line edits for such sources come with it.

#include <wx/object.h>
#include <wx/string.h>
#include <wx/textfile.h>

class wxSourceFileProcessor : public wxObject
{
public:
    wxSourceFileProcessor();
    // Nothing is read until Load.
    wxSourceFileProcessor(const wxString& fileName, const wxString& encoding);

    void Init();
    void SetMarkers(const wxString& beginMarker, const wxString& endMarker);
    wxString GetBeginMarker(const wxString& section) const;
    wxString GetEndMarker(const wxString& section) const;

    // An empty encoding uses the stored one; empty or "<System>" decodes by byte-order mark, else
    // UTF-8.
    bool Load(const wxString& encoding = wxString());
    bool Save(const wxString& encoding = wxString(), bool onlyIfChanged = true);

    // -1 appends.
    bool InsertText(const wxString& text, int position = -1);
    wxString GetText(int first, int last) const;
    wxString GetText() const;
    bool RemoveLines(int first, int last);

    bool FindSection(const wxString& name, int& start, int& end) const;
    // Replaces the lines strictly between start and end.
    bool ReplaceSectionLines(const wxString& text, int start, int end);
    bool ReplaceSection(const wxString& name, const wxString& text, bool insertIfMissing = false,
                        int position = -1);
    bool RemoveMarkerLines();

    // A line containing the pattern, or matching it whole as a wildcard pattern.
    bool FindLine(const wxString& pattern, int& index, int firstLine = 0) const;
    bool ReplaceInAllLines(const wxString& oldText, const wxString& newText);
    bool ReplaceInLine(const wxString& oldText, const wxString& newText, int index);

    bool FindMember(const wxString& className, const wxString& memberName, int& index) const;
    bool RenameMember(const wxString& className, const wxString& oldName, const wxString& newName);
    bool RenameClass(const wxString& oldName, const wxString& newName);
    bool FindFunction(const wxString& name, int& start, int& end) const;
    bool FindMethodDeclaration(const wxString& className, const wxString& type, const wxString& name,
                               int& index) const;

    int GetLineCount() const { return static_cast<int>(m_lines.GetLineCount()); }
    wxString GetLine(int index) const { return m_lines.GetLine(index); }
    void SetLineEnding(wxTextFileType lineEnding) { m_lineEnding = lineEnding; }
    wxTextFileType GetLineEnding() const { return m_lineEnding; }
    void SetFileName(const wxString& fileName) { m_fileName = fileName; }
    const wxString& GetFileName() const { return m_fileName; }
    void SetEncoding(const wxString& encoding) { m_encoding = encoding; }
    const wxString& GetEncoding() const { return m_encoding; }

private:
    bool MatchesLine(const wxString& line, const wxString& pattern) const;
    bool ReadFile(const wxString& encoding, wxTextFile& into) const;

    wxTextFile m_lines;
    wxTextFileType m_lineEnding;
    wxString m_encoding;
    wxString m_fileName;
    wxString m_beginMarker;
    wxString m_endMarker;
};
