#pragma once

// The program's own serialised form of a rich-text buffer or of any object with
// its subtree: typed named records, written depth first. One worker serves one
// read or one write.

#include <wx/datstrm.h>
#include <wx/object.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/stream.h>

#include <memory>
#include <utility>
#include <vector>

class wxRichTextXMLHandler;
class wxVariantStream;

class wxRichTextBinaryIO : public wxObject
{
public:
    // Nesting deeper than this in a stream is taken as damage.
    static const int kMaxObjectDepth = 100;

    explicit wxRichTextBinaryIO(wxRichTextObject* object = nullptr, bool withStyleSheet = false);
    ~wxRichTextBinaryIO() override;

    wxRichTextObject* GetObject() const { return m_object; }
    bool GetWithStyleSheet() const { return m_withStyleSheet; }
    // The form version of the stream read; 0 until its header said otherwise.
    int GetVersion() const { return m_version; }

    // Empties the buffer (and its undo history) and fills it from the stream.
    // True once reading started, even when the data turned out damaged: what
    // was read stays. A style sheet installed into a buffer that had none is
    // the buffer's caller's to delete, as the toolkit's buffer never deletes one.
    virtual bool ReadFromStream(wxInputStream& stream, wxDataInputStream& dataStream);
    virtual bool WriteToStream(wxOutputStream& stream, wxDataOutputStream& dataStream);

    virtual bool WriteObject(wxOutputStream& stream, wxDataOutputStream& dataStream, wxVariantStream& records,
                             wxRichTextObject* object);
    virtual void WriteAttributes(wxOutputStream& stream, wxDataOutputStream& dataStream,
                                 wxVariantStream& records, wxRichTextObject* object);
    virtual void WriteContent(wxOutputStream& stream, wxDataOutputStream& dataStream,
                              wxVariantStream& records, wxRichTextObject* object);

    // Reads one object and its subtree; with no parent, into this worker's object.
    virtual bool ReadObject(wxInputStream& stream, wxDataInputStream& dataStream, wxVariantStream& records,
                            wxRichTextObject* parent);
    virtual void ReadAttributes(wxInputStream& stream, wxDataInputStream& dataStream,
                                wxVariantStream& records, wxRichTextObject* object);
    virtual void ReadContent(wxInputStream& stream, wxDataInputStream& dataStream, wxVariantStream& records,
                             wxRichTextObject* object);
    // Repairs what the records do not carry: a table's cell grid.
    virtual void FinishObject(wxInputStream& stream, wxDataInputStream& dataStream, wxVariantStream& records,
                              wxRichTextObject* object);

    virtual wxString GetObjectClassName(wxRichTextObject* object);
    // A new object for an XML node name the toolkit knows, or none.
    virtual wxRichTextObject* CreateObject(const wxString& name);

private:
    bool ReadObjectAtDepth(wxInputStream& stream, wxDataInputStream& dataStream, wxVariantStream& records,
                           wxRichTextObject* parent, int depth);
    wxRichTextBuffer* GetRootBuffer() const;

    wxRichTextObject* m_object;
    bool m_withStyleSheet;
    int m_version = 0;
    // Knows the toolkit's object names; one serves a whole read.
    std::unique_ptr<wxRichTextXMLHandler> m_xmlHandler;
    // The class each name met in this read gave (none for a name the toolkit does not know): a
    // section names a handful of classes many thousands of times.
    std::vector<std::pair<wxString, wxClassInfo*>> m_classesByName;

    wxDECLARE_NO_COPY_CLASS(wxRichTextBinaryIO);
};
