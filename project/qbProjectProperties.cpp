// The project properties record: the project's own settings behind the project index.
//
// Not yet interpreted, because the records they belong to do not exist yet: the writing-goal
// lists. The cover designs are stepped over by their form
// and kept byte for byte; from the first other such block on, the rest of the record is kept
// whole with the records that announce its blocks. A save writes both back unchanged, so a file
// written by a fuller program loses nothing here. When such a record arrives, its keys and its
// block go in at the places marked "Joins here" below, in the order the file format gives.

#include "foundation/RecordValues.h"
#include "framework/tsDocumentLoadGuard.h"
#include "project/KeepingInputStream.h"
#include "project/PageStyleFiles.h"
#include "project/ProjectAppServices.h"
#include "project/ProjectStandardStyles.h"
#include "project/qbAdvancedFindPresetCollectionSource.h"
#include "project/qbEditorObjectRegistry.h"
#include "project/qbProject.h"
#include "richtextutils/OutlineStyleStream.h"
#include "richtextutils/StyleSheetRecords.h"

#include "foundation/BoundedRead.h"
#include "foundation/wxVariantHandler.h"
#include "foundation/wxVariantStream.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>
#include <wx/zstream.h>

#include <memory>

namespace {

// Metadata properties share the record group with the project's own settings, so a prefix keeps
// the two apart. WriteMetadata puts it in front of the property name and TakeMetadata strips it
// again: a property "title" travels as "standard-metadata-property:title". Changing a prefix would
// orphan the metadata in files already written.
const char* const kStandardMetadataPrefix = "standard-metadata-property:";
const char* const kCustomMetadataPrefix = "custom-metadata-property:";

// Version of the program that writes the file, as major.minor and release.
constexpr double kProgramVersion = 3.13;
// Joined to kProgramVersion as a third part, which gives "3.13.5". IsWrittenBeforeVersion cuts
// this part off again, so a comparison of versions never sees the release.
constexpr int kProgramRelease = 5;

// Blocks in stream order; the file announces each with its "use-" flag.
enum Block
{
    // The numbers are positions in the stream, not mere labels. Reading and writing compare them
    // with "less than" to decide which blocks lie before a kept or damaged one, so a number must
    // rise with the place at which WriteProperties writes the block. The numbers themselves are
    // not stored in the file; only the flag names are.
    kBasicInfoBlock = 1,
    kEpubOptionsBlock = 2,
    kCoverDesignsBlock = 3,
    kConfigurationsBlock = 4,
    kStyleSheetsBlock = 5,
    kStringTablesBlock = 6,
    kTOCInfoBlock = 7,
    kNavMapBlock = 8,
    kIndexInfoBlock = 9,
    kFootnotesBlock = 10,
    kImportSettingsBlock = 11,
    kShortcutsBlock = 12,
    kIndexEntriesBlock = 13,
    kBulletsBlock = 14,
    kAssetsBlock = 15,
    kContentsTablesBlock = 16,
    kCustomTagsBlock = 17,
    kAccessibilityBlock = 18,
    kHtmlHelpIndexBlock = 19,
    kProjectStyleSheetBlock = 20,
    kPageStylesBlock = 21,
    kOutlineStylesBlock = 22,
    kBibliographyBlock = 23,
    kSequencesBlock = 24,
    kCodeFormatterBlock = 25,
    kSpeechProfilesBlock = 26,
    kLinkStylesBlock = 27,
    kFixedLayoutBlock = 28,
    kFindPresetsBlock = 29,
    // Number 30 is left out on purpose: it belongs to the writing goals, which have an entry in
    // kUnreadBlocks but no reader. Line numbering lies behind them, so a file that announces
    // writing goals gets its line numbering kept as bytes instead of read.
    kLineNumberingBlock = 31,
    // Greater than every block number. As the value of firstUnread it lets CanRead accept every
    // block, and as the answer of AnnouncedBlock it means that the name announces nothing.
    kNoBlock = 32
};

// The announcing flags of the blocks whose records do not exist yet and whose form is not known
// here. A file that holds one of them hides where every later block starts, so reading stops
// before the first such block and keeps the rest whole.
struct UnreadBlock
{
    // Wide, as the names read are: comparing with a narrow text converts it through the locale.
    const wxChar* flag;
    // A plain int rather than a Block, because block 30 has no enumerator. The same struct also
    // serves as the row type of the table in AnnouncedBlock.
    int block;
};

// Both TakeUnread and AnnouncedBlock search this list. The first limits how far reading goes, the
// second makes sure that the flag record is collected and written back together with the kept
// bytes.
const UnreadBlock kUnreadBlocks[] = {
    {wxS("use-writing-goals"), 30},
};

// What the keyed records announce.
struct BlockFlags
{
    // A flag starts out false because the writer leaves out the record of a block it does not
    // write. A missing record therefore means that there are no bytes for that block in the
    // stream, and trying to read it would swallow the start of the next one.
    bool basicInfo = false;
    bool epubOptions = false;
    bool coverDesigns = false;
    bool configurations = false;
    bool styleSheets = false;
    bool stringTables = false;
    bool tocInfo = false;
    bool navMap = false;
    // Tables of contents in the record: the first in blocks 7 and 8, the others in block 16.
    long tocCount = 1;
    bool indexInfo = false;
    bool indexEntries = false;
    bool footnotes = false;
    bool importSettings = false;
    bool shortcuts = false;
    bool bullets = false;
    bool assets = false;
    bool accessibility = false;
    bool htmlHelpIndex = false;
    bool customTags = false;
    bool projectStyleSheet = false;
    // Blocks 21 and 22: the page styles, then the outline styles.
    bool pageStyles = false;
    bool codeFormatterSettings = false;
    bool speechProfiles = false;
    bool sequences = false;
    bool linkStyles = false;
    bool lineNumbering = false;
    bool fixedLayoutSettings = false;
    bool findPresets = false;
    bool bibliography = false;
    // The first block announced that cannot be read yet.
    int firstUnread = kNoBlock;

    // True when the name was a flag of a block not read yet.
    bool TakeUnread(const wxString& name, bool on)
    {
        // Records may come in any order, so the smallest number wins rather than the first one
        // met. With "use-writing-goals" on, firstUnread drops from 32 to 30: block 29 can still be
        // read, block 31 cannot. A flag that is present but off is recognised too, yet limits
        // nothing.
        for (const UnreadBlock& block : kUnreadBlocks) {
            if (name == block.flag) {
                if (on && block.block < firstUnread)
                    firstUnread = block.block;
                return true;
            }
        }
        return false;
    }
    // ReadProperties also lowers firstUnread to the number of a block that turned out damaged.
    // This one test therefore stops all later blocks, whether the reason was an announcement or
    // damage.
    bool CanRead(int block) const { return block < firstUnread; }
};

// The block each announcing record stands for; "toc-count" stands for the further tables.
int AnnouncedBlock(const wxString& name)
{
    // Used in both directions: reading collects the records found here, and writing asks whether a
    // flag's block lies before the kept tail. A flag missing from this table would get kNoBlock,
    // so its record would not be kept along with a tail that holds its block. The outline styles
    // have no row, since they follow the page styles under the same flag.
    static const UnreadBlock kKnown[] = {
        {wxS("use-book-basic-info"), kBasicInfoBlock},
        {wxS("use-book-options"), kEpubOptionsBlock},
        {wxS("use-cover-designs"), kCoverDesignsBlock},
        {wxS("use-build-configurations"), kConfigurationsBlock},
        {wxS("use-style-sheets"), kStyleSheetsBlock},
        {wxS("use-string-tables"), kStringTablesBlock},
        {wxS("use-toc-info"), kTOCInfoBlock},
        {wxS("use-nav-map"), kNavMapBlock},
        {wxS("use-indexing"), kIndexInfoBlock},
        {wxS("use-footnotes"), kFootnotesBlock},
        {wxS("use-import-data"), kImportSettingsBlock},
        {wxS("use-shortcut-data"), kShortcutsBlock},
        {wxS("use-index-entries"), kIndexEntriesBlock},
        {wxS("use-bullet-info"), kBulletsBlock},
        {wxS("use-assets"), kAssetsBlock},
        {wxS("toc-count"), kContentsTablesBlock},
        {wxS("use-custom-tag-objects"), kCustomTagsBlock},
        {wxS("use-accessibility"), kAccessibilityBlock},
        {wxS("use-htmlhelp-index"), kHtmlHelpIndexBlock},
        {wxS("use-project-style-sheet"), kProjectStyleSheetBlock},
        {wxS("use-page-styles"), kPageStylesBlock},
        {wxS("use-sequence-definitions"), kSequencesBlock},
        {wxS("use-code-formatter-settings"), kCodeFormatterBlock},
        {wxS("use-speech-profiles"), kSpeechProfilesBlock},
        {wxS("use-link-styles"), kLinkStylesBlock},
        {wxS("use-line-numbering"), kLineNumberingBlock},
        {wxS("use-fixed-layout-page-data"), kFixedLayoutBlock},
        {wxS("use-find-presets"), kFindPresetsBlock},
        {wxS("use-bibliography-info"), kBibliographyBlock},
    };
    for (const UnreadBlock& block : kKnown) {
        if (name == block.flag)
            return block.block;
    }
    for (const UnreadBlock& block : kUnreadBlocks) {
        if (name == block.flag)
            return block.block;
    }
    return kNoBlock;
}

// The rest of the record, kept whole; false when it cannot be read to its end or is beyond any
// real record's size.
bool KeepRest(wxInputStream& stream, std::string& rest)
{
    // The size is tested after each chunk is added, so the text can pass the limit by at most one
    // buffer, 64 KiB, before the loop gives up. This bounds the memory a compressed stream can
    // claim when it unpacks to far more than its stored size.
    constexpr size_t kLimit = 256u * 1024u * 1024u;
    char buffer[65536];
    for (;;) {
        stream.Read(buffer, sizeof(buffer));
        const size_t read = stream.LastRead();
        // A short read is not taken for the end; only a read that brings nothing is. The last
        // error then tells the two endings apart: the end of the stream is the normal way out and
        // counts as success, a read error does not.
        if (read == 0)
            return stream.GetLastError() != wxSTREAM_READ_ERROR;
        rest.append(buffer, read);
        // On this way out, as on a read error, the text already gathered stays in rest. The
        // callers clear it, because a partial tail must not be written back.
        if (rest.size() > kLimit)
            return false;
    }
}

// WriteProperties asks this twice, once for the flag and once for the block itself. Both must get
// the same answer, or the reader would look for a block that is not there or take this one for the
// next.
bool HasAnyStyle(const wxRichTextStyleSheet& sheet)
{
    return sheet.GetParagraphStyleCount() > 0 || sheet.GetCharacterStyleCount() > 0 ||
           sheet.GetListStyleCount() > 0 || sheet.GetBoxStyleCount() > 0;
}

void WriteMetadata(wxVariantStream& records, const wxRichTextProperties& properties, const wxString& prefix)
{
    const wxRichTextVariantArray& list = properties.GetProperties();
    for (size_t i = 0; i < list.GetCount(); ++i) {
        // Works on a copy, because the name is changed below; the property in the list keeps its
        // name without the prefix.
        wxVariant record = list[i];
        // Only an empty text is left out. A number or a yes/no value is written whatever it holds,
        // since zero or false can be a real setting.
        if (record.GetType() == wxS("string") && record.GetString().empty())
            continue;
        record.SetName(prefix + record.GetName());
        records.WriteVariant(record);
    }
}

bool TakeMetadata(const wxVariant& record, const wxString& prefix, wxRichTextProperties& properties)
{
    wxString name;
    // StartsWith stores the part behind the prefix in name. A record that consists of the bare
    // prefix is refused, as it would make a property without a name. Returning false lets the
    // caller try the next prefix and then the unread flags.
    if (!record.GetName().StartsWith(prefix, &name) || name.empty())
        return false;
    wxVariant value = record;
    value.SetName(name);
    properties.SetProperty(value);
    return true;
}

// Writes the fields as one record group. The names are the contract with
// ReadCodeFormatterSettings, which finds each field by its name and not by its position, so a name
// must be changed in both places or not at all.
bool WriteCodeFormatterSettings(const qbCodeFormatterSettings& settings, wxVariantStream& records)
{
    records.WriteString(settings.m_firstLineStyle, "first-line-style");
    records.WriteString(settings.m_lastLineStyle, "last-line-style");
    records.WriteString(settings.m_singleLineStyle, "single-line-style");
    records.WriteString(settings.m_otherLinesStyle, "other-lines-style");
    records.WriteString(settings.m_language, "language");
    records.WriteBool(settings.m_replaceIndentation, "replace-indentation");
    records.WriteBool(settings.m_replaceTabs, "replace-tabs");
    records.WriteBool(settings.m_replaceSpaces, "replace-spaces");
    records.WriteInt(settings.m_spacesPerTab, "spaces-per-tab");
    records.WriteBool(settings.m_applyStyledFormatting, "apply-styled-formatting");
    // The end record is what tells the reader that the group is complete. Without it the reader
    // would run on into the records of the next block.
    return records.WriteEnd();
}

bool ReadCodeFormatterSettings(qbCodeFormatterSettings& settings, wxInputStream& stream,
                               wxDataInputStream& data)
{
    // Collects the fields in a fresh value, so a group that breaks off half way leaves the
    // caller's settings untouched. A field the group does not hold keeps the default of a new
    // settings object, and a name not listed below is passed over without an error.
    qbCodeFormatterSettings read;
    const bool complete = ReadRecordGroup(stream, data, [&read](const wxVariant& record) {
        const wxString name = record.GetName();
        if (name == wxS("first-line-style"))
            read.m_firstLineStyle = record.GetString();
        else if (name == wxS("last-line-style"))
            read.m_lastLineStyle = record.GetString();
        else if (name == wxS("single-line-style"))
            read.m_singleLineStyle = record.GetString();
        else if (name == wxS("other-lines-style"))
            read.m_otherLinesStyle = record.GetString();
        else if (name == wxS("language"))
            read.m_language = record.GetString();
        else if (name == wxS("replace-indentation"))
            read.m_replaceIndentation = record.GetBool();
        else if (name == wxS("replace-tabs"))
            read.m_replaceTabs = record.GetBool();
        else if (name == wxS("replace-spaces"))
            read.m_replaceSpaces = record.GetBool();
        else if (name == wxS("spaces-per-tab"))
            read.m_spacesPerTab = static_cast<int>(record.GetLong());
        else if (name == wxS("apply-styled-formatting"))
            read.m_applyStyledFormatting = record.GetBool();
    });
    if (complete)
        settings = read;
    return complete;
}

// A block of one record group, read by its owner once it arrived whole.
template <typename Read> bool ReadWholeGroup(wxInputStream& stream, wxDataInputStream& data, Read read)
{
    // The group is first copied record by record into memory and then handed to the reader as a
    // stream of its own. The reader can thus neither run past the end of its group nor leave the
    // main stream in the middle of it: after success the main stream stands right behind the
    // group.
    wxMemoryOutputStream buffer;
    wxDataOutputStream bufferData(buffer, wxConvUTF8);
    wxVariantStream copy(&buffer, &bufferData);
    // On failure the main stream has already been read up to the damage and is not wound back. The
    // caller has to stop reading blocks, which it does by lowering firstUnread.
    if (!CopyRecordGroup(stream, data, copy))
        return false;
    // The input stream takes over what the buffer holds at this moment, so it can be made only
    // after the copy is finished.
    wxMemoryInputStream replay(buffer);
    return read(replay);
}

// A block of a group holding a count, then that many groups (index entries, bullets), read by its
// owner once it arrived whole.
template <typename Read>
bool ReadWholeCountedGroups(wxInputStream& stream, wxDataInputStream& data, const char* countName, Read read)
{
    // All groups go into one buffer, the counting group first, so that the owner's reader finds
    // the same sequence as in the file and reads the count again for itself.
    wxMemoryOutputStream buffer;
    wxDataOutputStream bufferData(buffer, wxConvUTF8);
    wxVariantStream copy(&buffer, &bufferData);
    wxVariant countRecord;
    // Besides copying the first group, this picks out the record named countName. The count has to
    // be known here, because the number of groups that follow cannot be told from the stream
    // alone.
    if (!CopyRecordGroup(stream, data, copy, &countRecord, countName))
        return false;
    // A group without the count record means that no further groups follow. A negative count has
    // the same effect, as the loop below then does not run at all.
    const long count = countRecord.IsNull() ? 0 : RecordLong(countRecord);
    // Each group must arrive before the next is looked for, so a count larger than the data ends
    // at the first missing group.
    for (long i = 0; i < count; ++i) {
        if (!CopyRecordGroup(stream, data, copy))
            return false;
    }
    wxMemoryInputStream replay(buffer);
    return read(replay);
}

bool ReadWholeIndexEntries(wxInputStream& stream, wxDataInputStream& data, wxRichTextIndexEntries& entries)
{
    return ReadWholeCountedGroups(stream, data, "entries-count",
                                  [&entries](wxInputStream& block) { return ReadIndexEntries(entries, block); });
}

// A block was cut short: its old value stays, and the blocks after it cannot be found.
void WarnDamagedBlock(const wxString& block)
{
    // Only tells the user. Stopping the blocks behind the damage is left to the caller, which sets
    // firstUnread to the number of the damaged block next to this call.
    wxLogWarning(_("The project settings are damaged from the %s onwards; those settings keep their default "
                   "values."),
                 block);
}

// A block that cannot be read hides where the next one starts: it is kept whole with everything
// behind it and the records that announce those blocks; the message says so. When even the rest
// cannot be read, those settings are lost at the next save and the warning names the block.
void KeepDamagedTail(qbKeptSettingsBlocks& kept, wxInputStream& in, std::string&& read, int block,
                     const std::vector<wxVariant>& announcing, const wxString& keptMessage,
                     const wxString& what)
{
    // The tail begins with the bytes the failed reader had already consumed, and KeepRest appends
    // what is still in the stream. If a reader gave up after 500 bytes, those 500 come first and
    // the unread remainder follows, so the tail starts exactly where the block started.
    kept.tail = std::move(read);
    if (KeepRest(in, kept.tail)) {
        // Set only once the whole rest is in memory. From here on WriteProperties leaves out every
        // block with this number or a higher one and writes the tail in their place.
        kept.tailStart = block;
        for (const wxVariant& record : announcing) {
            // Only flags of blocks inside the tail are kept. When block 3 is damaged, the records
            // for blocks 3 and up are collected, while "use-book-basic-info" is not, because the
            // save announces and writes block 1 itself. Keeping it as well would announce the
            // block twice.
            if (AnnouncedBlock(record.GetName()) >= kept.tailStart)
                kept.tailFlags.push_back(record);
        }
        // The message goes in as an argument and not as the format, so a percent sign in a
        // translation is printed as it stands.
        wxLogWarning("%s", keptMessage);
    } else {
        // WriteProperties writes the tail without asking whether tailStart was set. A half-read
        // tail has to go, or its bytes would be added behind the normally written blocks without
        // any record to announce them.
        kept.tail.clear();
        WarnDamagedBlock(what);
    }
}

} // namespace

// The presets live in block 29, so they can be saved only while the kept tail starts behind it. A
// tail from block 30 leaves them writable; a tail from damaged cover designs, block 3, does not,
// because the save then writes the old bytes in place of the project's present collection.
bool qbAdvancedFindPresetCollectionSource::CanStoreProjectCollection(const qbProject& project)
{
    return kFindPresetsBlock < project.GetKeptSettingsBlocks().tailStart;
}

// Builds the text stored as "quobe-version", for instance "3.13.5". IsWrittenBeforeVersion takes
// it apart again, so its shape of major, minor and release with points between them must stay.
wxString qbProject::GetQuobeVersionText()
{
    wxString text = wxString::Format("%.2f.%d", kProgramVersion, kProgramRelease);
    // Formatting follows the locale, so under a language with a decimal comma the text comes out
    // as "3,13.5". The file must hold the same text everywhere.
    text.Replace(",", ".");
    return text;
}

wxString qbProject::GetPlatformDescription()
{
    // The toolkit runs a shell and uname for every answer, and every save asks twice: in a large
    // project that was a fifth of the time of a save. The system does not change under a running
    // program.
    static const wxString description = wxGetOsDescription();
    return description;
}

wxString qbProject::GetPlatformExtraDescription()
{
    // Tells the pointer size of the running program, not that of the system: a 32-bit build on a
    // 64-bit system gives the empty text. WriteProperties then leaves out the "platform-extra"
    // record altogether.
    return sizeof(void*) == 8 ? wxString(" 64-bit") : wxString();
}

// Writes an uncompressed group of records first, which holds the simple settings and announces the
// blocks, and then the blocks in the order of their numbers, as one compressed stream if wanted.
// Each block is written under the same condition as its flag. If the last read kept a tail, all
// blocks from its start on are replaced by those bytes.
bool qbProject::WriteProperties(wxOutputStream& stream)
{
    // Undo data is compressed as a whole; compressing inside it again gains nothing.
    const int compression =
        m_data.m_compressProject && !tsDocumentWriteScope::IsCompressedContainer() ? 1 : 0;
    // The member is raised to the current format before it is written, so a project loaded from an
    // older file counts as current in memory as well from this save on.
    m_fileFormatVersion = FileFormatVersion;
    // Blocks 7 and 8 take their content from table 0 without asking whether it exists, and
    // "toc-count" must be at least 1.
    m_data.m_tablesOfContents.EnsureOne();

    {
        // This group goes straight to the stream and not through the compressor, because it holds
        // the record that tells the reader whether the rest is compressed. The braces end these
        // writers before other ones are set up for the blocks.
        wxDataOutputStream data(stream, wxConvUTF8);
        wxVariantStream records(&stream, &data);
        records.WriteString(GetQuobeVersionText(), "quobe-version");
        records.WriteString(GetPlatformDescription(), "platform");
        records.WriteStringIfNotEmpty(GetPlatformExtraDescription(), "platform-extra");
        records.WriteLong(m_fileFormatVersion, "project-file-version");
        // Blocks kept whole announce themselves as they were read.
        const qbKeptSettingsBlocks& kept = m_keptSettingsBlocks;
        // The records go out with the names and values they had in the file. They cannot clash
        // with the ones announced below, since those are limited to blocks before the tail and
        // these all belong to blocks inside it.
        for (const wxVariant& record : kept.tailFlags)
            records.WriteVariant(record);
        // Writes nothing for a block that is off instead of writing false; the reader starts with
        // every flag off. A block inside the kept tail is left out here as well, because its own
        // record has already been written above.
        const auto announce = [&](bool on, const char* name) {
            if (on && AnnouncedBlock(name) < kept.tailStart)
                records.WriteBool(true, name);
        };
        announce(true, "use-book-basic-info");
        announce(true, "use-book-options");
        // The same condition guards the block further down. An announcement without its block, or
        // a block without its announcement, would shift everything behind it for the reader.
        announce(m_data.m_coverDesigns.GetCount() > 0, "use-cover-designs");
        announce(true, "use-build-configurations");
        announce(true, "use-style-sheets");
        announce(true, "use-string-tables");
        announce(true, "use-toc-info");
        announce(true, "use-nav-map");
        announce(true, "use-indexing");
        announce(true, "use-index-entries");
        announce(true, "use-footnotes");
        announce(true, "use-import-data");
        announce(true, "use-shortcut-data");
        announce(true, "use-bullet-info");
        announce(true, "use-assets");
        // Holds a number and so cannot go through announce, but it follows the same rule about the
        // tail. The count includes the first table: 3 means that two tables stand in block 16, and
        // 1 means that this block is empty.
        if (kContentsTablesBlock < kept.tailStart)
            records.WriteLong(static_cast<long>(m_data.m_tablesOfContents.GetCount()), "toc-count");
        announce(true, "use-accessibility");
        announce(qbEditorObjectRegistry::ForProject(*this).HasCustomItems(), "use-custom-tag-objects");
        announce(m_data.m_htmlHelpSettings.m_keywordIndex.GetCount() > 0, "use-htmlhelp-index");
        announce(HasAnyStyle(m_data.m_projectStyleSheet), "use-project-style-sheet");
        // Stands for two lists, the page styles and the outline styles behind them. Both are
        // written even when they are empty.
        announce(true, "use-page-styles");
        announce(!m_data.m_lineNumberingSettings.IsDefault(), "use-line-numbering");
        announce(true, "use-bibliography-info");
        announce(true, "use-sequence-definitions");
        announce(m_data.m_codeFormatterSettings != qbCodeFormatterSettings(), "use-code-formatter-settings");
        announce(m_data.m_speechProfiles.GetCount() > 0, "use-speech-profiles");
        announce(m_data.m_linkStyles.GetCount() > 0, "use-link-styles");
        announce(true, "use-fixed-layout-page-data");
        // From here on most records are plain settings rather than announcements. They have no
        // bytes among the blocks, so they are written from the present values even when a tail is
        // kept.
        records.WriteStringIfNotEmpty(m_data.m_spellCheckIgnoreStyles, "ignore-styles-in-spellcheck");
        records.WriteStringIfNotEmpty(m_data.m_spellCheckIgnoreDocuments, "ignore-documents-in-spellcheck");
        // The line numbering block leaves these out; a record of their own keeps what the writer typed
        // without changing the block, and is written only when there are any.
        records.WriteStringIfNotEmpty(m_data.m_lineNumberingSettings.m_stylesThatRestartNumbering,
                                      "line-numbering-restart-styles");
        announce(m_data.m_findPresetCollection.GetCount() > 0, "use-find-presets");
        // Joins here: "use-writing-goals".
        records.WriteBool(m_data.m_countFootnotes, "count-footnotes");
        records.WriteLong(m_data.m_charactersPerPage, "characters-per-page");
        records.WriteStringIfNotEmpty(m_data.m_paragraphsToExclude, "paragraphs-to-exclude");
        records.WriteStringIfNotEmpty(m_data.m_documentsToExclude, "documents-to-exclude");
        const wxImageFieldProperties& drawing = m_data.m_drawingObjectSettings;
        records.WriteString(drawing.m_folder, "drawing-object-external-image-folder");
        records.WriteBool(drawing.m_loadSVGFromExternalFile, "drawing-object-load-from-external-svg");
        records.WriteBool(drawing.m_saveSVGToExternalFile, "drawing-object-save-to-external-svg");
        records.WriteBool(drawing.m_loadBitmapFromExternalFile, "drawing-object-load-from-external-bitmap");
        records.WriteBool(drawing.m_saveBitmapToExternalFile, "drawing-object-save-to-external-bitmap");
        records.WriteBool(drawing.m_createBitmapsFromSVG, "drawing-object-dynamically-convert");
        records.WriteBool(drawing.m_removeBitmapsIfSVGPresent, "drawing-object-remove-bitmap");
        records.WriteLong(drawing.m_imageType, "drawing-object-bitmap-type");
        records.WriteLong(drawing.m_quality, "drawing-object-bitmap-quality");
        records.WriteStringIfNotEmpty(m_fontsExcludedFromEmbedding, "ignore-fonts-for-embedding");
        // Stored as a position in the list of block 4. The reader meets it before the list has
        // been loaded and therefore checks its range only after all blocks are done.
        records.WriteLong(m_currentConfigurationIndex, "current-build-configurations");
        // This is the user's wish, while "current-project-compression" below tells how this very
        // stream was written. The two can differ: inside a container that is compressed as a
        // whole, this record is true and the other one is 0.
        records.WriteBool(m_data.m_compressProject, "project-compression");
        records.WriteString(m_data.m_missingParagraphStyleSubstitutions,
                            "missing-paragraph-style-substitutions");
        records.WriteString(m_data.m_missingCharacterStyleSubstitutions,
                            "missing-character-style-substitutions");
        records.WriteBool(m_data.m_restoreStandardStyles, "restore-standard-styles");
        records.WriteBool(m_data.m_resolveClashingStylesOnImport, "resolve-clashing-styles-on-import");
        records.WriteString(m_data.m_scrapsStyleSheet, "scraps-style-sheet");
        m_data.m_regionSettings.Write(records);
        records.WriteBool(m_data.m_snapToGrid, "properties-snap-to-grid");
        records.WriteBool(m_data.m_showGrid, "properties-show-grid");
        records.WriteLong(m_data.m_gridSize, "properties-grid-size");
        // These three objects write records of their own into this group. ReadProperties offers
        // them the records it does not know itself, so their names must not equal any name used
        // directly here, or the direct one would take the record.
        m_data.m_htmlHelpSettings.WriteRecords(records);
        m_data.m_pageLayoutSettings.WriteRecords(records);
        m_data.m_visiblePageNumberSettings.WriteRecords(records);
        records.WriteLong(compression, "current-project-compression");
        WriteMetadata(records, m_data.m_metadataProperties, kStandardMetadataPrefix);
        WriteMetadata(records, m_data.m_customMetadataProperties, kCustomMetadataPrefix);
        records.WriteString(m_data.m_mergeOptions.ToText(), "merge-options");
        // Marks where the records end and the blocks begin. Without it ReadProperties treats the
        // settings as cut short and reads none of the blocks.
        records.WriteEnd();
    }

    std::unique_ptr<wxZlibOutputStream> zlib;
    // Level 1 is the fastest setting of zlib, and the reader expects the same zlib header. The
    // stream starts only here, right behind the end record, where the reader also starts to
    // unpack.
    if (compression == 1)
        zlib = std::make_unique<wxZlibOutputStream>(stream, 1, wxZLIB_ZLIB);
    // Every block below has to go to out. Writing to stream directly would put plain bytes in the
    // middle of the compressed data.
    wxOutputStream& out = zlib ? static_cast<wxOutputStream&>(*zlib) : stream;
    {
        wxDataOutputStream data(out, wxConvUTF8);
        wxVariantStream records(&out, &data);
        const qbKeptSettingsBlocks& kept = m_keptSettingsBlocks;
        // Applies the same limit as the announcements above. With a tail from block 15, blocks 1
        // to 14 are written from memory and the remaining ones come from the tail.
        const auto writes = [&kept](int block) { return block < kept.tailStart; };
        if (writes(kBasicInfoBlock))
            m_data.m_basicInfo.SaveToStream(out);
        if (writes(kEpubOptionsBlock))
            m_data.m_epubOptions.Write(out);
        if (writes(kCoverDesignsBlock) && m_data.m_coverDesigns.GetCount() > 0)
            m_data.m_coverDesigns.Write(out);
        if (writes(kConfigurationsBlock))
            m_data.m_configurations.Save(out);
        if (writes(kStyleSheetsBlock))
            m_data.m_styleSheets.Write(out);
        if (writes(kStringTablesBlock))
            m_data.m_stringTables.Save(out);
        const wxTablesOfContent& tables = m_data.m_tablesOfContents;
        // The first table is split over blocks 7 and 8, its settings and its navigation map. The
        // further tables follow as whole objects in block 16.
        if (writes(kTOCInfoBlock))
            tables.GetItem(0).GetTOCInfo().Save(out);
        if (writes(kNavMapBlock))
            tables.GetItem(0).GetNavMap().SaveToStream(out);
        if (writes(kIndexInfoBlock))
            m_data.m_indexInfo.Write(out);
        if (writes(kFootnotesBlock))
            m_data.m_footnotesInfo.Write(out);
        if (writes(kImportSettingsBlock))
            m_data.m_importSettings.Write(out);
        if (writes(kShortcutsBlock)) {
            // Command ids hold for one run only and every reader hands out its own; stored as 0,
            // an unchanged table saves the same bytes in every run.
            wxShortcuts stored(m_data.m_shortcuts);
            // Only the copy is changed, so the shortcuts in use keep the command ids they are
            // bound to while the program runs on.
            for (size_t i = 0; i < stored.GetCount(); ++i)
                stored.Item(i).m_commandId = 0;
            stored.Write(records);
        }
        if (writes(kIndexEntriesBlock))
            WriteIndexEntries(m_data.m_indexEntries, out);
        if (writes(kBulletsBlock))
            m_data.m_bulletInfo.Write(out);
        if (writes(kAssetsBlock))
            m_data.m_htmlAssets.Write(out);
        if (writes(kContentsTablesBlock)) {
            // Starts at 1, because table 0 has already gone out with blocks 7 and 8. The reader
            // counts in the same way.
            for (size_t i = 1; i < tables.GetCount(); ++i)
                tables.GetItem(i).Write(out);
        }
        // Asks the registry again instead of remembering the earlier answer, so nothing between
        // the records and this place may add or remove custom items.
        if (writes(kCustomTagsBlock) && qbEditorObjectRegistry::ForProject(*this).HasCustomItems())
            qbEditorObjectRegistry::ForProject(*this).WriteCustomItems(out, data);
        if (writes(kAccessibilityBlock))
            m_data.m_accessibilitySettings.Write(out);
        if (writes(kHtmlHelpIndexBlock) && m_data.m_htmlHelpSettings.m_keywordIndex.GetCount() > 0)
            m_data.m_htmlHelpSettings.m_keywordIndex.Write(out);
        if (writes(kProjectStyleSheetBlock) && HasAnyStyle(m_data.m_projectStyleSheet))
            SaveStyleSheetRecords(m_data.m_projectStyleSheet, out, data);
        // The outline styles have neither a flag nor a test of their own: they follow the page
        // styles directly, and the reader looks for them there. Writing one list without the other
        // would break the reading of everything behind.
        if (writes(kPageStylesBlock)) {
            WritePageStyleBlock(out, m_data.m_pageStyles);
            WriteOutlineStyleList(m_data.m_outlineStyles, out, data);
        }
        if (writes(kBibliographyBlock))
            m_data.m_bibInfo.Write(out);
        if (writes(kSequencesBlock))
            WriteSequenceDefinitions(m_data.m_sequenceDefinitions, out, data);
        if (writes(kCodeFormatterBlock) && m_data.m_codeFormatterSettings != qbCodeFormatterSettings())
            WriteCodeFormatterSettings(m_data.m_codeFormatterSettings, records);
        if (writes(kSpeechProfilesBlock) && m_data.m_speechProfiles.GetCount() > 0)
            m_data.m_speechProfiles.Write(out);
        if (writes(kLinkStylesBlock) && m_data.m_linkStyles.GetCount() > 0)
            m_data.m_linkStyles.Write(out, data);
        if (writes(kFixedLayoutBlock))
            m_data.m_fixedLayoutSettings.Write(out);
        if (writes(kFindPresetsBlock) && m_data.m_findPresetCollection.GetCount() > 0)
            WriteFindPresetCollection(m_data.m_findPresetCollection, records);
        // Joins here: block 30 (writing goals).
        if (writes(kLineNumberingBlock) && !m_data.m_lineNumberingSettings.IsDefault())
            m_data.m_lineNumberingSettings.WriteToStream(out, data);
        // Comes last, because all blocks written above have lower numbers than the first one in
        // the tail. The tail was kept in unpacked form and goes through out like the rest, so it
        // stays readable even if compression was switched on or off since the file was read.
        // Without a tail this writes no bytes.
        out.Write(kept.tail.data(), kept.tail.size());
    }
    // Closing makes the compressor put out what it still holds. It happens after the block writers
    // have ended and before the caller writes anything more to the stream.
    if (zlib)
        zlib->Close();
    return true;
}

// Puts a number of settings back to their defaults, then reads the record group, which tells how
// the rest is stored and which blocks it holds, and then reads those blocks strictly in order. As
// the blocks cannot be found by any index, the first one that fails ends the reading. What was
// read up to there is used, and the rest keeps its values or is kept as bytes for the next save.
bool qbProject::ReadProperties(wxInputStream& stream)
{
    BlockFlags flags;
    // A tail left from an earlier read must not survive, or the next save would put the old file's
    // bytes in place of the new settings. KeepRest also appends, so the tail has to start out
    // empty.
    m_keptSettingsBlocks = qbKeptSettingsBlocks();
    std::vector<wxVariant> announcing;
    // These two values also describe a file that lacks the records: one without
    // "project-compression" does not ask for compression, and one without a version number counts
    // as version 0.
    m_data.m_compressProject = false;
    m_fileFormatVersion = 0;
    // Clearing removes the tables of an earlier read, which would otherwise pile up, since the
    // further tables are added and not replaced. The one table made next is the target for blocks
    // 7 and 8.
    m_data.m_tablesOfContents.Clear();
    m_data.m_tablesOfContents.EnsureOne();
    m_data.m_outlineStyles = wxRichTextOutlineStyleList();
    m_data.m_coverDesigns.Clear();
    m_data.m_findPresetCollection.Clear();
    // A file without stored profiles keeps the one every project starts with.
    m_data.m_speechProfiles.Clear();
    m_data.m_speechProfiles.AddDefaultProfiles();
    m_data.m_htmlHelpSettings.m_keywordIndex.Clear();
    m_data.m_regionSettings.SetDefaults();
    // A project stored without bibliography settings has the defaults.
    m_data.m_bibInfo = wxRichTextBibInfo();
    // A file without bullets has the standard ones.
    m_data.m_bulletInfo = wxBulletInfo();
    m_data.m_bulletInfo.AddStandardSymbols();
    // A file without assets has the default page template.
    m_data.m_htmlAssets = qbProjectHtmlAssetFragments();
    m_data.m_htmlAssets.AddDefaultTemplate();
    // The registry belongs to this project and is only replaced when the file has custom tags.
    // Cleared here, it does not carry tags over into a project without any.
    qbEditorObjectRegistry::ForProject(*this).Clear();
    long compression = 0;
    // Set aside while the records are read, because the line numbering block comes much later and
    // replaces the settings as a whole. The text is joined to them there; without that block it is
    // not used.
    wxString lineNumberingRestartStyles;

    bool recordsComplete = false;
    bool anyRecord = false;
    {
        wxDataInputStream data(stream, wxConvUTF8);
        recordsComplete = ReadRecordGroup(stream, data, [&](const wxVariant& record) {
            // Lets the warning below tell a project with no settings at all from one whose
            // settings break off.
            anyRecord = true;
            const wxString name = record.GetName();
            // Every announcing record is remembered, even one that is off, since nobody knows yet
            // whether a tail will have to be kept. The records stay in file order and are filtered
            // by block number later.
            if (AnnouncedBlock(name) != kNoBlock)
                announcing.push_back(record);
            // The first branch that knows the name takes the record. The names written directly
            // come first, then the objects that check for records of their own, then the metadata
            // prefixes, and last the flags of blocks that have no reader. A name that none of them
            // knows is passed over, so an additional record does not stop the reading.
            if (name == wxS("project-file-version"))
                m_fileFormatVersion = RecordInt(record);
            else if (name == wxS("current-build-configurations"))
                m_currentConfigurationIndex = RecordInt(record);
            else if (name == wxS("project-compression"))
                m_data.m_compressProject = RecordBool(record);
            else if (name == wxS("use-accessibility"))
                flags.accessibility = RecordBool(record);
            else if (name == wxS("use-htmlhelp-index"))
                flags.htmlHelpIndex = RecordBool(record);
            else if (name == wxS("use-custom-tag-objects"))
                flags.customTags = RecordBool(record);
            else if (name == wxS("use-book-basic-info"))
                flags.basicInfo = RecordBool(record);
            else if (name == wxS("use-book-options"))
                flags.epubOptions = RecordBool(record);
            else if (name == wxS("use-cover-designs"))
                flags.coverDesigns = RecordBool(record);
            else if (name == wxS("use-build-configurations"))
                flags.configurations = RecordBool(record);
            else if (name == wxS("use-style-sheets"))
                flags.styleSheets = RecordBool(record);
            else if (name == wxS("use-string-tables"))
                flags.stringTables = RecordBool(record);
            else if (name == wxS("use-toc-info"))
                flags.tocInfo = RecordBool(record);
            else if (name == wxS("use-nav-map"))
                flags.navMap = RecordBool(record);
            else if (name == wxS("use-indexing"))
                flags.indexInfo = RecordBool(record);
            else if (name == wxS("use-index-entries"))
                flags.indexEntries = RecordBool(record);
            else if (name == wxS("use-footnotes"))
                flags.footnotes = RecordBool(record);
            else if (name == wxS("use-import-data"))
                flags.importSettings = RecordBool(record);
            else if (name == wxS("use-shortcut-data"))
                flags.shortcuts = RecordBool(record);
            else if (name == wxS("use-bullet-info"))
                flags.bullets = RecordBool(record);
            else if (name == wxS("use-assets"))
                flags.assets = RecordBool(record);
            else if (name == wxS("convert-images-to-jpeg"))
                m_convertImages = RecordBool(record);
            else if (name == wxS("jpeg-image-quality"))
                m_imageQuality = RecordInt(record);
            else if (name == wxS("ignore-fonts-for-embedding"))
                m_fontsExcludedFromEmbedding = RecordString(record);
            else if (name == wxS("quobe-version"))
                m_versionText = RecordString(record);
            else if (name == wxS("platform"))
                m_platformText = RecordString(record);
            else if (name == wxS("platform-extra"))
                m_platformExtraText = RecordString(record);
            else if (name == wxS("missing-paragraph-style-substitutions"))
                m_data.m_missingParagraphStyleSubstitutions = RecordString(record);
            else if (name == wxS("missing-character-style-substitutions"))
                m_data.m_missingCharacterStyleSubstitutions = RecordString(record);
            else if (name == wxS("restore-standard-styles"))
                m_data.m_restoreStandardStyles = RecordBool(record);
            else if (name == wxS("resolve-clashing-styles-on-import"))
                m_data.m_resolveClashingStylesOnImport = RecordBool(record);
            else if (name == wxS("scraps-style-sheet"))
                m_data.m_scrapsStyleSheet = RecordString(record);
            else if (name == wxS("properties-snap-to-grid"))
                m_data.m_snapToGrid = RecordBool(record);
            else if (name == wxS("properties-show-grid"))
                m_data.m_showGrid = RecordBool(record);
            else if (name == wxS("properties-grid-size"))
                m_data.m_gridSize = RecordInt(record);
            else if (m_data.m_regionSettings.ReadProperty(record))
                return;
            else if (name == wxS("use-project-style-sheet"))
                flags.projectStyleSheet = RecordBool(record);
            else if (name == wxS("count-footnotes"))
                m_data.m_countFootnotes = RecordBool(record);
            else if (name == wxS("characters-per-page"))
                m_data.m_charactersPerPage = RecordInt(record);
            else if (name == wxS("paragraphs-to-exclude"))
                m_data.m_paragraphsToExclude = RecordString(record);
            else if (name == wxS("documents-to-exclude"))
                m_data.m_documentsToExclude = RecordString(record);
            else if (name == wxS("drawing-object-external-image-folder"))
                m_data.m_drawingObjectSettings.m_folder = RecordString(record);
            else if (name == wxS("drawing-object-load-from-external-svg"))
                m_data.m_drawingObjectSettings.m_loadSVGFromExternalFile = RecordBool(record);
            else if (name == wxS("drawing-object-save-to-external-svg"))
                m_data.m_drawingObjectSettings.m_saveSVGToExternalFile = RecordBool(record);
            else if (name == wxS("drawing-object-load-from-external-bitmap"))
                m_data.m_drawingObjectSettings.m_loadBitmapFromExternalFile = RecordBool(record);
            else if (name == wxS("drawing-object-save-to-external-bitmap"))
                m_data.m_drawingObjectSettings.m_saveBitmapToExternalFile = RecordBool(record);
            else if (name == wxS("drawing-object-dynamically-convert"))
                m_data.m_drawingObjectSettings.m_createBitmapsFromSVG = RecordBool(record);
            else if (name == wxS("drawing-object-remove-bitmap"))
                m_data.m_drawingObjectSettings.m_removeBitmapsIfSVGPresent = RecordBool(record);
            else if (name == wxS("drawing-object-bitmap-type"))
                m_data.m_drawingObjectSettings.m_imageType = RecordInt(record);
            else if (name == wxS("drawing-object-bitmap-quality"))
                m_data.m_drawingObjectSettings.m_quality = RecordInt(record);
            else if (name == wxS("ignore-styles-in-spellcheck"))
                m_data.m_spellCheckIgnoreStyles = RecordString(record);
            else if (name == wxS("ignore-documents-in-spellcheck"))
                m_data.m_spellCheckIgnoreDocuments = RecordString(record);
            else if (name == wxS("line-numbering-restart-styles"))
                lineNumberingRestartStyles = RecordString(record);
            else if (name == wxS("current-project-compression"))
                compression = RecordLong(record);
            else if (name == wxS("use-fixed-layout-page-data"))
                flags.fixedLayoutSettings = RecordBool(record);
            else if (name == wxS("use-find-presets"))
                flags.findPresets = RecordBool(record);
            else if (name == wxS("use-code-formatter-settings"))
                flags.codeFormatterSettings = RecordBool(record);
            else if (name == wxS("use-speech-profiles"))
                flags.speechProfiles = RecordBool(record);
            else if (name == wxS("use-sequence-definitions"))
                flags.sequences = RecordBool(record);
            else if (name == wxS("use-link-styles"))
                flags.linkStyles = RecordBool(record);
            else if (name == wxS("use-page-styles"))
                flags.pageStyles = RecordBool(record);
            else if (name == wxS("use-line-numbering"))
                flags.lineNumbering = RecordBool(record);
            else if (name == wxS("use-bibliography-info"))
                flags.bibliography = RecordBool(record);
            else if (name == wxS("toc-count"))
                flags.tocCount = RecordLong(record);
            else if (name == wxS("merge-options"))
                m_data.m_mergeOptions.FromText(RecordString(record));
            else if (m_data.m_htmlHelpSettings.TakeRecord(record) ||
                     m_data.m_pageLayoutSettings.TakeRecord(record) ||
                     m_data.m_visiblePageNumberSettings.TakeRecord(record))
                return;
            else if (!TakeMetadata(record, kStandardMetadataPrefix, m_data.m_metadataProperties) &&
                     !TakeMetadata(record, kCustomMetadataPrefix, m_data.m_customMetadataProperties))
                flags.TakeUnread(name, RecordBool(record));
        });
    }

    // Covers both a missing end record and broken data inside the group. Settings taken before the
    // damage stay in force; the blocks are not tried at all, because their start and their
    // compression are both uncertain.
    if (!recordsComplete) {
        // Without the end record nobody knows where the blocks begin.
        if (!anyRecord && stream.Eof())
            wxLogWarning(_("The project has no settings record; default settings are used."));
        else
            wxLogWarning(
                _("The project settings are cut short or damaged; the settings that could not be read "
                  "keep their default values."));
    } else {
        std::unique_ptr<wxZlibInputStream> zlib;
        // Only the value 1 means compressed, as in WriteProperties. A file without the record
        // leaves the number at 0, and the blocks are then read as plain bytes.
        if (compression == 1)
            zlib = std::make_unique<wxZlibInputStream>(stream, wxZLIB_ZLIB);
        // All block readers must use in. Taking bytes from stream as well would pull compressed
        // data away from the unpacker.
        wxInputStream& in = zlib ? static_cast<wxInputStream&>(*zlib) : stream;
        wxDataInputStream data(in, wxConvUTF8);
        // The first block that cannot be stepped over; reading ends before it.
        const int announcedUnread = flags.firstUnread;
        // Each block needs two conditions: its flag says that it is in the file, and no earlier
        // block has stopped the reading. Skipping a block whose flag is off is correct, since no
        // bytes stand for it.
        if (flags.basicInfo && flags.CanRead(kBasicInfoBlock)) {
            ebBasicInfo info;
            info.LoadFromStream(in);
            // No result of the loading call is used here, so the state of the stream decides. The
            // value is read into a local object first, and a failed read leaves the project's
            // metadata as it was.
            if (in.IsOk())
                m_data.m_basicInfo = info;
            else {
                // From here on CanRead refuses every later block. Going on would read the
                // remainder of this block as the beginning of the next one.
                flags.firstUnread = kBasicInfoBlock;
                WarnDamagedBlock(_("book metadata"));
            }
        }
        if (flags.epubOptions && flags.CanRead(kEpubOptionsBlock)) {
            ebEpubOptions options;
            options.Read(in);
            if (in.IsOk())
                m_data.m_epubOptions = options;
            else {
                flags.firstUnread = kEpubOptionsBlock;
                WarnDamagedBlock(_("Epub options"));
            }
        }
        // Damaged cover designs hide where the next block starts: they and everything behind them
        // are kept whole, so that a save gives back what could not be read rather than defaults.
        bool coverDesignsDamaged = false;
        if (flags.coverDesigns && flags.CanRead(kCoverDesignsBlock)) {
            // The designs are read through this wrapper instead of from in directly, so that the
            // bytes consumed before a failure are still at hand for KeepDamagedTail. On success
            // they are simply dropped with the wrapper.
            KeepingInputStream keeping(in);
            cdCoverDesigns designs;
            if (designs.Read(keeping)) {
                m_data.m_coverDesigns = designs;
            } else {
                // KeepDamagedTail has read the stream to its end by the time this branch is left.
                // The flag keeps the step after the last block from trying to collect a tail a
                // second time.
                coverDesignsDamaged = true;
                flags.firstUnread = kCoverDesignsBlock;
                KeepDamagedTail(m_keptSettingsBlocks, in, std::move(keeping.Kept()), kCoverDesignsBlock, announcing,
                                _("The project's cover designs cannot be read; they and the settings stored "
                                  "after them are kept unchanged."),
                                _("cover designs"));
            }
        }
        // Each block is read into a fresh value and taken only when it arrived whole; a damaged
        // block hides where the next one starts, so reading ends there.
        if (flags.configurations && flags.CanRead(kConfigurationsBlock)) {
            qbBuildConfigurations configurations;
            if (configurations.Load(in)) {
                // Exchanges the contents; the replaced configurations go away with the local
                // object at the end of this block.
                m_data.m_configurations.Swap(configurations);
                // The repair may change configurations and mark the project as modified, which
                // makes no sense for a project that cannot be saved. It relies on the version text
                // from the records, which has been read by now.
                if (!IsReadOnly())
                    RepairConfigurations();
            } else {
                flags.firstUnread = kConfigurationsBlock;
                WarnDamagedBlock(_("build configurations"));
            }
        }
        if (flags.styleSheets && flags.CanRead(kStyleSheetsBlock)) {
            wxStyleSheetDatabase sheets;
            if (sheets.Read(in, nullptr)) {
                m_data.m_styleSheets = sheets;
            } else {
                flags.firstUnread = kStyleSheetsBlock;
                WarnDamagedBlock(_("style sheets"));
            }
            // Stands behind both branches, so a damaged block is covered as well as one that
            // arrived empty: in either case the project does not go on without style sheets. It
            // has to run before the blocks below, which add styles to one of the sheets.
            if (m_data.m_styleSheets.GetCount() == 0)
                m_data.CreateDefaultStyleSheets();
        }
        if (flags.stringTables && flags.CanRead(kStringTablesBlock)) {
            wxStringTables tables;
            tables.Load(in);
            if (in.IsOk()) {
                m_data.m_stringTables = tables;
            } else {
                flags.firstUnread = kStringTablesBlock;
                WarnDamagedBlock(_("string tables"));
            }
        }
        // A reference into the list of tables, used for blocks 7 and 8 only. The further tables
        // are added after its last use, so it does not matter if the list moves its items then.
        wxTableOfContents& firstTable = m_data.m_tablesOfContents.GetItem(0);
        if (flags.tocInfo && flags.CanRead(kTOCInfoBlock)) {
            wxTOCInfo info;
            if (info.Load(in)) {
                firstTable.GetTOCInfo() = info;
                // The sheet is looked up by name among the project's style sheets, so this has to
                // come after block 5 has replaced them. Styles added earlier would be lost with
                // the old sheets. The index, note and caption styles below depend on the same
                // order.
                if (m_data.m_restoreStandardStyles)
                    AddTableOfContentsStyles(FindStyleSheet("Default Style Sheet"));
            } else {
                flags.firstUnread = kTOCInfoBlock;
                WarnDamagedBlock(_("table of contents settings"));
            }
        }
        m_data.m_tablesOfContents.EnsureOne();
        if (flags.navMap && flags.CanRead(kNavMapBlock)) {
            ebNavMap map;
            if (ReadWholeNavMap(map, in)) {
                firstTable.GetNavMap() = map;
            } else {
                flags.firstUnread = kNavMapBlock;
                WarnDamagedBlock(_("navigation map"));
            }
        }
        if (flags.indexInfo && flags.CanRead(kIndexInfoBlock)) {
            wxRichTextIndexInfo info;
            // Reads the settings from a copy of their group. Whatever the reader makes of it, the
            // main stream stands behind the group afterwards, ready for the footnotes.
            if (ReadWholeGroup(in, data, [&info](wxInputStream& block) { return info.Read(block); })) {
                m_data.m_indexInfo = info;
                if (m_data.m_restoreStandardStyles)
                    AddIndexStyles(FindStyleSheet("Default Style Sheet"));
            } else {
                flags.firstUnread = kIndexInfoBlock;
                WarnDamagedBlock(_("index settings"));
            }
        }
        if (flags.footnotes && flags.CanRead(kFootnotesBlock)) {
            wxRichTextFootnotesInfo info;
            if (ReadWholeGroup(in, data, [&info](wxInputStream& block) { return info.Read(block); })) {
                m_data.m_footnotesInfo = info;
                if (m_data.m_restoreStandardStyles)
                    AddNoteStyles(FindStyleSheet("Default Style Sheet"));
            } else {
                flags.firstUnread = kFootnotesBlock;
                WarnDamagedBlock(_("footnote settings"));
            }
        }
        // Captions have no block of their own, so this depends on the restore setting alone and
        // happens even if an earlier block was damaged.
        if (m_data.m_restoreStandardStyles)
            AddCaptionStyles(FindStyleSheet("Default Style Sheet"));
        if (flags.importSettings && flags.CanRead(kImportSettingsBlock)) {
            // Not replayed through a copy: an older file's background picture follows its record as
            // raw bytes, which a record copy would misread.
            // A damaged group keeps the fields read before the damage.
            qbImportSettings& settings = m_data.m_importSettings;
            settings.Read(in);
            // Older files kept the project's fixed-layout page settings here.
            if (!flags.fixedLayoutSettings)
                m_data.m_fixedLayoutSettings = settings.m_legacyFixedLayoutSettings;
            // Checked after the settings have already been read in place. Unlike the blocks read
            // into a local value, this one has no old state to go back to; only the blocks behind
            // it are given up.
            if (!in.IsOk()) {
                flags.firstUnread = kImportSettingsBlock;
                WarnDamagedBlock(_("import settings"));
            }
        }
        if (flags.shortcuts && flags.CanRead(kShortcutsBlock)) {
            wxVariantStream reader(&in, &data);
            wxShortcuts shortcuts;
            if (shortcuts.Read(reader)) {
                // Command ids are handed out afresh in every run; stored ones could meet ids in use.
                for (size_t i = 0; i < shortcuts.GetCount(); ++i)
                    shortcuts.Item(i).m_commandId = 0;
                m_data.m_shortcuts = shortcuts;
            } else {
                flags.firstUnread = kShortcutsBlock;
                WarnDamagedBlock(_("shortcuts"));
            }
        }
        if (flags.indexEntries && flags.CanRead(kIndexEntriesBlock)) {
            wxRichTextIndexEntries entries;
            if (ReadWholeIndexEntries(in, data, entries)) {
                m_data.m_indexEntries = entries;
            } else {
                flags.firstUnread = kIndexEntriesBlock;
                WarnDamagedBlock(_("index entries"));
            }
        }
        // Damaged bullets are kept whole with everything behind them, as cover designs are.
        bool bulletsDamaged = false;
        if (flags.bullets && flags.CanRead(kBulletsBlock)) {
            KeepingInputStream keeping(in);
            // Has to be built on the keeping stream and not on in. Anything read past the wrapper
            // would be missing from the kept tail, and the next save would write a block with a
            // gap in it.
            wxDataInputStream keepingData(keeping, wxConvUTF8);
            wxBulletInfo bullets;
            if (ReadWholeCountedGroups(keeping, keepingData, "symbol-count",
                                       [&bullets](wxInputStream& block) { return bullets.Read(block); })) {
                // A table saved without the standard bullets gains them behind what it holds, in
                // the font it names.
                if (bullets.GetSymbolNames().Index("standard/circle") == wxNOT_FOUND) {
                    // Remembered before the standard symbols are added and set again afterwards,
                    // so the table's own font name stands whatever the adding does to it. An empty
                    // name is not put back.
                    const wxString font = bullets.GetFontName();
                    bullets.AddStandardSymbols();
                    if (!font.empty())
                        bullets.SetFontName(font);
                }
                m_data.m_bulletInfo = bullets;
            } else {
                bulletsDamaged = true;
                flags.firstUnread = kBulletsBlock;
                KeepDamagedTail(m_keptSettingsBlocks, in, std::move(keeping.Kept()), kBulletsBlock, announcing,
                                _("The project's bullet settings cannot be read; they and the settings stored "
                                  "after them are kept unchanged."),
                                _("bullet settings"));
            }
        }
        // Damaged assets are kept whole with everything behind them, as bullets are.
        bool assetsDamaged = false;
        if (flags.assets && flags.CanRead(kAssetsBlock)) {
            KeepingInputStream keeping(in);
            qbProjectHtmlAssetFragments assets;
            if (assets.Read(keeping)) {
                m_data.m_htmlAssets = assets;
            } else {
                assetsDamaged = true;
                flags.firstUnread = kAssetsBlock;
                KeepDamagedTail(m_keptSettingsBlocks, in, std::move(keeping.Kept()), kAssetsBlock, announcing,
                                _("The project's HTML assets cannot be read; they and the settings stored after "
                                  "them are kept unchanged."),
                                _("HTML assets"));
            }
        }
        // A count the data does not back ends at the first table that is not there.
        for (long i = 1; i < flags.tocCount && flags.CanRead(kContentsTablesBlock); ++i) {
            wxTableOfContents table;
            if (!table.Read(in)) {
                // The tables read before the missing one stay in the project. With a count of 5
                // and data for only two further tables, the project ends up with three, the first
                // one included.
                flags.firstUnread = kContentsTablesBlock;
                WarnDamagedBlock(_("further tables of contents"));
                break;
            }
            m_data.m_tablesOfContents.Add(table);
        }
        // A damaged block of custom tags is kept whole with everything behind it, so that a save
        // gives back what this version could not read rather than defaults.
        bool customTagsDamaged = false;
        if (flags.customTags && flags.CanRead(kCustomTagsBlock)) {
            KeepingInputStream keeping(in);
            wxDataInputStream keepingData(keeping, wxConvUTF8);
            // A separate registry takes the items first, so a block that fails half way does not
            // leave some of its tags in the project's registry.
            qbEditorObjectRegistry tags;
            if (tags.ReadItems(keeping, keepingData)) {
                qbEditorObjectRegistry::ForProject(*this) = tags;
            } else {
                customTagsDamaged = true;
                flags.firstUnread = kCustomTagsBlock;
                KeepDamagedTail(m_keptSettingsBlocks, in, std::move(keeping.Kept()), kCustomTagsBlock, announcing,
                                _("The project's custom tag objects cannot be read; they and the settings "
                                  "stored after them are kept unchanged."),
                                _("custom tag objects"));
            }
        }
        // The test order matters here and in the similar conditions below: the reader runs only if
        // the block is announced and can be reached, because the earlier conditions cut the
        // expression short. Reading is part of the condition, so moving it forward would consume
        // bytes of another block.
        if (flags.accessibility && flags.CanRead(kAccessibilityBlock) &&
            !m_data.m_accessibilitySettings.Read(in)) {
            flags.firstUnread = kAccessibilityBlock;
            WarnDamagedBlock(_("accessibility settings"));
        }
        if (flags.htmlHelpIndex && flags.CanRead(kHtmlHelpIndexBlock))
            m_data.m_htmlHelpSettings.m_keywordIndex.Read(in);
        if (flags.projectStyleSheet && flags.CanRead(kProjectStyleSheetBlock)) {
            wxRichTextStyleSheet sheet;
            LoadStyleSheetRecords(sheet, in, data, nullptr);
            if (in.IsOk()) {
                // The old styles are removed only once the new sheet has arrived whole; after a
                // damaged block the project keeps the sheet it had.
                m_data.m_projectStyleSheet.DeleteStyles();
                m_data.m_projectStyleSheet.Copy(sheet);
            } else {
                flags.firstUnread = kProjectStyleSheetBlock;
                WarnDamagedBlock(_("project style sheet"));
            }
        }
        if (flags.pageStyles && flags.CanRead(kPageStylesBlock)) {
            wxRichTextMasterPageStyleList pageStyles;
            if (!ReadPageStyleBlock(in, pageStyles)) {
                flags.firstUnread = kPageStylesBlock;
                WarnDamagedBlock(_("page styles"));
            } else {
                // Taken before the outline styles are tried, so good page styles survive damage in
                // the list behind them.
                m_data.m_pageStyles = pageStyles;
                wxRichTextOutlineStyleList outline;
                if (ReadOutlineStyleList(outline, in, data)) {
                    m_data.m_outlineStyles = outline;
                } else {
                    // Uses the number of the second list, although both share one flag. Reading
                    // stops from the bibliography on either way, but the number tells which of the
                    // two lists failed.
                    flags.firstUnread = kOutlineStylesBlock;
                    WarnDamagedBlock(_("outline styles"));
                }
            }
        }
        // Joins here: the removal of unused automatic styles.
        if (flags.bibliography && flags.CanRead(kBibliographyBlock)) {
            wxRichTextBibInfo bibliography;
            bibliography.Read(in);
            if (in.GetLastError() == wxSTREAM_NO_ERROR) {
                m_data.m_bibInfo = bibliography;
                // Both calls work on the project's own copy after it has been replaced, since
                // stored settings may come without a database or a template. When the block is
                // absent they do not run, and the fresh value set at the start stays.
                m_data.m_bibInfo.EnsureInternalDatabase();
                m_data.m_bibInfo.EnsureDefaultFormattingTemplate();
            } else {
                flags.firstUnread = kBibliographyBlock;
                WarnDamagedBlock(_("bibliography settings"));
            }
        }
        if (flags.sequences && flags.CanRead(kSequencesBlock)) {
            wxRichTextSequenceDefinitionList sequences;
            if (ReadSequenceDefinitions(sequences, in, data)) {
                m_data.m_sequenceDefinitions = sequences;
            } else {
                flags.firstUnread = kSequencesBlock;
                WarnDamagedBlock(_("sequence definitions"));
            }
            // Placed behind both branches, so the defaults fill in for an empty list as well as
            // for a damaged one. A list that already has definitions is left alone.
            if (m_data.m_sequenceDefinitions.GetCount() == 0)
                SetDefaultSequenceDefinitions(m_data.m_sequenceDefinitions);
        }
        // On damage ReadCodeFormatterSettings has not touched the member, so no local copy is
        // needed here.
        if (flags.codeFormatterSettings && flags.CanRead(kCodeFormatterBlock) &&
            !ReadCodeFormatterSettings(m_data.m_codeFormatterSettings, in, data)) {
            flags.firstUnread = kCodeFormatterBlock;
            WarnDamagedBlock(_("code formatter settings"));
        }
        // Damaged profiles are kept whole with everything behind them, as custom tags are.
        bool speechProfilesDamaged = false;
        if (flags.speechProfiles && flags.CanRead(kSpeechProfilesBlock)) {
            KeepingInputStream keeping(in);
            qbSpeechProfiles profiles;
            if (profiles.Read(keeping)) {
                m_data.m_speechProfiles = profiles;
            } else {
                speechProfilesDamaged = true;
                flags.firstUnread = kSpeechProfilesBlock;
                KeepDamagedTail(m_keptSettingsBlocks, in, std::move(keeping.Kept()), kSpeechProfilesBlock,
                                announcing,
                                _("The project's speech profiles cannot be read; they and the settings stored "
                                  "after them are kept unchanged."),
                                _("speech profiles"));
            }
        }
        if (flags.linkStyles && flags.CanRead(kLinkStylesBlock)) {
            // Starts as a copy of the project's present link styles and not as an empty set, so
            // the file is read over what is already there. The member is replaced only after the
            // reading succeeded.
            wxRichTextLinkStyles styles(m_data.m_linkStyles);
            if (styles.Read(in, data)) {
                m_data.m_linkStyles = styles;
            } else {
                flags.firstUnread = kLinkStylesBlock;
                WarnDamagedBlock(_("link styles"));
            }
        }
        // Reads straight into the member. If the file has this block, the import settings above
        // have left the member alone; if it has none, the older settings taken from there remain
        // in force.
        if (flags.fixedLayoutSettings && flags.CanRead(kFixedLayoutBlock) &&
            !m_data.m_fixedLayoutSettings.Read(in)) {
            flags.firstUnread = kFixedLayoutBlock;
            WarnDamagedBlock(_("fixed layout settings"));
        }
        if (flags.findPresets && flags.CanRead(kFindPresetsBlock)) {
            AdvancedFindPresetLibraryArray presets;
            if (ReadWholeFindPresetCollection(in, data, presets)) {
                m_data.m_findPresetCollection = presets;
            } else {
                flags.firstUnread = kFindPresetsBlock;
                WarnDamagedBlock(_("find and replace presets"));
            }
        }
        // Joins here: block 30.
        if (flags.lineNumbering && flags.CanRead(kLineNumberingBlock)) {
            wxRichTextLineNumberingSettings settings;
            if (settings.ReadFromStream(in, data)) {
                // The block does not hold these names, so the text saved from the records is put
                // in before the settings are copied. After the copy the member has both parts.
                settings.m_stylesThatRestartNumbering = lineNumberingRestartStyles;
                CopyLineNumberingSettings(m_data.m_lineNumberingSettings, settings);
            } else {
                flags.firstUnread = kLineNumberingBlock;
                WarnDamagedBlock(_("line numbering settings"));
            }
        }
        // Reading stopped before a block it cannot step over rather than inside a damaged one: the
        // rest is kept whole with the records that announce its blocks.
        const int keepFrom = announcedUnread;
        if (!bulletsDamaged && !assetsDamaged && !customTagsDamaged && !coverDesignsDamaged && !speechProfilesDamaged &&
            keepFrom < kNoBlock && flags.firstUnread == keepFrom) {
            // Reached only if all blocks before the announced one were read without damage, so in
            // stands exactly at its start. With writing goals in the file, both numbers are 30 and
            // the tail holds blocks 30 and 31. If block 5 had been damaged, firstUnread would be
            // 5, the position would be unknown, and no tail could be taken.
            qbKeptSettingsBlocks& kept = m_keptSettingsBlocks;
            if (KeepRest(in, kept.tail)) {
                kept.tailStart = keepFrom;
                // Picks the flags by block number and not by their place among the records. For a
                // tail from block 30 these are "use-writing-goals" and, if present,
                // "use-line-numbering".
                for (const wxVariant& record : announcing) {
                    if (AnnouncedBlock(record.GetName()) >= kept.tailStart)
                        kept.tailFlags.push_back(record);
                }
            } else {
                // Removes the partial bytes, so the next save writes its blocks as if nothing had
                // been kept. tailStart has not been changed in this case.
                kept.tail.clear();
                wxLogWarning(
                    _("The project settings are damaged behind the part this version reads; that part "
                      "is kept, the rest is lost at the next save."));
            }
        }
    }

    // An index the list cannot hold falls back to the first configuration; none stays none.
    if (m_currentConfigurationIndex >= m_data.m_configurations.GetCount())
        m_currentConfigurationIndex = 0;

    // Runs after all blocks, since the shortcuts and the custom tags come from different ones, and
    // also when the reading ended early, because the project is used with whatever it then holds.
    RebuildObjectShortcuts();
    if (!IsReadOnly())
        qbProjectAppServices::Get().UpdateProjectCustomisations(this);
    // Damage is reported through the warnings and not through the result, so a project with broken
    // settings still opens.
    return true;
}

// Compares only major and minor: "3.13.5" is cut at its last point and gives 3.13. A text without
// any point leaves nothing to read and counts as 0, so a project whose version is unknown is
// treated as older than every positive version asked for.
bool qbProject::IsWrittenBeforeVersion(const wxString& versionText, double version)
{
    const int lastDot = versionText.Find('.', true);
    wxString number = lastDot == wxNOT_FOUND ? wxString() : versionText.Left(lastDot);
    // A text such as "2,81.4", written under a locale with a decimal comma, becomes "2.81". The
    // conversion below does not depend on the locale and accepts the point only.
    number.Replace(",", ".");
    double read = 0;
    // The value is set back to 0 explicitly, so that a failed conversion cannot leave a half-read
    // number behind.
    if (!number.ToCDouble(&read))
        read = 0;
    // Held in single precision as the writer of old files did: "2.81" then lies just below 2.81.
    return static_cast<double>(static_cast<float>(read)) < version;
}

// Gives every build configuration a usable identifier and adjusts a few settings of files from old
// programs. Called from ReadProperties right after block 4 has been taken, and only for projects
// that can be written.
void qbProject::RepairConfigurations()
{
    const bool old = IsWrittenBeforeVersion(m_versionText, 2.81);
    // Follows the identifiers only. The adjustments for old files do not set it: they come out the
    // same at every load until a save stores the new version text, so they alone need not mark the
    // project as modified.
    bool changed = false;
    for (int i = 0; i < m_data.m_configurations.GetCount(); ++i) {
        qbBuildConfiguration* configuration = m_data.m_configurations.GetItem(i);
        // True means that a new identifier has just been given, so there is nothing left to check.
        // Otherwise the configuration has one already, and its form is looked at below.
        if (configuration->AssignNewIdentifier()) {
            changed = true;
        } else {
            wxString identifier = configuration->GetString("Identifier");
            identifier.Trim(true).Trim(false);
            wxString rest;
            // Only identifiers with this prefix are checked. Another kind, such as a book number,
            // is left as the user entered it, and so is the bare prefix, because the loop then has
            // no character to look at.
            if (identifier.StartsWith("urn:uuid:", &rest)) {
                for (wxUniChar c : rest) {
                    // Accepts letters, digits and hyphens without checking length or grouping.
                    // "urn:uuid:12ab-34" passes, while a brace or a blank inside the identifier
                    // leads to a new one.
                    if (!wxIsalnum(c) && c != '-') {
                        configuration->SetString("Identifier", wxString());
                        // The call stands in front of the "or" on purpose: written the other way
                        // round, it would be skipped as soon as an earlier configuration had set
                        // changed, and this one would be left with the empty identifier from the
                        // line above.
                        changed = configuration->AssignNewIdentifier() || changed;
                        // The remaining characters belong to the identifier that has just been
                        // replaced.
                        break;
                    }
                }
            }
        }
        // For old files the pattern is set whatever the configuration held before, and only if it
        // generates MP3.
        if (old && configuration->GetGenerateMP3())
            configuration->SetString("Section file name", "%PROJECTFILENAME%-%SECTIONNUMBER%-%SECTIONNAME%");
        // Moves the pages of a book into a folder of their own, but only where the setting is
        // exactly "%FOLDER%". A folder the user chose, or a book made as a single page, stays as
        // it is.
        if (old && configuration->GetGenerateHTML() && !configuration->GetBool("Single HTML page") &&
            configuration->GetString("Book folder") == wxS("%FOLDER%")) {
            // Only the bare name is used, without path and extension: a book file "Novel.html"
            // turns the setting into "%FOLDER%/Novel". The path is worked out before the setting
            // is changed.
            const wxFileName book(GetBookFilePath(configuration, "html"));
            configuration->SetString("Book folder", "%FOLDER%/" + book.GetName());
        }
    }
    // New identifiers exist only in memory until a save. If the project did not count as modified,
    // it could be closed without saving, and the next load would hand out different ones.
    if (changed)
        SetModified(true, false);
}
