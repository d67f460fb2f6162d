#pragma once

// The program's own clipboard form of rich text: the buffer in the binary form with its style sheet,
// so that everything the program's documents can hold (special objects and their properties, boxes,
// automatic styles) comes back from a paste exactly as it was copied. Other programs never see it.

#include <wx/dataobj.h>
#include <wx/richtext/richtextbuffer.h>

class wxRichTextBufferBinaryDataObject : public wxDataObjectSimple
{
public:
    // Takes the buffer; the subtype is the copying side's own number, carried with the content.
    explicit wxRichTextBufferBinaryDataObject(wxRichTextBuffer* buffer = nullptr, int subtype = 0);
    ~wxRichTextBufferBinaryDataObject() override;

    static const wxChar* GetFormatName();

    wxRichTextBuffer* GetBuffer() const { return m_buffer; }
    // The buffer and its style sheet become the caller's.
    wxRichTextBuffer* ReleaseBuffer();
    int GetSubtype() const { return m_subtype; }

    wxDataFormat GetPreferredFormat(Direction dir = Get) const override;
    size_t GetDataSize() const override;
    bool GetDataHere(void* buf) const override;
    // False, with no buffer kept, for bytes that are not a whole buffer in the binary form.
    bool SetData(size_t len, const void* buf) override;

    size_t GetDataSize(const wxDataFormat&) const override { return GetDataSize(); }
    bool GetDataHere(const wxDataFormat&, void* buf) const override { return GetDataHere(buf); }
    bool SetData(const wxDataFormat&, size_t len, const void* buf) override { return SetData(len, buf); }

private:
    void DeleteBuffer();
    // The bytes as they go onto the clipboard; empty without a buffer.
    // The stored form, made once: the clipboard asks for the size and then for the bytes.
    const wxMemoryBuffer& Serialise() const;

    wxRichTextBuffer* m_buffer = nullptr;
    bool m_ownsStyleSheet = false;
    int m_subtype = 0;
    mutable wxMemoryBuffer m_bytes;
    mutable bool m_serialised = false;

    wxDECLARE_NO_COPY_CLASS(wxRichTextBufferBinaryDataObject);
};
