#pragma once

// A concrete rich-text document kind as the application's kinds write it (content block, legacy
// text and cached counts in the document's stream), and a storage that keeps each document's
// stream in memory, so that storing and loading go through the project as they do in a real one.

#include "framework/ProjectTestSupport.h"
#include "framework/tsView.h"
#include "richtextutils/tsRichTextDocument.h"
#include "richtextutils/tsRichTextDocumentView.h"

#include <wx/datstrm.h>
#include <wx/mstream.h>

#include <map>
#include <string>
#include <vector>

namespace quobe::test {

class StoredRichTextDocument : public tsRichTextDocument
{
public:
    explicit StoredRichTextDocument(const wxString& title = wxString()) : tsRichTextDocument(title) {}

    wxRichTextStyleSheet* GetStyleSheet() override { return m_styleSheet; }
    wxRichTextStyleSheet* GetProjectStyleSheet() override { return m_projectSheet; }
    bool KeepsCountsInRecord() const override { return true; }

    bool WriteContent(wxOutputStream& stream) override
    {
        wxDataOutputStream data(stream);
        data.Write32(static_cast<wxUint32>(GetContentVersion()));
        data.Write32(static_cast<wxUint32>(GetCachedWordCount()));
        data.Write32(static_cast<wxUint32>(GetCachedCharacterCount()));
        const wxScopedCharBuffer text = m_text.utf8_str();
        data.Write32(static_cast<wxUint32>(text.length()));
        stream.Write(text.data(), text.length());
        GetContent().Write(stream, data);
        return stream.IsOk();
    }
    bool ReadContent(wxInputStream& stream) override
    {
        wxDataInputStream data(stream);
        SetContentVersion(static_cast<int>(data.Read32()));
        const int words = static_cast<int>(data.Read32());
        const int characters = static_cast<int>(data.Read32());
        SetCachedCounts(words, characters);
        const wxUint32 length = data.Read32();
        std::string text(length, '\0');
        if (length > 0)
            stream.Read(&text[0], length);
        m_text = wxString::FromUTF8(text.data(), text.size());
        GetContent().Read(stream, data);
        return true;
    }

    wxRichTextStyleSheet* m_projectSheet = nullptr;

private:
    wxDECLARE_DYNAMIC_CLASS(StoredRichTextDocument);
};

// Keeps every saved document's stream by id; loading reads it back and marks the content loaded.
class MemoryStorage : public RecordingStorage
{
public:
    bool LoadDocument(tsProjectManager*, tsProject*, tsDocument* document) override
    {
        ++m_loads;
        const auto found = m_streams.find(document->GetId());
        if (found != m_streams.end()) {
            wxMemoryInputStream stream(found->second.data(), found->second.size());
            if (!document->ReadContent(stream))
                return false;
        }
        document->SetLoaded(true);
        return true;
    }
    bool SaveDocument(tsProjectManager*, tsProject*, tsDocument* document, int) override
    {
        ++m_saves;
        wxMemoryOutputStream stream;
        if (!document->WriteContent(stream))
            return false;
        std::vector<char>& bytes = m_streams[document->GetId()];
        bytes.resize(stream.GetLength());
        stream.CopyTo(bytes.data(), bytes.size());
        document->SetModified(false);
        return true;
    }

    std::map<int, std::vector<char>> m_streams;
    int m_loads = 0;
    int m_saves = 0;
};

class PlainView : public tsView
{
public:
    PlainView() : tsView(wxT("test")) {}
    bool Activate() override { return true; }
    bool CreateWindow(wxWindow*) override { return true; }
    bool DestroyWindow() override { return true; }
    bool SetFocus() override { return true; }
    bool ResetContent() override { return true; }
};

// A rich-text view without windows: its editor is the buffer given (null: not made yet), and it
// records the sheets it is asked to apply and merge.
class FakeRichTextView : public tsRichTextDocumentView
{
public:
    explicit FakeRichTextView(wxRichTextBuffer* editor = nullptr) : m_editor(editor) {}
    bool CreateWindow(wxWindow*) override { return true; }
    wxRichTextBuffer* GetEditorBuffer() const override { return m_editor; }
    bool MergeAutomaticStyles(wxRichTextStyleSheet* sheet) override
    {
        m_merged.push_back(sheet);
        return true;
    }
    void ApplyStyleSheet(wxRichTextStyleSheet* sheet) override
    {
        m_applied.push_back(sheet);
        if (m_appliedLog)
            m_appliedLog->emplace_back(this, sheet);
    }

    wxRichTextBuffer* m_editor;
    std::vector<wxRichTextStyleSheet*> m_applied;
    // When set, also gets every sheet applied, in order across the views sharing it.
    std::vector<std::pair<tsView*, wxRichTextStyleSheet*>>* m_appliedLog = nullptr;
    std::vector<wxRichTextStyleSheet*> m_merged;
};

} // namespace quobe::test

namespace quobe::test {

// The stored form of the buffer as it stands.
inline std::vector<unsigned char> BinaryOf(wxRichTextBuffer& buffer)
{
    wxRichTextBinaryStorage storage;
    storage.Store(&buffer, false);
    return std::vector<unsigned char>(storage.GetData(), storage.GetData() + storage.GetLength());
}

inline std::vector<unsigned char> BinaryOf(const wxRichTextBinaryStorage& storage)
{
    return std::vector<unsigned char>(storage.GetData(), storage.GetData() + storage.GetLength());
}

} // namespace quobe::test
