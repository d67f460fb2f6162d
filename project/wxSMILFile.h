#pragma once

// Media overlays: the timing trees that synchronise a book's text with recorded or spoken audio.
// A node is a sequence or a parallel group of a text element and an audio clip; a file is one
// overlay (one SMIL document, or one timing set read from a label file); a bundle is the named
// set of timing sets a section keeps. All three are value records: copies are deep and every list
// owns its elements. They are kept as keyed records, one per object, in pre-order.

#include <wx/datstrm.h>
#include <wx/object.h>
#include <wx/stream.h>
#include <wx/string.h>

#include <map>
#include <memory>
#include <vector>

class wxSMILNode;
class wxSMILFile;
class wxTextOutputStream;

// Owns its nodes; adding stores a deep copy of the given node.
class wxSMILNodeArray
{
public:
    wxSMILNodeArray() = default;
    wxSMILNodeArray(const wxSMILNodeArray&) = delete;
    wxSMILNodeArray& operator=(const wxSMILNodeArray&) = delete;

    size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    wxSMILNode& operator[](size_t index) const { return *m_items[index]; }
    wxSMILNode& Item(size_t index) const { return *m_items[index]; }
    wxSMILNode& Add(const wxSMILNode& node);
    wxSMILNode& Insert(const wxSMILNode& node, size_t index);
    void RemoveAt(size_t index);
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<wxSMILNode>> m_items;
};

class wxSMILNode : public wxObject
{
public:
    enum
    {
        Sequence = 0,
        Parallel = 1
    };

    wxSMILNode() = default;
    wxSMILNode(const wxSMILNode& other) : wxObject() { Copy(other); }
    wxSMILNode& operator=(const wxSMILNode& other)
    {
        if (this != &other)
            Copy(other);
        return *this;
    }
    ~wxSMILNode() override = default;

    void Copy(const wxSMILNode& other);
    bool operator==(const wxSMILNode& other) const;
    bool operator!=(const wxSMILNode& other) const { return !(*this == other); }

    // Stores a deep copy and returns it.
    wxSMILNode& AddChild(const wxSMILNode& node) { return m_children.Add(node); }
    // Removes childless sequences, bottom-up; parallel groups always stay.
    void Prune();

    // One record, then the records of the children. True.
    bool Save(wxOutputStream& stream, wxDataOutputStream& dataStream) const;
    // Reads what Save wrote; a cut-short stream leaves what was read. True.
    bool Load(wxInputStream& stream, wxDataInputStream& dataStream);

    // The node as a SMIL element indented by two blanks a level, then its children. Flags:
    // wxSMILFile::DaisyDialect (no Epub attributes), wxSMILFile::WithDeclaration. True.
    bool WriteSMIL(wxTextOutputStream& stream, int level, int flags) const;

    double m_clipStart = 0.0;
    double m_clipEnd = 0.0;
    // The text element's id in the text file; the clip's label in a timing set.
    wxString m_targetId;
    wxString m_targetFileName;
    wxString m_mediaFileName;
    wxString m_id;
    int m_type = Sequence;
    wxString m_epubType;
    wxSMILNodeArray m_children;

private:
    friend class wxSMILFile;
    // False when the data ended or was damaged before the node was complete.
    bool LoadRecords(wxInputStream& stream, wxDataInputStream& dataStream, int depth);
};

// A SMIL clock value "h:mm:ss.fff", whatever the locale.
wxString FormatClockValue(double seconds);

class wxSMILFile : public wxObject
{
public:
    // Flags of the writers.
    static const int DaisyDialect = 1;
    static const int WithDeclaration = 2;

    wxSMILFile() = default;
    wxSMILFile(const wxSMILFile& other) : wxObject() { Copy(other); }
    wxSMILFile& operator=(const wxSMILFile& other)
    {
        if (this != &other)
            Copy(other);
        return *this;
    }
    ~wxSMILFile() override = default;

    // The root and the texts and duration; the index is left as it is.
    void Copy(const wxSMILFile& other);
    bool operator==(const wxSMILFile& other) const;
    bool operator!=(const wxSMILFile& other) const { return !(*this == other); }

    // The top-level node labelled exactly so (through the index when it has entries); none when
    // there is none. Deeper nodes are never found.
    wxSMILNode* FindNode(const wxString& label);
    void BuildIndex();
    void ClearIndex() { m_index.clear(); }
    // A root whose only child is a sequence with an Epub type (the root's own, or the root having
    // none) becomes that child. True when the root was replaced.
    bool CollapseRoot();

    bool Save(wxOutputStream& stream, wxDataOutputStream& dataStream) const;
    bool Load(wxInputStream& stream, wxDataInputStream& dataStream);

    // The whole SMIL document (flags as for the nodes). True.
    bool WriteSMIL(wxTextOutputStream& stream, int flags) const;
    // As UTF-8 without a byte-order mark. True also when the file cannot be made (the file layer
    // logs that).
    bool WriteSMILFile(const wxString& path, int flags) const;
    // Label files: one clip a line, start and end in seconds and the label, separated by tabs.
    // Loading replaces the clips (lines of other shapes are skipped); false, with the clips as
    // they were, when the file cannot be read. Saving writes the times with three decimals.
    bool LoadLabelFile(const wxString& path);
    bool SaveLabelFile(const wxString& path) const;

    wxSMILNode m_root;
    wxString m_mediaFileName;
    wxString m_labelFileName;
    wxString m_name;
    wxString m_language;
    double m_duration = 0.0;
    // Only for writing a talking book's overlay: the book's identifier and the time of the book
    // spoken before this overlay. Neither is stored.
    wxString m_uid;
    double m_elapsedTime = 0.0;

private:
    friend class wxSMILFileBundle;
    bool LoadRecords(wxInputStream& stream, wxDataInputStream& dataStream);

    // Not owned: the top-level nodes by target id, valid until they change.
    std::map<wxString, wxSMILNode*> m_index;
};

// Owns its files; adding stores a deep copy.
class wxSMILFileArray
{
public:
    wxSMILFileArray() = default;
    wxSMILFileArray(const wxSMILFileArray&) = delete;
    wxSMILFileArray& operator=(const wxSMILFileArray&) = delete;

    size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    wxSMILFile& operator[](size_t index) const { return *m_items[index]; }
    wxSMILFile& Item(size_t index) const { return *m_items[index]; }
    wxSMILFile& Add(const wxSMILFile& file);
    void RemoveAt(size_t index);
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<wxSMILFile>> m_items;
};

class wxSMILFileBundle : public wxObject
{
public:
    wxSMILFileBundle() = default;
    wxSMILFileBundle(const wxSMILFileBundle& other) : wxObject() { Copy(other); }
    wxSMILFileBundle& operator=(const wxSMILFileBundle& other)
    {
        if (this != &other)
            Copy(other);
        return *this;
    }
    ~wxSMILFileBundle() override = default;

    void Copy(const wxSMILFileBundle& other);
    bool operator==(const wxSMILFileBundle& other) const;
    bool operator!=(const wxSMILFileBundle& other) const { return !(*this == other); }

    // The first file's node of that label, with the file that holds it; none when no file has it.
    wxSMILNode* FindNode(const wxString& label, wxSMILFile** file = nullptr);

    bool Save(wxOutputStream& stream, wxDataOutputStream& dataStream) const;
    bool Load(wxInputStream& stream, wxDataInputStream& dataStream);

    wxSMILFileArray m_files;
    wxString m_id;
    wxString m_name;
    wxString m_smilFileName;
};
