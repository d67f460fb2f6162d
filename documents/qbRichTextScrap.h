#pragma once

// The project's rich-text document: text notes, and the base of book sections and of the page
// documents. Its stored form is a format name followed by one block of typed records (zlib
// compressed when the project asks for it); derived kinds add records before and after the base
// records and blocks of their own after the end record, all inside the same block.

#include "richtextutils/tsRichTextDocument.h"

#include <wx/datstrm.h>
#include <wx/stream.h>

class qbODTExportState;
class qbProject;
class qbBuildConfiguration;
class qbSectionProperties;
class wxRichTextCtrl;
class wxRichTextODTHandler;
class wxTextOutputStream;
class wxRichTextAdvancedFindPreset;
class wxVariantStream;

class qbRichTextScrap : public tsRichTextDocument
{
public:
    explicit qbRichTextScrap(const wxString& title = wxString());
    // A closed copy without a place in any project: attributes, content, counts, fonts and a copy
    // of the style sheet.
    qbRichTextScrap(const qbRichTextScrap& other);
    ~qbRichTextScrap() override;

    qbRichTextScrap& operator=(const qbRichTextScrap&) = delete;

    // Always true; stream errors show at the storage.
    bool WriteContent(wxOutputStream& stream) override;
    // False only for a format name of the new kind that this program does not know.
    bool ReadContent(wxInputStream& stream) override;
    void OnBeforeLoad() override;
    void OnAfterLoad() override;
    void OnBeforeSave() override;
    void OnAfterSave() override;
    tsDocument* Clone(tsProject* project) override;
    // The framework's paste, then the styles the pasted text uses join the project's sheet.
    bool Paste(tsDocument* parent, tsDocument* before) override;
    // The framework's renaming; the project then counts as changed now.
    bool Rename(const wxString& title) override;
    // The command history of the editor showing the document; none without one.
    wxCommandProcessor* GetCommandProcessor() const override;
    bool WriteHtmlHeader(wxTextOutputStream& stream) override;
    // The framework's HTML hook: the content as HTML, with the styles collected into the run's
    // style sheet (a sheet of its own when none is given).
    bool WriteHtmlBody(wxTextOutputStream& stream, wxObject* styleSheet, int flags) override;
    // The title heading and the content as HTML; the styles used are merged into styleSheet. False
    // only for a document outside a book project.
    virtual bool WriteHTMLContent(wxTextOutputStream& stream, wxRichTextStyleSheet& styleSheet);
    // The content appended to the body of the OpenDocument package the handler writes, page by page,
    // with the section's page break, page style and numbering; the styles used are merged into
    // styleSheet. False for a document outside a book project or without a build configuration.
    virtual bool WriteODTContent(wxRichTextODTHandler& handler, wxOutputStream& stream,
                                 wxTextOutputStream& textStream, wxRichTextStyleSheet& styleSheet,
                                 qbODTExportState& state);
    // Fills target from source; a contents, bibliography or index section becomes the native index
    // object the configuration asks for, and then the answer is true.
    virtual bool PrepareODTBuffer(wxRichTextBuffer& target, wxRichTextBuffer& source,
                                  wxRichTextStyleSheet& styleSheet, qbSectionProperties* properties,
                                  qbODTExportState& state, qbProject& project,
                                  const qbBuildConfiguration& configuration);
    // The section's bookmark, the build's preparation, the page break and the page style with its
    // numbering on the first paragraph. Always true.
    virtual bool ApplyODTPageLayout(wxRichTextODTHandler& handler, wxRichTextBuffer& buffer,
                                    wxRichTextStyleSheet& styleSheet, qbSectionProperties* properties,
                                    qbODTExportState& state, qbProject& project,
                                    const qbBuildConfiguration& configuration, bool firstPage, long documentId);
    // The content as plain text or Markdown, as the project's current build configuration says;
    // Markdown pictures go below the output folder. The styles used are merged into styleSheet.
    // Always true: content that cannot be loaded writes nothing.
    virtual bool WriteTextContent(wxTextOutputStream& stream, wxRichTextStyleSheet& styleSheet,
                                  const wxString& outputFolder);

    // The names a link can lead to in the document (bookmarks and named objects, each once) with the
    // text around each, from the editor showing it or else its stored content, loaded for the time
    // it takes. False when the content cannot be read.
    bool GetBookmarks(wxArrayString& names, wxArrayString& contexts);

    wxRichTextStyleSheet* GetStyleSheet() override { return GetOwnStyleSheet(); }
    // The sheet named by the project's "scraps-style-sheet" setting, else the one the current build
    // configuration names, else the project's first; none without sheets.
    wxRichTextStyleSheet* GetProjectStyleSheet() override;

    // The one text unit of this kind is the whole text, as the base class reads it.
    using tsRichTextDocument::GetTextUnit;
    // A text unit where it lives now: for content object -1 the main text (the editor's live buffer
    // while a view shows the document, else the loaded buffer, else the stored content loaded into
    // the given buffer; with fresh set always the stored content); else the text of that content
    // object of the main text, copied into the given buffer. Null when there is no such object. This
    // kind has one unit, whose index is not looked at.
    virtual wxRichTextParagraphLayoutBox* GetTextUnit(wxRichTextBuffer& buffer, int unit, int contentObject,
                                                      bool fresh);
    // The text an editor or the loaded buffer holds now, which GetTextUnit answers for the main
    // text; null when it reads the stored content instead.
    wxRichTextParagraphLayoutBox* GetLiveText();
    // Whether GetTextUnit (not fresh, main text) would decode the stored binary block now: such a
    // block may be decoded apart (RichTextParallelDecoder) and finished with FinishDecodedBuffer.
    bool TextUnitReadsStoredBlock();
    // The number of content objects in the main text; 0 when the text cannot be had.
    virtual int GetContentObjectCount(int unit);
    // The next match of the prepared criteria in the text unit (its main text for content object -1,
    // else that object's text, searched where it lives now): from the start in the box of the given
    // index, then from 0 in each later box (the unit itself is box 0, then its text boxes and table
    // cells in document order). Answers the position in its box and sets the length, the box index
    // naming the box searched last; -1 when there is no match.
    long FindNext(int unit, int contentObject, long start, wxRichTextAdvancedFindPreset& criteria, int& box,
                  long& length);
    // The media overlay of this document's own output file.
    wxString GetOwnMediaOverlayFileName(bool alternate) const;
    // Merges the styles the document's text uses from the sheet into the project's current sheet,
    // as one undoable change of the project. Always true.
    virtual bool ImportStylesIntoProject(wxRichTextStyleSheet* sheet);
    // The whole content into the box.
    virtual bool LoadAllUnits(wxRichTextParagraphLayoutBox* box, int flags);
    // The index-th special object with content of its own, in document order; null when out of range.
    virtual wxRichTextObject* GetContentObject(wxRichTextParagraphLayoutBox* container, int index);
    // Puts the target's content into the index-th content object of the control's text, as one
    // undoable "Change Object" in the control's history. Answers false in every case: the control's
    // own text has changed, not the document.
    virtual bool EditContentObject(wxRichTextParagraphLayoutBox* target, wxRichTextCtrl* control, int index);
    // The index-th content object of the main control's text, into the editor control (laid out and
    // shown with the main control's sheet). False, with the editor left as it was, when there is
    // no such object.
    bool LoadObjectContent(wxRichTextCtrl* mainCtrl, int index, wxRichTextCtrl* editorCtrl);
    // The editor control's text back into that object, as one undoable "Change Object" in the main
    // control. False when the object is gone.
    bool StoreObjectContent(wxRichTextCtrl* editorCtrl, wxRichTextCtrl* mainCtrl, int index);
    virtual int GetPagesPerSpread() { return 1; }
    virtual qbSectionProperties* GetSectionProperties() { return nullptr; }
    virtual bool IsFixedLayout() const { return false; }
    virtual bool IsBookSection() const { return false; }

    const wxString& GetOutputFileName() const { return m_outputFileName; }
    void SetOutputFileName(const wxString& name) { m_outputFileName = name; }
    // The output file name made safe for file systems: spaces replaced, dots kept, accents kept.
    wxString GetSafeFileName() const;
    // "name_overlay.smil", or "name_b_overlay.smil" for the alternate overlay.
    static wxString GetMediaOverlayFileName(const wxString& fileName, bool alternate);
    // Shown by the status-bar helper of the frame that holds the document's view, where an empty
    // text brings the frame's idle text back; nothing without such a frame.
    void ShowStatus(const wxString& text);

    // Whether this document's content is written compressed now.
    bool WritesCompressed() const;
    // Reads the records stored before the content (a book section's properties) from storage
    // without reading the content itself, for a document not in memory. True when they were read
    // or need no reading (the document is loaded, or changed since it was stored); false when they
    // cannot be had so (no storage, or the older stored form, which keeps them after the content).
    bool ReadStoredProperties();

protected:
    // Hooks of the stored form for derived kinds. Records go through records; raw data after a
    // record goes to stream and data directly, so it lands exactly where it is written.
    virtual void WriteRecordsBeforeContent(wxVariantStream&) {}
    virtual void WriteRecordsAfterContent(wxVariantStream&) {}
    virtual void WriteAfterEndRecord(wxOutputStream&, wxDataOutputStream&) {}
    virtual void BeginReadingRecords() {}
    // True when the record was taken; a refused record's value has been read and is dropped.
    virtual bool ReadOwnRecord(const wxVariant&) { return false; }
    // After the end record, or after the record that could not be read (complete false).
    virtual void EndReadingRecords(wxInputStream&, wxDataInputStream&, bool) {}
    // What an older-form document holds after its style sheet.
    virtual void ReadOlderFormRest(wxInputStream&, wxDataInputStream&) {}

    // Copies the content of another document: texts, block, counts, version and style sheet.
    void CopyContentOf(const qbRichTextScrap& other);
    // The id a copy of this document takes in the project.
    int IdForCopy(tsProject* project) const;
    // Loads the content when it is not, and has a view with unsaved edits hand them over first, so
    // that a copy holds what the user sees.
    void PrepareForCopy();

private:
    void WriteRecordBlock(wxOutputStream& stream);
    void ReadRecordBlock(wxInputStream& stream);

    wxString m_outputFileName;

    wxDECLARE_DYNAMIC_CLASS(qbRichTextScrap);
};
