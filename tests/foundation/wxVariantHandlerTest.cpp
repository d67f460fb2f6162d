/*
 * Checks the process-wide list of handlers that leads from a wxVariant type name to the object
 * that reads, writes or creates such a value. The first handler that claims a type wins, so the
 * tests put a rival in front or behind and watch which one answers, directly and through typed
 * records. The list is static state shared by these tests, so it is put back after each one. The
 * last tests leave the list alone and check how a variant's kind is told and its text replaced.
 */
#include "foundation/wxVariantHandler.h"
#include "foundation/wxVariantStream.h"

#include "RecordBytes.h"

#include <gtest/gtest.h>

using namespace quobe::test;

namespace {

const wxChar kStandardName[] = wxT("Standard wxVariant handler");

// Writes every string in capitals, to show which handler won.
class ShoutingHandler : public wxVariantHandler
{
public:
    ShoutingHandler() : wxVariantHandler("shouting") {}

    // Touches neither stream, so the stored value stays unread and the fixed text proves that this
    // handler was asked.
    bool ReadValue(const wxString&, wxVariant& variant, wxInputStream&, wxDataInputStream&) override
    {
        variant = wxString("READ BY SHOUTING");
        return true;
    }
    bool WriteValue(const wxVariant& variant, wxOutputStream&, wxDataOutputStream& data) override
    {
        data.Write32(0);
        return !variant.GetString().empty();
    }
    // Claims one type only, so a lookup for any other type passes on to the next handler in the
    // list.
    bool CanHandle(const wxString& type) const override { return type == "string"; }
    wxVariant CreateDefault(const wxString&) override { return wxVariant("SHOUT"); }
};

// Restores the registry the toolkit's modules built, whatever a test did to it.
class Registry : public testing::Test
{
protected:
    void TearDown() override
    {
        // Some tests do not register this handler, so the result is ignored. One call takes out
        // one handler; a test that adds two must remove one itself.
        wxVariantHandler::RemoveHandler("shouting");
        // Insert only when missing, or the list would gain another standard handler after each
        // test. The new object is handed over to the list.
        if (!wxVariantHandler::FindHandler(kStandardName))
            wxVariantHandler::InsertHandler(new wxStandardVariantHandler(kStandardName));
    }
};

TEST_F(Registry, StandardHandlerIsRegisteredAtStartUp)
{
    wxVariantHandler* standard = wxVariantHandler::FindHandler(kStandardName);
    ASSERT_NE(standard, nullptr);
    EXPECT_TRUE(standard->IsKindOf(wxCLASSINFO(wxStandardVariantHandler)));
    for (const char* type : {"string", "null", "list", "stringlist", "arrstring", "long", "double", "bool",
                             "char", "void*", "datetime"}) {
        EXPECT_EQ(wxVariantHandler::FindHandlerForType(type), standard) << type;
    }
    // Names are matched exactly: a trailing space or a different capital is enough to be refused,
    // and so is an empty name.
    for (const char* type : {"image ", "Image", "String", "longlong", "", "wxObject*"}) {
        EXPECT_FALSE(wxVariantHandler::CanHandleType(type)) << type;
    }
}

TEST_F(Registry, DefaultsOfEveryStandardType)
{
    EXPECT_EQ(wxVariantHandler::CreateVariantOfType("string").GetType(), "string");
    EXPECT_EQ(wxVariantHandler::CreateVariantOfType("string").GetString(), "");
    EXPECT_TRUE(wxVariantHandler::CreateVariantOfType("null").IsNull());
    EXPECT_EQ(wxVariantHandler::CreateVariantOfType("list").GetType(), "list");
    EXPECT_EQ(wxVariantHandler::CreateVariantOfType("list").GetCount(), 0u);
    // Both names give the same kind of value, so the type name of a created variant can differ
    // from the one asked for: stringlist comes back as arrstring.
    for (const char* type : {"stringlist", "arrstring"}) {
        const wxVariant strings = wxVariantHandler::CreateVariantOfType(type);
        EXPECT_EQ(strings.GetType(), "arrstring") << type;
        EXPECT_TRUE(strings.GetArrayString().IsEmpty()) << type;
    }
    EXPECT_EQ(wxVariantHandler::CreateVariantOfType("long").GetLong(), 0);
    EXPECT_EQ(wxVariantHandler::CreateVariantOfType("double").GetDouble(), 0.0);
    EXPECT_EQ(wxVariantHandler::CreateVariantOfType("bool").GetType(), "bool");
    EXPECT_FALSE(wxVariantHandler::CreateVariantOfType("bool").GetBool());
    EXPECT_EQ(wxVariantHandler::CreateVariantOfType("char").GetType(), "char");
    // The default character is a space, not a zero character.
    EXPECT_EQ(wxVariantHandler::CreateVariantOfType("char").GetChar(), wxUniChar(' '));
    EXPECT_EQ(wxVariantHandler::CreateVariantOfType("void*").GetType(), "void*");
    EXPECT_EQ(wxVariantHandler::CreateVariantOfType("void*").GetVoidPtr(), nullptr);
    EXPECT_EQ(wxVariantHandler::CreateVariantOfType("datetime").GetType(), "datetime");
    EXPECT_FALSE(wxVariantHandler::CreateVariantOfType("datetime").GetDateTime().IsValid());
    EXPECT_TRUE(wxVariantHandler::CreateVariantOfType("unregistered").IsNull());
    wxStandardVariantHandler standard;
    EXPECT_TRUE(standard.CreateDefault("image").IsNull());
}

TEST_F(Registry, StandardHandlerRefusesOtherTypes)
{
    wxStandardVariantHandler standard;
    ByteReader reader(Bytes{1, 2, 3, 4});
    wxVariant variant;
    EXPECT_FALSE(standard.ReadValue("thing", variant, reader.Stream(), reader.DataStream()));
    // A refusal must not consume input, so another reader could still start at the first byte.
    EXPECT_EQ(reader.Position(), 0);
    EXPECT_TRUE(Written([&](wxOutputStream& stream, wxDataOutputStream& data) {
                    EXPECT_FALSE(standard.WriteValue(wxVariant(wxLongLong(1)), stream, data));
                }).empty());
}

TEST_F(Registry, InsertedHandlerWinsOverTheStandardOne)
{
    wxVariantHandler::InsertHandler(new ShoutingHandler);
    EXPECT_EQ(wxVariantHandler::FindHandlerForType("string")->GetName(), "shouting");
    // The rival stands in front but refuses long, so the search goes on to the standard handler.
    EXPECT_EQ(wxVariantHandler::FindHandlerForType("long")->GetName(), kStandardName);
    EXPECT_EQ(wxVariantHandler::CreateVariantOfType("string").GetString(), "SHOUT");

    ByteReader reader(Str("string") + Str("s") + Str("abc"));
    wxVariant variant;
    ASSERT_TRUE(ReadTypedRecord(variant, reader.Stream(), reader.DataStream()));
    EXPECT_EQ(variant.GetString(), "READ BY SHOUTING");
    // The name comes from the record, not from the handler, and survives the handler's assignment
    // to the variant.
    EXPECT_EQ(variant.GetName(), "s");
}

TEST_F(Registry, AppendedHandlerDoesNotOverrideEarlierOnes)
{
    wxVariantHandler::AddHandler(new ShoutingHandler);
    EXPECT_EQ(wxVariantHandler::FindHandlerForType("string")->GetName(), kStandardName);
    EXPECT_NE(wxVariantHandler::FindHandler("shouting"), nullptr);
}

TEST_F(Registry, RemovingTheStandardHandlerStopsItsTypes)
{
    EXPECT_TRUE(wxVariantHandler::RemoveHandler(kStandardName));
    EXPECT_EQ(wxVariantHandler::FindHandler(kStandardName), nullptr);
    EXPECT_FALSE(wxVariantHandler::RemoveHandler(kStandardName));
    EXPECT_FALSE(wxVariantHandler::CanHandleType("string"));

    ByteReader reader(Str("string") + Str("s") + Str("abc"));
    wxVariant variant;
    EXPECT_FALSE(ReadTypedRecord(variant, reader.Stream(), reader.DataStream()));
    // The name is already set when the value turns out to have no handler, so a failed read can
    // leave the variant partly filled.
    EXPECT_EQ(variant.GetName(), "s");
    // Type and name each carry a four-byte count: 4 + 6 for string and 4 + 1 for s, 15 bytes in
    // all.
    EXPECT_EQ(reader.Position(), 4 + 6 + 4 + 1); // the value stays unread

    // The type and name are written before the missing handler is noticed.
    EXPECT_EQ(Written([](wxOutputStream& stream, wxDataOutputStream& data) {
                  EXPECT_FALSE(WriteTypedRecord(wxVariant("abc", "s"), stream, data));
              }),
              Str("string") + Str("s"));
}

TEST_F(Registry, RemoveHandlerDeletesOnlyTheFirstOfAName)
{
    wxVariantHandler::AddHandler(new ShoutingHandler);
    wxVariantHandler::AddHandler(new ShoutingHandler);
    EXPECT_TRUE(wxVariantHandler::RemoveHandler("shouting"));
    EXPECT_NE(wxVariantHandler::FindHandler("shouting"), nullptr);
    EXPECT_TRUE(wxVariantHandler::RemoveHandler("shouting"));
    EXPECT_EQ(wxVariantHandler::FindHandler("shouting"), nullptr);
}

TEST(VariantHandlerClasses, AreCreatableByClassName)
{
    wxObject* made = wxCreateDynamicObject("wxStandardVariantHandler");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(wxCLASSINFO(wxVariantHandler)));
    delete made;
}

// Data of a class of its own that calls itself a string.
class NamedStringData : public wxVariantData
{
public:
    bool Eq(wxVariantData&) const override { return false; }
    // The type name claims to be a string, but the object is not the toolkit's own string data, so
    // the name alone does not permit a cast to that class.
    wxString GetType() const override { return "string"; }
};

// The kind is told without asking the type name for the toolkit's own data; it must still agree
// with the type name for every variant, the toolkit's or not.
TEST(RecordValueKinds, AgreeWithTheTypeName)
{
    // The array string has no kind of its own and falls to Other; the last row can only be
    // recognised by its type name.
    const struct
    {
        wxVariant variant;
        wxRecordValueKind kind;
    } cases[] = {
        {wxVariant(), wxRecordValueKind::Null},
        {wxVariant(wxString("text")), wxRecordValueKind::String},
        {wxVariant(12L), wxRecordValueKind::Long},
        {wxVariant(true), wxRecordValueKind::Bool},
        {wxVariant(1.5), wxRecordValueKind::Double},
        {wxVariant(wxArrayString(1, "a")), wxRecordValueKind::Other},
        {wxVariant(new NamedStringData), wxRecordValueKind::String},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.kind, GetRecordValueKind(c.variant)) << c.variant.GetType();
    }
}

TEST(RecordValueKinds, AStringTakenInPlaceLeavesSharedDataAlone)
{
    wxVariant variant(wxString("first"), "name");
    AssignRecordString(variant, "second");
    EXPECT_EQ("second", variant.GetString());
    EXPECT_EQ("name", variant.GetName());

    // A copy shares the data: the new text goes to this variant only.
    const wxVariant kept = variant;
    // Text may be replaced in place only while no other variant uses the data. Here kept does, so
    // new data is needed, or second would turn into third in both.
    AssignRecordString(variant, "third");
    EXPECT_EQ("third", variant.GetString());
    EXPECT_EQ("second", kept.GetString());

    // Another type becomes a string.
    wxVariant number(5L, "count");
    AssignRecordString(number, "five");
    EXPECT_EQ("string", number.GetType());
    EXPECT_EQ("five", number.GetString());
    EXPECT_EQ("count", number.GetName());
}

} // namespace
