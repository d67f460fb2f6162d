/*
 * Keeps audio timing trees in memory, stores them as keyed record groups, and writes them as SMIL
 * documents or tab-separated label files. A bundle holds files, a file holds a root node and nodes
 * hold children, so copying, comparing, saving and loading run down that chain. Saving puts an
 * object's fields and child count in one group and the children's groups after it; loading reads
 * the count, then asks for that many children and stops at the first incomplete one. Label lookup
 * can use an index of pointers into the tree, which must be cleared or rebuilt when the top-level
 * nodes change.
 */
#include "project/wxSMILFile.h"

#include "foundation/RecordValues.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextConversions.h"
#include "foundation/wxVariantStream.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/strconv.h>
#include <wx/tokenzr.h>
#include <wx/txtstrm.h>
#include <wx/wfstream.h>

#include <cmath>

namespace {

// Deeper trees than this come only from damaged data; reading them would exhaust the stack.
const int kMaxDepth = 512;

// Takes whole-number records as well, so a time stored as a long still loads.
double RecordDouble(const wxVariant& record)
{
    if (record.GetType() == "double")
        return record.GetDouble();
    return static_cast<double>(RecordLong(record));
}

// Values come from the project's own records (ids, file names, Epub types), made safe before.
wxString SMILAttribute(const wxString& name, const wxString& value)
{
    // Starts with the blank that parts it from the text before, so callers can chain attributes
    // straight after an element name.
    return " " + name + "=\"" + value + "\"";
}

} // namespace

// Splits whole milliseconds by division and remainder. For 3725.5 seconds millis is 3725500: hours
// 1, minutes 62 % 60 = 2, rest 5500, which gives "1:02:05.500". For 59.9996 the rounding gives
// 60000 first, so the result is "0:01:00.000". Hours are not padded and do not wrap at 24.
wxString FormatClockValue(double seconds)
{
    // The negated test also catches NaN, for which the comparison is false; it becomes zero just
    // as a negative time does.
    if (!(seconds >= 0.0))
        seconds = 0.0;
    // Whole milliseconds first, so that rounding can never give "60.000" seconds.
    const long long millis = std::llround(seconds * 1000.0);
    const long long hours = millis / 3600000;
    const long long minutes = (millis / 60000) % 60;
    const long long rest = millis % 60000;
    return wxString::Format("%lld:%02lld:%02lld.%03lld", hours, minutes, rest / 1000, rest % 1000);
}

// Each node has its own allocation, so the returned reference and pointers held in an index
// survive growth of the vector. They end when the node is removed or the list is cleared.
wxSMILNode& wxSMILNodeArray::Add(const wxSMILNode& node)
{
    m_items.push_back(std::make_unique<wxSMILNode>(node));
    return *m_items.back();
}

// An index past the end is lowered to the count, so the node is appended: index 9 in a list of 3
// inserts at 3.
wxSMILNode& wxSMILNodeArray::Insert(const wxSMILNode& node, size_t index)
{
    if (index > m_items.size())
        index = m_items.size();
    return **m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(index),
                            std::make_unique<wxSMILNode>(node));
}

// An index out of range is ignored. Later nodes move down by one, which a loop that removes while
// counting up must allow for.
void wxSMILNodeArray::RemoveAt(size_t index)
{
    if (index < m_items.size())
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
}

// Replaces the fields and the whole subtree by deep copies. The plain fields are taken first,
// while the other node surely still exists, because clearing the children may destroy it.
void wxSMILNode::Copy(const wxSMILNode& other)
{
    if (this == &other)
        return;
    m_clipStart = other.m_clipStart;
    m_clipEnd = other.m_clipEnd;
    m_targetId = other.m_targetId;
    m_targetFileName = other.m_targetFileName;
    m_mediaFileName = other.m_mediaFileName;
    m_id = other.m_id;
    m_type = other.m_type;
    m_epubType = other.m_epubType;
    // Copied before the old children go: the other node may be one of them.
    std::vector<std::unique_ptr<wxSMILNode>> children;
    for (size_t i = 0; i < other.m_children.GetCount(); ++i)
        children.push_back(std::make_unique<wxSMILNode>(other.m_children[i]));
    m_children.Clear();
    for (auto& child : children)
        m_children.Add(*child);
}

// Compares whole subtrees in order. The child counts are checked first, so one index is valid for
// both lists in the loop. Clip times must be exactly equal; there is no tolerance.
bool wxSMILNode::operator==(const wxSMILNode& other) const
{
    if (m_clipStart != other.m_clipStart || m_clipEnd != other.m_clipEnd || m_targetId != other.m_targetId ||
        m_targetFileName != other.m_targetFileName || m_mediaFileName != other.m_mediaFileName ||
        m_id != other.m_id || m_epubType != other.m_epubType || m_type != other.m_type ||
        m_children.GetCount() != other.m_children.GetCount())
        return false;
    for (size_t i = 0; i < m_children.GetCount(); ++i)
        if (m_children[i] != other.m_children[i])
            return false;
    return true;
}

// Children are pruned before they are tested, so a sequence that loses its last child goes in the
// same call. With an empty sequence inside another sequence, the inner one is removed first and
// then the outer one, now empty. The node on which this is called stays, even when it ends up
// without children.
void wxSMILNode::Prune()
{
    for (size_t i = 0; i < m_children.GetCount(); ++i)
        m_children[i].Prune();
    // The index stays put after a removal because the next child has moved into that place.
    for (size_t i = 0; i < m_children.GetCount();) {
        if (m_children[i].m_children.IsEmpty() && m_children[i].m_type == Sequence)
            m_children.RemoveAt(i);
        else
            ++i;
    }
}

// Writes the node's own group, closed by the end record, before the groups of its children. The
// child count must be in that first group, since it is what tells LoadRecords how many groups
// follow. Record names are the stored format and have to match those LoadRecords looks for.
bool wxSMILNode::Save(wxOutputStream& stream, wxDataOutputStream& dataStream) const
{
    WriteNamedString(m_targetId, "target-id", stream, dataStream);
    WriteNamedString(m_targetFileName, "target-filename", stream, dataStream);
    WriteNamedString(m_mediaFileName, "media-filename", stream, dataStream);
    WriteNamedString(m_id, "id", stream, dataStream);
    WriteNamedLong(m_type, "type", stream, dataStream);
    WriteNamedString(m_epubType, "epub-type", stream, dataStream);
    WriteNamedDouble(m_clipStart, "clip-start", stream, dataStream);
    WriteNamedDouble(m_clipEnd, "clip-end", stream, dataStream);
    WriteNamedLong(static_cast<long>(m_children.GetCount()), "child-count", stream, dataStream);
    WriteVariantRecordEnd(stream, dataStream);
    for (size_t i = 0; i < m_children.GetCount(); ++i)
        m_children[i].Save(stream, dataStream);
    return true;
}

bool wxSMILNode::Load(wxInputStream& stream, wxDataInputStream& dataStream)
{
    LoadRecords(stream, dataStream, 0);
    return true;
}

// Reads one group into the fields, then calls itself for each announced child. Records may come in
// whatever order within the group, unknown names are skipped, and a field without a record keeps
// the value it had.
bool wxSMILNode::LoadRecords(wxInputStream& stream, wxDataInputStream& dataStream, int depth)
{
    long childCount = 0;
    const bool complete = ReadRecordGroup(stream, dataStream, [&](const wxVariant& record) {
        const wxString name = record.GetName();
        if (name == "target-id")
            m_targetId = RecordString(record);
        else if (name == "target-filename")
            m_targetFileName = RecordString(record);
        else if (name == "media-filename")
            m_mediaFileName = RecordString(record);
        else if (name == "id")
            m_id = RecordString(record);
        else if (name == "type")
            m_type = RecordInt(record);
        else if (name == "epub-type")
            m_epubType = RecordString(record);
        else if (name == "clip-start")
            m_clipStart = RecordDouble(record);
        else if (name == "clip-end")
            m_clipEnd = RecordDouble(record);
        else if (name == "child-count")
            childCount = RecordLong(record);
    });
    // Old children go even when the group was cut short, so new fields are not mixed with an
    // earlier tree.
    m_children.Clear();
    // A node at depth 512 still gets its own fields, but its children stay unread. False then
    // travels up through the callers, which stop too, because the stream no longer stands where
    // their next child begins.
    if (!complete || depth >= kMaxDepth)
        return false;
    // A count is believed only as far as complete children arrive.
    for (long i = 0; i < childCount; ++i) {
        wxSMILNode child;
        const bool childComplete = child.LoadRecords(stream, dataStream, depth + 1);
        // Added before the result is tested, so a partly read child is kept with the fields and
        // children it received.
        m_children.Add(child);
        if (!childComplete)
            return false;
    }
    return true;
}

// The index is not carried over because its pointers lead into the other file's nodes; a copy that
// wants one has to build its own.
void wxSMILFile::Copy(const wxSMILFile& other)
{
    if (this == &other)
        return;
    m_root.Copy(other.m_root);
    m_mediaFileName = other.m_mediaFileName;
    m_labelFileName = other.m_labelFileName;
    m_duration = other.m_duration;
    m_language = other.m_language;
    m_name = other.m_name;
    m_uid = other.m_uid;
    m_elapsedTime = other.m_elapsedTime;
}

// Leaves out m_uid, m_elapsedTime and the index, so files that differ just in these count as
// equal.
bool wxSMILFile::operator==(const wxSMILFile& other) const
{
    return m_root == other.m_root && m_mediaFileName == other.m_mediaFileName &&
           m_labelFileName == other.m_labelFileName && m_name == other.m_name &&
           m_duration == other.m_duration && m_language == other.m_language;
}

// An index with entries is trusted completely: a label missing from it gives null with no scan of
// the nodes. After adding a top-level node, rebuild or clear the index, or the new node will not
// be found. Without entries the nodes are searched in order and the first match is returned.
wxSMILNode* wxSMILFile::FindNode(const wxString& label)
{
    if (!m_index.empty()) {
        const auto found = m_index.find(label);
        return found == m_index.end() ? nullptr : found->second;
    }
    for (size_t i = 0; i < m_root.m_children.GetCount(); ++i)
        if (m_root.m_children[i].m_targetId == label)
            return &m_root.m_children[i];
    return nullptr;
}

// Stores pointers to nodes owned by the root, so removing or replacing those nodes leaves stale
// entries until the index is cleared or built again. When ids repeat, the later node takes the
// entry.
void wxSMILFile::BuildIndex()
{
    m_index.clear();
    for (size_t i = 0; i < m_root.m_children.GetCount(); ++i)
        m_index[m_root.m_children[i].m_targetId] = &m_root.m_children[i];
}

// Lifts the single child into the root's place, with all its fields and children. A root without
// an Epub type gives way to a "chapter" sequence, but a root typed "bodymatter" keeps such a child
// below it, because replacing it would lose the root's own type.
bool wxSMILFile::CollapseRoot()
{
    if (m_root.m_children.GetCount() != 1)
        return false;
    const wxSMILNode& child = m_root.m_children[0];
    if (!m_root.m_epubType.empty() && m_root.m_epubType != child.m_epubType)
        return false;
    if (child.m_epubType.empty() || child.m_type != wxSMILNode::Sequence)
        return false;
    const wxSMILNode copy(child);
    m_root.Copy(copy);
    // The indexed child was destroyed when the root took over its content.
    m_index.clear();
    return true;
}

// Of the root only the children are stored, not its type, ids or Epub type. LoadRecords therefore
// gives back a root with default fields.
bool wxSMILFile::Save(wxOutputStream& stream, wxDataOutputStream& dataStream) const
{
    WriteNamedString(m_mediaFileName, "media-filename", stream, dataStream);
    WriteNamedString(m_labelFileName, "label-filename", stream, dataStream);
    WriteNamedString(m_name, "name", stream, dataStream);
    WriteNamedDouble(m_duration, "duration", stream, dataStream);
    WriteNamedString(m_language, "language", stream, dataStream);
    WriteNamedLong(static_cast<long>(m_root.m_children.GetCount()), "child-count", stream, dataStream);
    WriteVariantRecordEnd(stream, dataStream);
    for (size_t i = 0; i < m_root.m_children.GetCount(); ++i)
        m_root.m_children[i].Save(stream, dataStream);
    return true;
}

bool wxSMILFile::Load(wxInputStream& stream, wxDataInputStream& dataStream)
{
    LoadRecords(stream, dataStream);
    return true;
}

bool wxSMILFile::LoadRecords(wxInputStream& stream, wxDataInputStream& dataStream)
{
    // Root and index are reset together, before reading, because the index points into the old
    // tree. An incomplete stream thus still discards the earlier nodes.
    m_root = wxSMILNode();
    m_index.clear();
    long childCount = 0;
    const bool complete = ReadRecordGroup(stream, dataStream, [&](const wxVariant& record) {
        const wxString name = record.GetName();
        if (name == "media-filename")
            m_mediaFileName = RecordString(record);
        else if (name == "label-filename")
            m_labelFileName = RecordString(record);
        else if (name == "name")
            m_name = RecordString(record);
        else if (name == "duration")
            m_duration = RecordDouble(record);
        else if (name == "language")
            m_language = RecordString(record);
        else if (name == "child-count")
            childCount = RecordLong(record);
    });
    if (!complete)
        return false;
    for (long i = 0; i < childCount; ++i) {
        wxSMILNode child;
        // Depth starts at 1 since the root itself counts as level 0.
        const bool childComplete = child.LoadRecords(stream, dataStream, 1);
        m_root.AddChild(child);
        if (!childComplete)
            return false;
    }
    return true;
}

wxSMILFile& wxSMILFileArray::Add(const wxSMILFile& file)
{
    m_items.push_back(std::make_unique<wxSMILFile>(file));
    return *m_items.back();
}

void wxSMILFileArray::RemoveAt(size_t index)
{
    if (index < m_items.size())
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
}

void wxSMILFileBundle::Copy(const wxSMILFileBundle& other)
{
    if (this == &other)
        return;
    m_files.Clear();
    for (size_t i = 0; i < other.m_files.GetCount(); ++i)
        m_files.Add(other.m_files[i]);
    m_id = other.m_id;
    m_name = other.m_name;
    m_smilFileName = other.m_smilFileName;
}

bool wxSMILFileBundle::operator==(const wxSMILFileBundle& other) const
{
    if (m_files.GetCount() != other.m_files.GetCount() || m_id != other.m_id || m_name != other.m_name ||
        m_smilFileName != other.m_smilFileName)
        return false;
    for (size_t i = 0; i < m_files.GetCount(); ++i)
        if (m_files[i] != other.m_files[i])
            return false;
    return true;
}

// Files are asked in list order, and each uses its own index if that has entries. The file pointer
// is set on failure too, to null, so a caller need not initialise it.
wxSMILNode* wxSMILFileBundle::FindNode(const wxString& label, wxSMILFile** file)
{
    for (size_t i = 0; i < m_files.GetCount(); ++i) {
        if (wxSMILNode* node = m_files[i].FindNode(label)) {
            if (file)
                *file = &m_files[i];
            return node;
        }
    }
    if (file)
        *file = nullptr;
    return nullptr;
}

bool wxSMILFileBundle::Save(wxOutputStream& stream, wxDataOutputStream& dataStream) const
{
    WriteNamedString(m_id, "id", stream, dataStream);
    WriteNamedString(m_name, "name", stream, dataStream);
    WriteNamedString(m_smilFileName, "smil-filename", stream, dataStream);
    WriteNamedLong(static_cast<long>(m_files.GetCount()), "child-count", stream, dataStream);
    WriteVariantRecordEnd(stream, dataStream);
    for (size_t i = 0; i < m_files.GetCount(); ++i)
        m_files[i].Save(stream, dataStream);
    return true;
}

// The old files go first, while the id and names keep their values if the stream has no record for
// them. True is returned for a short stream as well.
bool wxSMILFileBundle::Load(wxInputStream& stream, wxDataInputStream& dataStream)
{
    m_files.Clear();
    long childCount = 0;
    const bool complete = ReadRecordGroup(stream, dataStream, [&](const wxVariant& record) {
        const wxString name = record.GetName();
        if (name == "id")
            m_id = RecordString(record);
        else if (name == "name")
            m_name = RecordString(record);
        else if (name == "smil-filename")
            m_smilFileName = RecordString(record);
        else if (name == "child-count")
            childCount = RecordLong(record);
    });
    if (!complete)
        return true;
    for (long i = 0; i < childCount; ++i) {
        wxSMILFile file;
        const bool fileComplete = file.LoadRecords(stream, dataStream);
        // A partly read file is kept, but reading ends there, since the stream position no longer
        // marks the start of a file's group.
        m_files.Add(file);
        if (!fileComplete)
            break;
    }
    return true;
}

// Reads and decodes the whole file before touching the clips, so the early failures leave them as
// they were. An empty file is not a failure: it leaves no clips and gives true.
bool wxSMILFile::LoadLabelFile(const wxString& path)
{
    wxFFile file;
    // Checking for the file first keeps Open from logging an error when it is simply missing.
    if (!wxFileExists(path) || !file.Open(path, "rb"))
        return false;
    wxString text;
    const wxFileOffset length = file.Length();
    if (length > 0) {
        wxMemoryBuffer bytes;
        const size_t size = static_cast<size_t>(length);
        if (file.Read(bytes.GetWriteBuf(size), size) != size)
            return false;
        bytes.UngetWriteBuf(size);
        const auto* data = static_cast<const unsigned char*>(bytes.GetData());
        // The byte-order mark picks the decoder and is skipped: FF FE for UTF-16 little-endian, FE
        // FF for big-endian, EF BB BF for UTF-8. Text without a mark is read as UTF-8.
        if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE)
            text = wxString(reinterpret_cast<const char*>(data + 2), wxMBConvUTF16LE(), size - 2);
        else if (size >= 2 && data[0] == 0xFE && data[1] == 0xFF)
            text = wxString(reinterpret_cast<const char*>(data + 2), wxMBConvUTF16BE(), size - 2);
        else if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF)
            text = wxString::FromUTF8(reinterpret_cast<const char*>(data + 3), size - 3);
        else
            text = wxString::FromUTF8(reinterpret_cast<const char*>(data), size);
    }
    m_root.m_children.Clear();
    m_index.clear();
    // Both characters are delimiters and runs of them count as one, so lines may end in CR, LF or
    // both, and blank lines vanish.
    wxStringTokenizer lines(text, "\r\n", wxTOKEN_STRTOK);
    while (lines.HasMoreTokens()) {
        wxString line = lines.GetNextToken();
        line.Trim(true).Trim(false);
        // A line "0.500", tab, "1.250", tab, "para1" becomes a clip from 0.5 to 1.25 with the
        // target id "para1".
        const wxArrayString fields = TokenizeTrimmed(line, "\t");
        if (fields.GetCount() != 3)
            continue;
        wxSMILNode clip;
        clip.m_clipStart = StringToDouble(fields[0]);
        clip.m_clipEnd = StringToDouble(fields[1]);
        clip.m_targetId = fields[2];
        m_root.AddChild(clip);
    }
    return true;
}

// Writes the top-level nodes alone; anything nested below them is left out. FromCDouble uses a
// decimal point in every locale, so 1.23456 becomes "1.235" wherever the file is made.
bool wxSMILFile::SaveLabelFile(const wxString& path) const
{
    wxFFileOutputStream file(path, "wb");
    if (!file.IsOk())
        return false;
    // The text stream makes the line ends, so the file below is opened in binary mode; in text
    // mode Windows would add a second carriage return.
    wxTextOutputStream text(file, wxEOL_NATIVE, wxConvUTF8);
    for (size_t i = 0; i < m_root.m_children.GetCount(); ++i) {
        const wxSMILNode& clip = m_root.m_children[i];
        text << wxString::FromCDouble(clip.m_clipStart, 3) << "\t" << wxString::FromCDouble(clip.m_clipEnd, 3)
             << "\t" << clip.m_targetId << endl;
    }
    text.Flush();
    // Closing can still fail while buffered data is written, so its result is the one returned.
    return file.Close();
}

// Writes the opening tag, then for a parallel group its text and audio, then the children one
// level deeper, and the closing tag. Attribute order is fixed: id, text reference, Epub type.
bool wxSMILNode::WriteSMIL(wxTextOutputStream& stream, int level, int flags) const
{
    const wxString indent(' ', static_cast<size_t>(2 * level));
    const wxString name = m_type == Sequence ? "seq" : "par";
    const bool daisy = (flags & wxSMILFile::DaisyDialect) != 0;
    // An Epub 3 sequence must name the element it reads, with a fragment; one that stands for no
    // element of its own gives its children to the sequence around it.
    if (!daisy && m_type != Parallel && m_targetId.empty()) {
        // The children keep this node's level, because no element is written around them.
        for (size_t i = 0; i < m_children.GetCount(); ++i)
            m_children[i].WriteSMIL(stream, level, flags);
        return true;
    }
    wxString line = indent + "<" + name;
    if (!m_id.empty())
        line << SMILAttribute("id", m_id);
    // The target id cannot be empty here: an Epub sequence without one has already returned above.
    if (!m_targetFileName.empty() && m_type != Parallel && !daisy)
        line << SMILAttribute("epub:textref", m_targetFileName + "#" + m_targetId);
    if (!m_epubType.empty() && !daisy)
        line << SMILAttribute("epub:type", m_epubType);
    stream << line << ">" << endl;
    // The audio depends on the text: a parallel group without a target id gets neither and holds
    // just its children.
    if (m_type == Parallel && !m_targetId.empty()) {
        const wxString inner(' ', static_cast<size_t>(2 * level + 2));
        stream << inner << "<text" << SMILAttribute("src", m_targetFileName + "#" + m_targetId) << "/>"
               << endl;
        if (!m_mediaFileName.empty())
            stream << inner << "<audio" << SMILAttribute("src", m_mediaFileName)
                   << SMILAttribute("clipBegin", FormatClockValue(m_clipStart))
                   << SMILAttribute("clipEnd", FormatClockValue(m_clipEnd)) << "/>" << endl;
    }
    for (size_t i = 0; i < m_children.GetCount(); ++i)
        m_children[i].WriteSMIL(stream, level + 1, flags);
    stream << indent << "</" << name << ">" << endl;
    return true;
}

// The two flags act separately: WithDeclaration adds the prolog, DaisyDialect picks the namespace
// and permits the language and the head.
bool wxSMILFile::WriteSMIL(wxTextOutputStream& stream, int flags) const
{
    if (flags & WithDeclaration) {
        stream << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" << endl;
        stream << "<!DOCTYPE smil PUBLIC \"-//NISO//DTD dtbsmil 2005-2//EN\" "
                  "\"http://www.daisy.org/z3986/2005/dtbsmil-2005-2.dtd\">"
               << endl;
    }
    wxString start = "<smil";
    if (flags & DaisyDialect) {
        start << SMILAttribute("xmlns", "http://www.w3.org/2001/SMIL20/");
    } else {
        start << SMILAttribute("xmlns", "http://www.w3.org/ns/SMIL")
              << SMILAttribute("xmlns:epub", "http://www.idpf.org/2007/ops")
              << SMILAttribute("version", "3.0");
    }
    // The media-overlay schema of Epub 3 has no language on its root.
    if (!m_language.empty() && (flags & DaisyDialect))
        start << SMILAttribute("xml:lang", m_language);
    stream << start << ">" << endl;
    // A talking-book player finds the book an overlay belongs to, and where in the book's time it
    // starts, in its head.
    if ((flags & DaisyDialect) && !m_uid.empty()) {
        wxString uid = m_uid;
        // The ampersand must be replaced first, or those brought in by the other two replacements
        // would be escaped again. The quote is replaced because the value stands in a
        // double-quoted attribute.
        uid.Replace("&", "&amp;");
        uid.Replace("<", "&lt;");
        uid.Replace("\"", "&quot;");
        stream << "  <head>" << endl
               << "    <meta name=\"dtb:uid\" content=\"" << uid << "\"/>" << endl
               << "    <meta name=\"dtb:totalElapsedTime\" content=\"" << FormatClockValue(m_elapsedTime) << "\"/>"
               << endl
               << "  </head>" << endl;
    }
    stream << "  <body>" << endl;
    // Level 2 gives four blanks, one step inside the body. The root follows the node rules too, so
    // in Epub output a root without a target id writes no element of its own.
    m_root.WriteSMIL(stream, 2, flags);
    stream << "  </body>" << endl;
    stream << "</smil>" << endl;
    return true;
}

bool wxSMILFile::WriteSMILFile(const wxString& path, int flags) const
{
    wxFFileOutputStream file(path, "wb");
    if (!file.IsOk())
        return true;
    wxTextOutputStream text(file, wxEOL_NATIVE, wxConvUTF8);
    WriteSMIL(text, flags);
    text.Flush();
    return true;
}
