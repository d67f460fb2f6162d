/*
 * Carries a rich text buffer across the clipboard as binary bytes. On the copying side the size
 * request writes the buffer out once and the request for the bytes copies that cached result. On
 * the pasting side SetData drops what was held and restores a new buffer, which the caller takes
 * with ReleaseBuffer or leaves for the destructor. The cache is emptied whenever the buffer is
 * deleted or handed over, so the bytes always belong to the buffer held.
 */
#include "richtextutils/wxRichTextBufferBinaryDataObject.h"

#include "richtextutils/wxRichTextBinaryStorage.h"

#include <wx/richtext/richtextstyles.h>

#include <cstring>
#include <memory>

namespace {

const wxString kSubtypeProperty = wxS("ClipboardSubtype");

} // namespace

wxRichTextBufferBinaryDataObject::wxRichTextBufferBinaryDataObject(wxRichTextBuffer* buffer, int subtype)
    : wxDataObjectSimple(wxDataFormat(GetFormatName())), m_buffer(buffer),
      m_ownsStyleSheet(buffer && buffer->GetStyleSheet()), m_subtype(subtype)
{
}

wxRichTextBufferBinaryDataObject::~wxRichTextBufferBinaryDataObject()
{
    DeleteBuffer();
}

const wxChar* wxRichTextBufferBinaryDataObject::GetFormatName()
{
    return wxS("com.vantelle.quobe.richtextbinary");
}

void wxRichTextBufferBinaryDataObject::DeleteBuffer()
{
    // The sheet goes first, while the buffer can still be asked for it, and is then unset so that
    // the buffer is not destroyed holding a dangling pointer.
    if (m_buffer && m_ownsStyleSheet && m_buffer->GetStyleSheet()) {
        delete m_buffer->GetStyleSheet();
        m_buffer->SetStyleSheet(nullptr);
    }
    delete m_buffer;
    m_buffer = nullptr;
    m_ownsStyleSheet = false;
    m_bytes.SetDataLen(0);
    m_serialised = false;
}

wxRichTextBuffer* wxRichTextBufferBinaryDataObject::ReleaseBuffer()
{
    wxRichTextBuffer* buffer = m_buffer;
    m_buffer = nullptr;
    m_ownsStyleSheet = false;
    m_bytes.SetDataLen(0);
    m_serialised = false;
    return buffer;
}

wxDataFormat wxRichTextBufferBinaryDataObject::GetPreferredFormat(Direction) const
{
    return GetFormat();
}

const wxMemoryBuffer& wxRichTextBufferBinaryDataObject::Serialise() const
{
    if (m_serialised || !m_buffer)
        return m_bytes;
    // Set before the write, so a failed write is not tried again: the bytes stay empty and
    // GetDataHere answers false.
    m_serialised = true;
    wxMemoryBuffer& bytes = m_bytes;
    // The subtype travels as a property of the buffer for the length of the write only.
    m_buffer->GetProperties().SetProperty(kSubtypeProperty, static_cast<long>(m_subtype));
    wxRichTextBinaryStorage storage;
    const bool stored = storage.Store(m_buffer, true);
    // Removed whether or not the write succeeded, so a buffer released later does not carry the
    // property.
    m_buffer->GetProperties().Remove(kSubtypeProperty);
    if (stored)
        bytes.AppendData(storage.GetData(), static_cast<size_t>(storage.GetLength()));
    return m_bytes;
}

size_t wxRichTextBufferBinaryDataObject::GetDataSize() const
{
    return Serialise().GetDataLen();
}

bool wxRichTextBufferBinaryDataObject::GetDataHere(void* buf) const
{
    if (!buf || !m_buffer)
        return false;
    const wxMemoryBuffer& bytes = Serialise();
    if (bytes.GetDataLen() == 0)
        return false;
    memcpy(buf, bytes.GetData(), bytes.GetDataLen());
    return true;
}

bool wxRichTextBufferBinaryDataObject::SetData(size_t len, const void* buf)
{
    DeleteBuffer();
    if (!buf || len == 0)
        return false;
    wxRichTextBinaryStorage storage;
    if (!storage.SetBytes(buf, len))
        return false;
    auto buffer = std::make_unique<wxRichTextBuffer>();
    const bool whole = storage.Restore(buffer.get(), true);
    if (!whole) {
        // Damaged bytes are no content to paste: nothing of them is kept.
        if (wxRichTextStyleSheet* sheet = buffer->GetStyleSheet()) {
            buffer->SetStyleSheet(nullptr);
            delete sheet;
        }
        return false;
    }
    m_buffer = buffer.release();
    m_ownsStyleSheet = m_buffer->GetStyleSheet() != nullptr;
    // Bytes without the property leave the earlier subtype in place.
    if (m_buffer->GetProperties().HasProperty(kSubtypeProperty)) {
        m_subtype = static_cast<int>(m_buffer->GetProperties().GetPropertyLong(kSubtypeProperty));
        m_buffer->GetProperties().Remove(kSubtypeProperty);
    }
    return true;
}
