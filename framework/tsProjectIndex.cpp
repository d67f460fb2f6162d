// The project index stream: the project's properties and the metadata of every document of both
// trees as compact records, without any document content.

#include "framework/tsProject.h"

#include "framework/FrameworkFiles.h"
#include "framework/tsProjectManager.h"
#include "framework/tsRootDocument.h"

#include "foundation/RecordEncoding.h"
#include "foundation/wxVariantStream.h"

#include <wx/log.h>

#include <unordered_map>
#include <vector>

namespace {

// Written when the project has no magic word of its own. It contains "utf8", which is what makes
// ReadIndex decode the records as UTF-8.
const wxChar* const kDefaultMagic = wxT("tessel-utf8");

// A group is a run of records closed by an end mark; the mark is what lets ReadIndexGroup stop
// without a stored length.
bool WriteRecordGroup(const wxVariantArray& records, wxDataOutputStream& stream)
{
    // Values of other variant types have no compact form and are left out.
    for (size_t i = 0; i < records.GetCount(); ++i)
        WriteCompactVariantRecord(records[i], stream);
    return WriteCompactVariantRecordEnd(stream);
}

bool RecordLong(const wxVariant& record, long& value)
{
    // Accepts a number stored as text too, so the string "12" and the long 12 give the same id.
    if (record.GetType() == wxT("long")) {
        value = record.GetLong();
        return true;
    }
    return record.GetType() == wxT("string") && record.GetString().ToLong(&value);
}

void DestroyUnlinkedTree(tsDocument* document)
{
    // The list is copied so that deleting a child cannot disturb the loop over its siblings.
    const tsDocumentList children = document->GetChildren();
    for (tsDocument* child : children)
        DestroyUnlinkedTree(child);
    delete document;
}

// Always answers false, so that a caller can log the reason and return in one statement.
bool IndexFailure(const wxString& reason)
{
    wxLogError(wxT("tsProject::ReadIndex - %s"), reason);
    return false;
}

} // namespace

bool tsProject::WriteIndex(wxDataOutputStream& stream)
{
    // ReadIndex relies on this order: magic word, project properties, then one group for each
    // document.
    WriteRecordString(stream, m_indexMagics.IsEmpty() ? wxString(kDefaultMagic) : m_indexMagics[0],
                      wxConvUTF8);
    wxVariantArray properties;
    GetProperties(properties);
    WriteRecordGroup(properties, stream);
    if (m_dataRoot)
        WriteDocumentTree(m_dataRoot, stream);
    if (m_projectRoot)
        WriteDocumentTree(m_projectRoot, stream);
    OnIndexWritten();
    return true;
}

// Writes a document before its children, and the children in list order, which is also the order
// in which ReadIndex links them.
bool tsProject::WriteDocumentTree(tsDocument* document, wxDataOutputStream& stream)
{
    wxVariantArray records;
    document->SaveProperties(records);
    WriteRecordGroup(records, stream);
    for (tsDocument* child : document->GetChildren())
        WriteDocumentTree(child, stream);
    return true;
}

bool tsProject::ReadIndexGroup(wxDataInputStream& stream, bool utf8, wxVariantArray& records)
{
    for (;;) {
        wxVariant record;
        bool valid = true;
        // The reader answers false both at the end mark and on damaged data; only the valid flag
        // tells a complete group from a broken one.
        if (!ReadCompactRecordChecked(record, stream, utf8, valid))
            return valid;
        records.Add(record);
    }
}

bool tsProject::ReadIndex(wxInputStream& input)
{
    wxDataInputStream stream(input, wxConvUTF8);
    wxString magic;
    if (!ReadRecordString(stream, magic, wxConvUTF8))
        return IndexFailure(wxT("the stream ends before its magic word"));
    const bool utf8 = magic.Contains(wxT("utf8"));

    wxVariantArray properties;
    if (!ReadIndexGroup(stream, utf8, properties))
        return IndexFailure(wxT("the project properties are damaged or incomplete"));
    // Without a doc_count property this stays 0 and no document groups are read.
    long documentCount = 0;
    for (size_t i = 0; i < properties.GetCount(); ++i) {
        const wxVariant& property = properties[i];
        if (property.GetName() != wxT("doc_count"))
            continue;
        if (property.GetType() != wxT("long") || property.GetLong() < 0)
            return IndexFailure(wxT("the document count is not a count"));
        documentCount = property.GetLong();
    }
    // Properties are applied only after the count has passed its check, so a bad count leaves them
    // all untouched.
    for (size_t i = 0; i < properties.GetCount(); ++i)
        SetProperty(properties[i]);

    // Documents are only linked once every group has been read, so that a failure part-way can drop
    // what was made without touching either tree.
    std::unordered_map<long, tsDocument*> byId(1000);
    std::vector<tsDocument*> readList;
    // Kept apart from readList, which also holds the two roots: on failure only the documents made
    // here may be deleted.
    std::vector<tsDocument*> created;
    const auto fail = [&created](const wxString& reason) {
        for (tsDocument* document : created)
            delete document;
        return IndexFailure(reason);
    };

    for (long index = 0; index < documentCount; ++index) {
        wxVariantArray records;
        if (!ReadIndexGroup(stream, utf8, records))
            return fail(wxString::Format(wxT("document %ld of %ld is damaged or incomplete"), index + 1,
                                         documentCount));
        wxString title;
        wxString type;
        // 0 stands for "no parent" and marks the record of a root, so a record without a parent
        // entry is treated as a root too.
        long id = 0;
        long parent = 0;
        for (size_t i = 0; i < records.GetCount(); ++i) {
            wxVariant& record = records[i];
            const wxString name = record.GetName();
            if (name == wxT("title")) {
                title = record.MakeString();
            } else if (name == wxT("id")) {
                RecordLong(record, id);
            } else if (name == wxT("type")) {
                type = record.MakeString();
                if (type == wxT("folder-document")) {
                    type = wxT("html-folder-document");
                    // The record itself is replaced as well, so that LoadProperty gets the same
                    // type name as CreateDocumentOfType.
                    record = wxVariant(type, name);
                }
            } else if (name == wxT("parent")) {
                RecordLong(record, parent);
            }
        }

        if (parent != 0) {
            tsDocument* document = CreateDocumentOfType(type);
            if (!document)
                return fail(wxString::Format(wxT("no kind of document is called \"%s\""), type));
            created.push_back(document);
            document->SetProject(this);
            // The index holds no content, so the document is marked as still to be loaded.
            document->SetLoaded(false);
            for (size_t i = 0; i < records.GetCount(); ++i)
                document->LoadProperty(records[i]);
            readList.push_back(document);
            byId[id] = document;
        } else {
            tsDocument* root = type == wxT("data-document") ? static_cast<tsDocument*>(m_dataRoot)
                                                            : static_cast<tsDocument*>(m_projectRoot);
            // The record of a root this project lacks is skipped and its id not registered, so its
            // children find no parent through it.
            if (!root)
                continue;
            if (root->GetTitle() != title)
                root->SetTitle(title);
            // A root keeps its own id and place; besides its title only its folder alignment,
            // which the user chose for its page, is taken from its record.
            for (size_t i = 0; i < records.GetCount(); ++i) {
                if (records[i].GetName() == wxT("folder-vertical-alignment"))
                    root->LoadProperty(records[i]);
            }
            readList.push_back(root);
            // Registered under the id in the stream, which may differ from the root's own. If the
            // record says 3 and the live root is 1, children naming parent 3 still reach it.
            byId[id] = root;
        }
    }

    tsProjectManager* manager = tsProjectManager::Get();
    tsDocument* managerRoot = manager ? manager->GetRootDocument() : nullptr;
    std::vector<tsDocument*> unplaced;
    for (tsDocument* document : readList) {
        // The roots are not children of anything in the index; they hang directly under the
        // manager's root document, or under nothing when there is no manager.
        if (document == m_projectRoot || document == m_dataRoot) {
            document->SetParent(managerRoot);
            continue;
        }
        // If A names B as parent and B names A, A is linked under B first. B is then refused,
        // because A already lies below it, and ends up in unplaced with A beneath it.
        const auto parent = byId.find(document->GetParentId());
        // A parent that is the document itself or lies below it would make a loop no walk ends.
        if (document->GetParentId() == 0 || parent == byId.end() ||
            parent->second->IsSelfOrDescendantOf(document)) {
            unplaced.push_back(document);
            continue;
        }
        parent->second->AddChild(document, nullptr);
    }

    // A document with no parent in either tree can never be reached: nothing would show, save or
    // delete it.
    for (tsDocument* document : unplaced) {
        wxLogWarning(
            wxT("tsProject::ReadIndex - \"%s\" (id %d) has no parent in the project and was left out"),
            document->GetTitle(), document->GetId());
        // Takes along whatever was linked below the document. An unplaced document was never added
        // to a parent, so these trees do not overlap and nothing is deleted twice.
        DestroyUnlinkedTree(document);
    }
    return true;
}
