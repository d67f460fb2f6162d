/*
 * Reads and writes typed records, each made of a type name, a record name and value bytes.
 * ReadTypedRecord and WriteTypedRecord handle the two names, then pass the value to the first
 * registered handler that claims the type. List values call back into the same two functions for
 * their elements, so a per-thread depth count limits the recursion and picks the scratch strings
 * for reading. Two toolkit modules fill the registry at start-up, the standard handler before the
 * picture handler, and the first of them empties it at exit.
 */
#include "foundation/wxVariantHandler.h"

#include "foundation/RecordEncoding.h"
#include "foundation/wxPictureVariantData.h"

#include <wx/datetime.h>
#include <wx/module.h>

#include <cctype>
#include <ctime>
#include <typeinfo>
#include <vector>

wxIMPLEMENT_ABSTRACT_CLASS(wxVariantHandler, wxObject);
wxIMPLEMENT_DYNAMIC_CLASS(wxStandardVariantHandler, wxVariantHandler);

namespace {

// The vector's order is the search order. Being local to a function, it is built on first use,
// whatever order static objects start in.
std::vector<wxVariantHandler*>& Registry()
{
    static std::vector<wxVariantHandler*> handlers;
    return handlers;
}

// Counts the records being read or written inside one another (list elements).
class NestingGuard
{
public:
    // Counting in constructor and destructor keeps the depth right on every early return of the
    // record functions.
    NestingGuard() { ++s_depth; }
    ~NestingGuard() { --s_depth; }
    // A copy would lower the count on destruction without having raised it.
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

    // The outermost record has depth 1, so depth 64 still passes and 65 is refused.
    bool TooDeep() const { return s_depth > kMaxVariantRecordNesting; }
    int Depth() const { return s_depth; }

private:
    // Static because nested calls arrive through handlers, which pass no depth along; per thread
    // so that records on one thread do not count against another.
    static thread_local int s_depth;
};

thread_local int NestingGuard::s_depth = 0;

// Type names as strings of their own: comparing two strings checks the
// lengths first, where comparing with a literal measures the literal each time.
const wxString kString(wxT("string"));
const wxString kNull(wxT("null"));
const wxString kList(wxT("list"));
const wxString kStringList(wxT("stringlist"));
const wxString kArrString(wxT("arrstring"));
const wxString kLong(wxT("long"));
const wxString kDouble(wxT("double"));
const wxString kBool(wxT("bool"));
const wxString kChar(wxT("char"));
const wxString kVoidPointer(wxT("void*"));
const wxString kDateTime(wxT("datetime"));

const wxString kTypedEndName(wxT("*END*"));

// List and array counts are stored in 16 bits, so 65535 entries is the most a record can hold.
const wxUint32 kMaxStreamEntries = 0xFFFF;

// The type, name and string value of the record being read at each nesting
// level, kept from record to record: reading into a string that has room
// already costs no allocation, and a document holds hundreds of thousands of
// records.
struct RecordScratch
{
    wxString type;
    wxString name;
    wxString text;
};

const size_t kKeptScratchLength = 4096;

// Room left by an unusually long string is given back rather than kept.
RecordScratch& ScratchAtDepth(int depth)
{
    // Depths run from 1 to kMaxVariantRecordNesting, hence the extra slot. Each level needs its
    // own strings because an outer list's type name is still referred to while its elements are
    // read.
    static thread_local RecordScratch scratch[kMaxVariantRecordNesting + 1];
    RecordScratch& level = scratch[depth];
    for (wxString* text : {&level.type, &level.name, &level.text}) {
        if (text->capacity() > kKeptScratchLength)
            wxString().swap(*text);
    }
    return level;
}

// A 16-bit count followed by that many strings. The variant is assigned only once all of them are
// in, so a short read leaves its old value.
bool ReadStringArray(wxVariant& variant, wxDataInputStream& dataStream)
{
    wxUint16 count = 0;
    if (!ReadRecordUInt16(dataStream, count))
        return false;
    wxArrayString strings;
    wxString text;
    for (wxUint16 i = 0; i < count; ++i) {
        if (!ReadRecordString(dataStream, text))
            return false;
        strings.Add(text);
    }
    variant = strings;
    return true;
}

bool ReadList(wxVariant& variant, wxInputStream& stream, wxDataInputStream& dataStream)
{
    // Append needs list data to work on. A count of zero therefore gives an empty list, and a
    // failing element leaves the ones before it in place.
    variant = wxVariantList();
    wxUint16 count = 0;
    if (!ReadRecordUInt16(dataStream, count))
        return false;
    for (wxUint16 i = 0; i < count; ++i) {
        // A new variant for each element, because types without value bytes leave the variant's
        // data as it was.
        wxVariant element;
        if (!ReadTypedRecord(element, stream, dataStream))
            return false;
        variant.Append(element);
    }
    return true;
}

// Each element is a full typed record with its own type and name, so a list may mix types and hold
// further lists.
bool WriteList(const wxVariant& variant, wxOutputStream& stream, wxDataOutputStream& dataStream)
{
    const wxVariantList& elements = variant.GetList();
    // Checked before the cast, which would turn 65537 elements into a count of 1.
    if (elements.GetCount() > kMaxStreamEntries)
        return false;
    dataStream.Write16(static_cast<wxUint16>(elements.GetCount()));
    for (const wxVariant* element : elements) {
        if (!WriteTypedRecord(*element, stream, dataStream))
            return false;
    }
    return true;
}

bool WriteStringArray(const wxArrayString& strings, wxDataOutputStream& dataStream)
{
    if (strings.GetCount() > kMaxStreamEntries)
        return false;
    dataStream.Write16(static_cast<wxUint16>(strings.GetCount()));
    for (const wxString& text : strings) {
        if (!WriteRecordString(dataStream, text))
            return false;
    }
    return true;
}

// Tells ParseRecordDateTime whether strptime used up the whole text; an empty rest counts as true.
// The cast matters because isspace is undefined for negative char values.
bool OnlySpacesFrom(const char* rest)
{
    while (*rest && std::isspace(static_cast<unsigned char>(*rest)))
        ++rest;
    return *rest == '\0';
}

// The standard type name the bytes spell, or null.
const wxString* StandardTypeNamed(const char* bytes, size_t length)
{
    // The result points at one of the constants above, so it outlives the bytes it was matched
    // against.
    for (const wxString* name : {&kString, &kLong, &kBool, &kDouble}) {
        if (name->length() != length)
            continue;
        size_t i = 0;
        // Widened through unsigned char so that a byte above 127 cannot become negative; it then
        // matches none of these ASCII names.
        while (i < length && static_cast<wxUniChar::value_type>(static_cast<unsigned char>(bytes[i])) == (*name)[i].GetValue())
            ++i;
        if (i == length)
            return name;
    }
    return nullptr;
}

// The value's own new data in place of the variant's, as assigning a value does unless it can reuse
// the data, without asking the old data for its type name first. The variant keeps its name.
void TakeDataOf(wxVariant& variant, const wxVariant& made)
{
    // Callers build the argument from a value, so there is data here. The temporary drops its own
    // reference afterwards, and the one added below keeps the data alive.
    wxVariantData* fresh = made.GetData();
    // The variant takes the data over without a reference of its own.
    fresh->IncRef();
    variant.SetData(fresh);
}

} // namespace

// Takes ownership and searches this handler last, so it serves only types that no earlier handler
// claims. Null is ignored.
void wxVariantHandler::AddHandler(wxVariantHandler* handler)
{
    if (handler)
        Registry().push_back(handler);
}

// Takes ownership and puts the handler in front, which lets it take over a type that a registered
// handler already claims.
void wxVariantHandler::InsertHandler(wxVariantHandler* handler)
{
    if (handler)
        Registry().insert(Registry().begin(), handler);
}

// Deletes the first handler of that name, so pointers to it from the Find functions become
// invalid. Later handlers of the same name stay.
bool wxVariantHandler::RemoveHandler(const wxString& name)
{
    auto& handlers = Registry();
    for (auto it = handlers.begin(); it != handlers.end(); ++it) {
        if ((*it)->GetName() == name) {
            wxVariantHandler* handler = *it;
            handlers.erase(it);
            delete handler;
            return true;
        }
    }
    return false;
}

wxVariantHandler* wxVariantHandler::FindHandler(const wxString& name)
{
    for (wxVariantHandler* handler : Registry()) {
        if (handler->GetName() == name)
            return handler;
    }
    return nullptr;
}

// Asks the handlers in registry order; the first to claim the type wins.
wxVariantHandler* wxVariantHandler::FindHandlerForType(const wxString& type)
{
    for (wxVariantHandler* handler : Registry()) {
        if (handler->CanHandle(type))
            return handler;
    }
    return nullptr;
}

bool wxVariantHandler::CanHandleType(const wxString& type)
{
    return FindHandlerForType(type) != nullptr;
}

// An unclaimed type gives a null variant, as "null" itself does with the standard handler, so the
// result alone does not tell them apart.
wxVariant wxVariantHandler::CreateVariantOfType(const wxString& type)
{
    wxVariantHandler* handler = FindHandlerForType(type);
    return handler ? handler->CreateDefault(type) : wxVariant();
}

// Clearing the vector after the deletes makes later lookups find nothing and a second call
// harmless.
void wxVariantHandler::CleanUpHandlers()
{
    auto& handlers = Registry();
    for (wxVariantHandler* handler : handlers)
        delete handler;
    handlers.clear();
}

// A name accepted here also needs a branch in ReadValue, or its records fail there.
bool wxStandardVariantHandler::CanHandle(const wxString& type) const
{
    return type == kString || type == kNull || type == kList || type == kStringList || type == kArrString ||
           type == kLong || type == kDouble || type == kBool || type == kChar || type == kVoidPointer ||
           type == kDateTime;
}

// Both string list names give a wxArrayString. "null" and unknown names fall through to the null
// variant, and a "datetime" starts out invalid.
wxVariant wxStandardVariantHandler::CreateDefault(const wxString& type)
{
    if (type == kString)
        return wxVariant(wxString());
    if (type == kList)
        return wxVariant(wxVariantList());
    if (type == kStringList || type == kArrString)
        return wxVariant(wxArrayString());
    if (type == kLong)
        return wxVariant(0L);
    if (type == kDouble)
        return wxVariant(0.0);
    if (type == kBool)
        return wxVariant(false);
    if (type == kChar)
        return wxVariant(wxUniChar(' '));
    if (type == kVoidPointer)
        return wxVariant(static_cast<void*>(nullptr));
    if (type == kDateTime)
        return wxVariant(wxDateTime());
    return wxVariant();
}

// Reads just the value, since ReadTypedRecord has already consumed both names. On false the stream
// stays wherever reading stopped.
bool wxStandardVariantHandler::ReadValue(const wxString& type, wxVariant& variant, wxInputStream& stream,
                                         wxDataInputStream& dataStream)
{
    if (type == kString) {
        wxString text;
        if (!ReadRecordString(dataStream, text))
            return false;
        variant = text;
        return true;
    }
    if (type == kLong) {
        wxInt64 value = 0;
        if (!ReadRecordInt64(dataStream, value))
            return false;
        // Only the low 32 bits count, taken as signed: 0x00000000FFFFFFFF and 0xFFFFFFFFFFFFFFFF
        // both give -1.
        TakeDataOf(variant, wxVariant(static_cast<long>(static_cast<wxInt32>(static_cast<wxUint64>(value) & 0xFFFFFFFFu))));
        return true;
    }
    if (type == kDouble) {
        double value = 0;
        if (!ReadRecordDouble(dataStream, value))
            return false;
        variant = value;
        return true;
    }
    if (type == kBool) {
        wxUint8 value = 0;
        if (!ReadRecordUInt8(dataStream, value))
            return false;
        // Any non-zero byte reads as true, though WriteValue puts out only 0 or 1.
        TakeDataOf(variant, wxVariant(value != 0));
        return true;
    }
    if (type == kList)
        return ReadList(variant, stream, dataStream);
    // Both names share one layout and give wxArrayString data, which calls itself "arrstring" and
    // is written back under that name.
    if (type == kArrString || type == kStringList)
        return ReadStringArray(variant, dataStream);
    if (type == kChar) {
        wxUint8 value = 0;
        if (!ReadRecordUInt8(dataStream, value))
            return false;
        // The byte is taken as a code point, so 0xE9 becomes U+00E9 whatever the locale.
        variant = wxUniChar(static_cast<unsigned int>(value));
        return true;
    }
    if (type == kNull || type == kVoidPointer)
        return true;
    if (type == kDateTime) {
        wxString text;
        if (!ReadRecordString(dataStream, text))
            return false;
        // Text that cannot be parsed gives an invalid date, not a failed record; only a failed
        // string read returns false.
        variant = ParseRecordDateTime(text);
        return true;
    }
    return false;
}

// Picks the encoding by the variant's own type name, the same one WriteTypedRecord has just
// written for the reader to go by.
bool wxStandardVariantHandler::WriteValue(const wxVariant& variant, wxOutputStream& stream,
                                          wxDataOutputStream& dataStream)
{
    const wxString type = variant.GetType();
    if (type == kString)
        return WriteRecordString(dataStream, variant.GetString());
    if (type == kLong) {
        // The format's longs are 32 bits wide, stored sign-extended.
        const wxInt32 value = static_cast<wxInt32>(variant.GetLong());
        // For -1 this writes eight 0xFF bytes, whose low half ReadValue turns back into -1.
        dataStream.Write64(static_cast<wxInt64>(value));
        return true;
    }
    if (type == kDouble) {
        WriteRecordDouble(dataStream, variant.GetDouble());
        return true;
    }
    if (type == kBool) {
        dataStream.Write8(variant.GetBool() ? 1 : 0);
        return true;
    }
    if (type == kList)
        return WriteList(variant, stream, dataStream);
    if (type == kArrString)
        return WriteStringArray(variant.GetArrayString(), dataStream);
    if (type == kChar) {
        // The format has one byte per character, so code points up to 255 come back unchanged.
        dataStream.Write8(static_cast<wxUint8>(variant.GetChar().GetValue() & 0xFF));
        return true;
    }
    // These types have no value bytes: the record ends after its name, and a pointer's value is
    // not stored.
    if (type == kNull || type == kVoidPointer)
        return true;
    if (type == kDateTime)
        return WriteRecordString(dataStream, FormatRecordDateTime(variant.GetDateTime()));
    return false;
}

namespace {

// The classes of the toolkit's data for each kind, learnt from variants the toolkit makes.
struct StandardDataClasses
{
    // The variants here are temporaries, but type_info objects last until the program ends, so the
    // references stay valid.
    const std::type_info& string = typeid(*wxVariant(wxString()).GetData());
    const std::type_info& number = typeid(*wxVariant(0L).GetData());
    const std::type_info& flag = typeid(*wxVariant(false).GetData());
    const std::type_info& real = typeid(*wxVariant(0.0).GetData());
};

const StandardDataClasses& DataClasses()
{
    static const StandardDataClasses classes;
    return classes;
}

} // namespace

wxRecordValueKind GetRecordValueKind(const wxVariant& variant)
{
    const wxVariantData* data = variant.GetData();
    if (!data)
        return wxRecordValueKind::Null;
    const StandardDataClasses& classes = DataClasses();
    // Needs the null check above, as typeid on a dereferenced null pointer throws. It yields the
    // class of the actual data object, not of the base.
    const std::type_info& type = typeid(*data);
    if (type == classes.string)
        return wxRecordValueKind::String;
    if (type == classes.number)
        return wxRecordValueKind::Long;
    if (type == classes.flag)
        return wxRecordValueKind::Bool;
    if (type == classes.real)
        return wxRecordValueKind::Double;
    // Data of another class may still call itself by one of these names.
    const wxString name = data->GetType();
    if (name == kString)
        return wxRecordValueKind::String;
    if (name == kLong)
        return wxRecordValueKind::Long;
    if (name == kBool)
        return wxRecordValueKind::Bool;
    if (name == kDouble)
        return wxRecordValueKind::Double;
    return wxRecordValueKind::Other;
}

void AssignRecordString(wxVariant& variant, const wxString& text)
{
    wxVariantData* data = variant.GetData();
    // The string data's Read takes the text as its value and leaves the text alone.
    if (data && data->GetRefCount() == 1 && typeid(*data) == DataClasses().string) {
        data->Read(const_cast<wxString&>(text));
        return;
    }
    TakeDataOf(variant, wxVariant(text));
}

// Reads type name, record name and value in that order. A failure part-way can leave the variant
// with the new name and its old value.
bool ReadTypedRecord(wxVariant& variant, wxInputStream& stream, wxDataInputStream& dataStream, bool& isEnd)
{
    isEnd = false;
    NestingGuard nesting;
    // Must come before ScratchAtDepth, whose array has no slot for depth 65.
    if (nesting.TooDeep())
        return false;
    RecordScratch& scratch = ScratchAtDepth(nesting.Depth());
    // Nearly every record is of a few standard types, known by their bytes without making their
    // names into text.
    const wxString* type = &scratch.type;
    const char* typeBytes = nullptr;
    size_t typeLength = 0;
    // Where the raw bytes are not to be had, the type name is read as text instead. The bytes are
    // matched or decoded before anything else is read from the stream.
    if (ReadRecordStringBytes(dataStream, typeBytes, typeLength)) {
        type = StandardTypeNamed(typeBytes, typeLength);
        if (!type) {
            DecodeRecordStringBytes(dataStream, typeBytes, typeLength, scratch.type);
            type = &scratch.type;
        }
    } else if (!ReadRecordString(dataStream, scratch.type)) {
        return false;
    }
    if (!ReadRecordString(dataStream, scratch.name))
        return false;
    // Set before the value because the standard handler's assignments replace the data and keep
    // the name.
    variant.SetName(scratch.name);
    wxVariantHandler* handler = wxVariantHandler::FindHandlerForType(*type);
    if (!handler)
        return false;
    // Every group ends with a string record; spotting it here spares asking the
    // variant for its type and a copy of its value.
    if (*type == kString && typeid(*handler) == typeid(wxStandardVariantHandler)) {
        if (!ReadRecordString(dataStream, scratch.text))
            return false;
        // Both parts must match: a string named "*END*" with other text is an ordinary record.
        isEnd = scratch.name == kTypedEndName && scratch.text == kTypedEndName;
        AssignRecordString(variant, scratch.text);
        return true;
    }
    // For a list this comes back into ReadTypedRecord one level deeper, with that level's scratch
    // strings.
    return handler->ReadValue(*type, variant, stream, dataStream);
}

// For callers that do not look for an end record, such as ReadList, which goes by its count.
bool ReadTypedRecord(wxVariant& variant, wxInputStream& stream, wxDataInputStream& dataStream)
{
    bool isEnd = false;
    return ReadTypedRecord(variant, stream, dataStream, isEnd);
}

// Writes the type name, the record name and then the handler's value bytes. False may come with
// part of the record already in the stream; nothing is taken back.
bool WriteTypedRecord(const wxVariant& variant, wxOutputStream& stream, wxDataOutputStream& dataStream)
{
    // A list can be made to contain itself; stop rather than recurse for ever.
    NestingGuard nesting;
    if (nesting.TooDeep())
        return false;
    const wxString type = variant.GetType();
    if (!WriteRecordString(dataStream, type) || !WriteRecordString(dataStream, variant.GetName()))
        return false;
    wxVariantHandler* handler = wxVariantHandler::FindHandlerForType(type);
    if (!handler)
        return false;
    return handler->WriteValue(variant, stream, dataStream);
}

wxString FormatRecordDateTime(const wxDateTime& date)
{
    if (!date.IsValid())
        return wxString();
    // Floor division: dates before 1970 have negative milliseconds.
    wxLongLong milliseconds = date.GetValue();
    wxLongLong seconds = milliseconds / 1000;
    // Division truncates towards zero: -1500 ms gives -1, and as -1 * 1000 is not -1500 it becomes
    // -2. An exact -2000 stays at -2.
    if (milliseconds < 0 && seconds * 1000 != milliseconds)
        seconds -= 1;
    const time_t ticks = static_cast<time_t>(seconds.GetValue());
    struct tm local;
    if (!localtime_r(&ticks, &local))
        return wxString();
    char buffer[256];
    const size_t length = strftime(buffer, sizeof buffer, "%c", &local);
    // strftime returns 0 when the text does not fit, and the buffer's content is then unspecified.
    if (length == 0)
        return wxString();
    return wxString(buffer, wxConvLibc, length);
}

// Undoes FormatRecordDateTime, first with the same "%c" layout and then with the toolkit's freer
// parser. The text holds whole seconds, so milliseconds do not survive the round trip.
wxDateTime ParseRecordDateTime(const wxString& text)
{
    if (text.empty())
        return wxDateTime();
    const wxCharBuffer narrow = text.mb_str(wxConvLibc);
    if (narrow.data()) {
        struct tm local = {};
        local.tm_isdst = -1;
        const char* rest = strptime(narrow.data(), "%c", &local);
        // Anything but spaces after the match means the text has another layout, so the toolkit's
        // parser gets it.
        if (rest && OnlySpacesFrom(rest)) {
            // Set again in case strptime changed it; -1 makes mktime work out for itself whether
            // summer time applied.
            local.tm_isdst = -1;
            // mktime returns -1 both on failure and for the second before 1970 began in UTC.
            // Clearing errno first lets the test below accept that date.
            errno = 0;
            const time_t ticks = mktime(&local);
            if (ticks != static_cast<time_t>(-1) || errno == 0)
                return wxDateTime(wxLongLong(static_cast<wxLongLong_t>(ticks)) * 1000);
        }
    }
    // Text written by another C library or locale: accept a date and a time in
    // either order as the toolkit understands them.
    wxDateTime date;
    wxString::const_iterator end;
    if (date.ParseDateTime(text, &end))
        return date;
    return wxDateTime();
}

// The toolkit finds modules through their class information and runs OnInit at start-up and OnExit
// at shutdown. This one adds the standard handler and, on exit, deletes all the registered ones.
class wxVariantHandlersModule : public wxModule
{
public:
    bool OnInit() override
    {
        wxVariantHandler::AddHandler(new wxStandardVariantHandler(wxT("Standard wxVariant handler")));
        return true;
    }
    void OnExit() override { wxVariantHandler::CleanUpHandlers(); }

private:
    wxDECLARE_DYNAMIC_CLASS(wxVariantHandlersModule);
};

wxIMPLEMENT_DYNAMIC_CLASS(wxVariantHandlersModule, wxModule);

// Lives beside the standard module so that linking the records always brings
// the picture handler along.
class wxPictureVariantHandlerModule : public wxModule
{
public:
    // The dependency makes the standard module start first, so its handler is searched before the
    // picture handler, and shut down last.
    wxPictureVariantHandlerModule() { AddDependency(wxCLASSINFO(wxVariantHandlersModule)); }

    bool OnInit() override
    {
        wxVariantHandler::AddHandler(new wxPictureVariantHandler);
        return true;
    }
    // The handlers module deletes every handler.
    void OnExit() override {}

private:
    wxDECLARE_DYNAMIC_CLASS(wxPictureVariantHandlerModule);
};

wxIMPLEMENT_DYNAMIC_CLASS(wxPictureVariantHandlerModule, wxModule);
