/*
 * Helpers that find their way through a tree of rich text objects, read and write the properties
 * of objects and style definitions, replace text in a box, and convert hex digits. The tree
 * functions either climb from an object by its parent pointers or descend through a container's
 * children. Styles are reached by a kind from 0 to 3 and an index through GetStyleCountByKind and
 * GetStyleByKind, which hold the range checks the other style functions rely on. Apart from the
 * random generator, nothing is kept between calls; changes are made in the objects passed in.
 */
#include "richtextutils/RichTextObjectUtils.h"

#include "foundation/AccentFolding.h"
#include "foundation/BuildRandom.h"
#include "richtextutils/templates/wxRichTextImageField.h"

#include <random>

namespace {

// Walks the composite ancestors of the object and answers whether one passes the test.
template <typename Test> bool HasCompositeAncestor(const wxRichTextObject* object, Test test)
{
    // The climb starts at the parent, so the object itself is not tested, and it ends at the first
    // parent that is not a composite.
    for (const wxRichTextObject* parent = object ? object->GetParent() : nullptr;
         parent && wxDynamicCast(parent, wxRichTextCompositeObject); parent = parent->GetParent())
        if (test(parent))
            return true;
    return false;
}

bool IsEmptyTextRun(const wxRichTextObject* object)
{
    const auto* text = wxDynamicCast(object, wxRichTextPlainText);
    return text && text->GetText().empty();
}

// The paragraph's first or last child, stepping one inwards past an empty text run.
wxRichTextObject* ContentChild(const wxRichTextObject* object, bool last)
{
    const auto* paragraph = wxDynamicCast(object, wxRichTextParagraph);
    if (!paragraph || paragraph->GetChildCount() == 0)
        return nullptr;
    const wxRichTextObjectList& children = paragraph->GetChildren();
    auto node = last ? children.GetLast() : children.GetFirst();
    // Only one empty run is skipped. For an empty run followed by an image the first content is
    // the image; after two empty runs it is the second of them, and a lone empty run is returned
    // as it is.
    if (IsEmptyTextRun(node->GetData()) && children.GetCount() >= 2)
        node = last ? node->GetPrevious() : node->GetNext();
    return node->GetData();
}

// Null stands for a missing container and for one without children, so callers can take the first
// or last node unchecked.
const wxRichTextObjectList* ChildrenOf(const wxRichTextCompositeObject* container)
{
    return container && !container->GetChildren().IsEmpty() ? &container->GetChildren() : nullptr;
}

int TenthsMM(const wxTextAttrDimension& dimension)
{
    // A percentage has no length without the size it refers to, so it counts as 0, like a
    // dimension that is not set.
    if (!dimension.IsValid() || dimension.GetUnits() == wxTEXT_ATTR_UNITS_PERCENTAGE)
        return 0;
    // Pixels are converted at 72 to the inch, whatever the screen: 72 pixels come out as about 254
    // tenths of a millimetre.
    return wxTextAttrDimensionConverter(72, 1.0).GetTenthsMM(dimension);
}

// Margins only grow. One that is wide enough keeps its value and unit; a percentage cannot be
// compared with a length, so it is replaced.
void EnsureMargin(wxTextAttrDimension& margin, int needed)
{
    if (needed <= 0)
        return;
    if (!margin.IsValid() || margin.GetUnits() == wxTEXT_ATTR_UNITS_PERCENTAGE || TenthsMM(margin) < needed)
        margin.SetValue(needed, wxTEXT_ATTR_UNITS_TENTHS_MM);
}

int HexDigitValue(wxChar digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    // Works for both cases: 'A' is 65, giving 10, and 'a' is 97, giving 42, whose low four bits
    // are 10 again. Other characters are not rejected; CheckedHexDigitValue does that.
    return (digit - 55) & 0xF;
}

void ToHex(int value, int digits, wxChar* out)
{
    static const char hex[] = "0123456789ABCDEF";
    // Fills from the last digit backwards and drops higher bits that do not fit: 0x1AB in two
    // digits is "AB". No terminator is written.
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        out[i] = hex[value & 0xF];
}

} // namespace

// A cell is inside its table, but a table is not inside itself; it passes only when nested in
// another one.
bool IsObjectInsideTable(const wxRichTextObject* object)
{
    return HasCompositeAncestor(object, [](const wxRichTextObject* parent) {
        return wxDynamicCast(parent, wxRichTextTable) != nullptr;
    });
}

// Tables and cells are kinds of text box to the toolkit.
bool IsObjectInsideTableBoxOrCell(const wxRichTextObject* object)
{
    return HasCompositeAncestor(object, [](const wxRichTextObject* parent) {
        return wxDynamicCast(parent, wxRichTextBox) != nullptr;
    });
}

// Compares addresses, and an object is not its own ancestor. Unlike HasCompositeAncestor, the
// climb goes on through parents of every kind up to the root.
bool IsAncestorObject(const wxRichTextObject* object, const wxRichTextObject* candidate)
{
    if (!candidate)
        return false;
    for (const wxRichTextObject* parent = object ? object->GetParent() : nullptr; parent;
         parent = parent->GetParent())
        if (parent == candidate)
            return true;
    return false;
}

bool HaveDifferentParents(const wxRichTextObject* object, const wxRichTextObject* other)
{
    // Two objects without a parent count as having the same one.
    return object && other && object->GetParent() != other->GetParent();
}

bool IsEmbeddedBlockObject(const wxRichTextObject* object)
{
    // An object without a parent is the top of its tree, such as a buffer, which would otherwise
    // pass as a layout box below.
    if (!object || !object->GetParent())
        return false;
    if (wxDynamicCast(object, wxRichTextImage) || IsImageField(object))
        return true;
    // Cells and tables derive from the layout box as well, so they have to be excluded by name.
    return wxDynamicCast(object, wxRichTextParagraphLayoutBox) && !wxDynamicCast(object, wxRichTextCell) &&
           !wxDynamicCast(object, wxRichTextTable);
}

wxRichTextObject* GetFirstContentObject(const wxRichTextCompositeObject* container)
{
    const wxRichTextObjectList* children = ChildrenOf(container);
    // Looks only into the first child, which has to be a paragraph. A table gives null, since its
    // children are cells.
    return children ? ContentChild(children->GetFirst()->GetData(), false) : nullptr;
}

wxRichTextObject* GetLastContentObject(const wxRichTextCompositeObject* container)
{
    const wxRichTextObjectList* children = ChildrenOf(container);
    return children ? ContentChild(children->GetLast()->GetData(), true) : nullptr;
}

// A paragraph without children is empty, and so is one whose only content is the ignored object.
// An image or any other object that is not text makes it non-empty. The paragraph must not be
// null.
bool IsEmptyParagraph(const wxRichTextParagraph* paragraph, const wxRichTextObject* ignored)
{
    for (const wxRichTextObject* child : paragraph->GetChildren()) {
        if (child == ignored)
            continue;
        const auto* text = wxDynamicCast(child, wxRichTextPlainText);
        if (!text || !text->GetText().empty())
            return false;
    }
    return true;
}

// The path holds child indexes counted from 0: "2.0.1" is the third child, its first child, and
// that one's second child. An empty path gives back the object itself, whatever its kind;
// otherwise the last step has to land on a paragraph.
wxRichTextObject* FindParagraphByPath(wxRichTextObject* object, const wxString& path)
{
    if (path.empty())
        return object;
    wxRichTextObject* current = object;
    // The null escape character leaves no way to escape a dot. Two dots in a row make an empty
    // part, which is refused below.
    for (const wxString& part : wxSplit(path, '.', '\0')) {
        auto* composite = wxDynamicCast(current, wxRichTextCompositeObject);
        unsigned long index = 0;
        if (!composite || part.empty() || !part.ToCULong(&index) || index >= composite->GetChildCount())
            return nullptr;
        current = composite->GetChild(index);
        if (!wxDynamicCast(current, wxRichTextCompositeObject))
            return nullptr;
    }
    return wxDynamicCast(current, wxRichTextParagraph) ? current : nullptr;
}

void CollectTextBoxes(wxRichTextParagraphLayoutBox* container, std::vector<wxRichTextParagraphLayoutBox*>& boxes)
{
    // Each box goes in before the boxes it holds, so the list follows the order of the text.
    // Tables are not listed themselves, only their cells.
    boxes.push_back(container);
    for (size_t p = 0; p < container->GetChildCount(); ++p) {
        auto* paragraph = wxDynamicCast(container->GetChild(p), wxRichTextParagraph);
        if (!paragraph)
            continue;
        for (size_t i = 0; i < paragraph->GetChildCount(); ++i) {
            // The order of the tests matters: fields and tables are layout boxes too, and would be
            // taken by the last test if it came first.
            wxRichTextObject* child = paragraph->GetChild(i);
            // A field is a box to the toolkit, but its text is the field's own, not the writer's.
            if (wxDynamicCast(child, wxRichTextField))
                continue;
            // A table is a box whose children are its cells.
            if (auto* table = wxDynamicCast(child, wxRichTextTable)) {
                for (size_t c = 0; c < table->GetChildCount(); ++c) {
                    if (auto* cell = wxDynamicCast(table->GetChild(c), wxRichTextParagraphLayoutBox))
                        CollectTextBoxes(cell, boxes);
                }
            } else if (auto* box = wxDynamicCast(child, wxRichTextParagraphLayoutBox)) {
                CollectTextBoxes(box, boxes);
            }
        }
    }
}

// Takes every layout box under the object, itself included, each before what it holds. Unlike
// CollectTextBoxes it lists tables and fields as well.
void CollectLayoutBoxes(wxRichTextObject* object, wxRichTextObjectPtrArray& boxes)
{
    if (wxDynamicCast(object, wxRichTextParagraphLayoutBox))
        boxes.Add(object);
    auto* composite = wxDynamicCast(object, wxRichTextCompositeObject);
    if (!composite)
        return;
    for (auto node = composite->GetChildren().GetFirst(); node; node = node->GetNext())
        if (wxDynamicCast(node->GetData(), wxRichTextCompositeObject))
            CollectLayoutBoxes(node->GetData(), boxes);
}

int IndexOfContainingChild(const wxRichTextCompositeObject* container, const wxRichTextObject* object)
{
    if (!container)
        return -1;
    // Climbs until the object is a direct child of the container: for a word in a nested box
    // within the fifth paragraph of a buffer, the buffer's answer is 4. The container itself, or
    // an object elsewhere, gives -1.
    for (; object; object = object->GetParent())
        if (object->GetParent() == container)
            return container->GetChildren().IndexOf(const_cast<wxRichTextObject*>(object));
    return -1;
}

int IndexOfObjectOrAncestor(const wxRichTextObjectPtrArray& objects, const wxRichTextObject* object)
{
    // The object is tried before its parents, so when nested boxes are both listed, the innermost
    // one is found.
    for (; object; object = object->GetParent()) {
        const int index = objects.Index(const_cast<wxRichTextObject*>(object));
        if (index != wxNOT_FOUND)
            return index;
    }
    return -1;
}

bool ObjectsDeepEqual(const wxRichTextObject* object, const wxRichTextObject* other)
{
    // Two nulls are equal; one null is not equal to an object.
    if (!object || !other)
        return object == other;
    // The class check also makes the static casts below valid. Properties include the identifier
    // SetObjectId stores, so objects with different identifiers are not equal.
    if (object->GetClassInfo() != other->GetClassInfo() ||
        !(object->GetAttributes() == other->GetAttributes()) ||
        !(object->GetProperties() == other->GetProperties()))
        return false;
    // Two runs of different text are not the same content, whatever their attributes.
    const auto* text = wxDynamicCast(object, wxRichTextPlainText);
    if (text && text->GetText() != static_cast<const wxRichTextPlainText*>(other)->GetText())
        return false;
    const auto* composite = wxDynamicCast(object, wxRichTextCompositeObject);
    if (!composite)
        return true;
    const auto* otherComposite = static_cast<const wxRichTextCompositeObject*>(other);
    // With equal counts the loop below reaches the end of both lists together, leaving no child
    // uncompared.
    if (composite->GetChildCount() != otherComposite->GetChildCount())
        return false;
    for (auto a = composite->GetChildren().GetFirst(), b = otherComposite->GetChildren().GetFirst(); a && b;
         a = a->GetNext(), b = b->GetNext())
        if (!ObjectsDeepEqual(a->GetData(), b->GetData()))
            return false;
    return true;
}

bool ListStyleLevelsEqual(const wxRichTextListStyleDefinition* listStyle,
                          const wxRichTextListStyleDefinition* other)
{
    if (!listStyle || !other)
        return listStyle == other;
    // A list style has ten levels. Only their attributes are compared, not the names of the two
    // styles.
    for (int level = 0; level < 10; ++level)
        if (!(*listStyle->GetLevelAttributes(level) == *other->GetLevelAttributes(level)))
            return false;
    return true;
}

bool IsImageField(const wxRichTextObject* object)
{
    return wxDynamicCast(object, wxRichTextImageField) != nullptr;
}

// With `anyObject` false, an object that is neither an image nor an image field is left as it is.
void SetObjectAttributesForImage(wxRichTextObject* object, const wxRichTextAttr& attributes, bool anyObject)
{
    if (!object)
        return;
    if (auto* field = wxDynamicCast(object, wxRichTextImageField)) {
        // The picture's box lives in the field's "Attributes" property.
        wxRichTextImageField::StoreAttributes(field, attributes);
    } else if (anyObject || wxDynamicCast(object, wxRichTextImage)) {
        object->SetAttributes(attributes);
    }
}

void SetObjectId(wxRichTextObject* object, const wxString& id)
{
    if (object)
        object->GetProperties().SetProperty("Id", id);
}

wxString GetObjectId(const wxRichTextObject* object)
{
    // An empty string means no object or no identifier; the two cannot be told apart here.
    return object ? object->GetProperties().GetPropertyString("Id") : wxString();
}

wxString GetAlphabeticalIndexProperty(const wxRichTextObject* object)
{
    if (!object)
        return wxString();
    const wxVariant& value = object->GetProperties().GetProperty("Alphabetical index");
    // MakeString also turns a value of another type, such as a number, into text.
    return value.IsNull() ? wxString() : value.MakeString();
}

bool HasDefinitionProperty(const wxRichTextStyleDefinition* def, const wxString& name)
{
    return def && def->GetProperties().HasProperty(name);
}

wxString GetDefinitionPropertyString(const wxRichTextStyleDefinition* def, const wxString& name)
{
    return def ? def->GetProperties().GetPropertyString(name) : wxString();
}

// The property may be held as a double, a long or a string. Strings are read with a decimal point
// whatever the locale, so "1.5" gives 1.5 and "1,5" gives 0. A missing property also gives 0;
// HasDefinitionProperty tells the difference.
double GetDefinitionPropertyDouble(const wxRichTextStyleDefinition* def, const wxString& name)
{
    if (!HasDefinitionProperty(def, name))
        return 0.0;
    const wxVariant& value = def->GetProperties().GetProperty(name);
    if (value.GetType() == "double")
        return value.GetDouble();
    if (value.GetType() == "long")
        return value.GetLong();
    double number = 0.0;
    return value.GetType() == "string" && value.GetString().ToCDouble(&number) ? number : 0.0;
}

void SetDefinitionPropertyString(wxRichTextStyleDefinition* def, const wxString& name, const wxString& value)
{
    if (def)
        def->GetProperties().SetProperty(name, value);
}

void SetDefinitionPropertyDouble(wxRichTextStyleDefinition* def, const wxString& name, double value)
{
    if (def)
        def->GetProperties().SetProperty(name, value);
}

bool ReplaceRangeWithText(wxRichTextParagraphLayoutBox* container, const wxRichTextRange& range,
                          const wxString& text)
{
    if (!container)
        return false;
    // The end is inclusive, and the unsigned difference tells a range from a bare position. From 5
    // to 7 the difference is 2 and the text is deleted; from 5 to 4 it wraps to 0xFFFFFFFF, so
    // nothing is deleted and the text is just inserted at 5.
    if (wxUint32(range.GetEnd()) - wxUint32(range.GetStart()) < 0x7FFFFFFFu) {
        container->DeleteRange(range);
        // The insertion finds its paragraph by the ranges, so they have to match the shortened
        // text first.
        container->UpdateRanges();
    }
    if (!text.empty()) {
        wxRichTextParagraphLayoutBox fragment;
        fragment.AddParagraphs(text);
        // A partial paragraph runs on into the text after it; without the mark, the insertion
        // would end the paragraph there. Reading the last character relies on the text not being
        // empty.
        if (text.Last() != '\n')
            fragment.SetPartialParagraph(true);
        container->InsertFragment(range.GetStart(), fragment);
        container->UpdateRanges();
    }
    return true;
}

void DefragmentObject(wxRichTextCompositeObject* object)
{
    if (!object)
        return;
    wxRichTextBuffer* buffer = object->GetBuffer();
    // Contents shown in a control are left alone. The box is asked as well below, since it may
    // know its control when no buffer is found.
    if (buffer && buffer->GetRichTextCtrl())
        return;
    auto* box = wxDynamicCast(object, wxRichTextParagraphLayoutBox);
    if (box && box->GetRichTextCtrl())
        return;
    wxRichTextDrawingContext context(buffer);
    // Runs are then split and merged by the attributes stored in them alone.
    context.EnableVirtualAttributes(false);
    object->Defragment(context, wxRICHTEXT_ALL);
}

void AppendAllStyles(const wxRichTextStyleSheet* sheet, std::vector<wxRichTextStyleDefinition*>& styles)
{
    // The order is paragraph, list, character, box styles. They are added after what the vector
    // already holds, and the sheet keeps ownership. A null sheet adds nothing, as its counts are
    // 0.
    for (int kind : {0, 2, 1, 3})
        for (size_t i = 0; i < GetStyleCountByKind(sheet, kind); ++i)
            styles.push_back(GetStyleByKind(sheet, kind, i));
}

size_t GetStyleCountByKind(const wxRichTextStyleSheet* sheet, int kind)
{
    if (!sheet)
        return 0;
    switch (kind) {
    case 0:
        return sheet->GetParagraphStyleCount();
    case 1:
        return sheet->GetCharacterStyleCount();
    case 2:
        return sheet->GetListStyleCount();
    case 3:
        return sheet->GetBoxStyleCount();
    default:
        return 0;
    }
}

wxRichTextStyleDefinition* GetStyleByKind(const wxRichTextStyleSheet* sheet, int kind, size_t index)
{
    // A null sheet or an unknown kind has a count of 0, so both leave here; that is why the
    // default below can only mean a box style.
    if (index >= GetStyleCountByKind(sheet, kind))
        return nullptr;
    switch (kind) {
    case 0:
        return sheet->GetParagraphStyle(index);
    case 1:
        return sheet->GetCharacterStyle(index);
    case 2:
        return sheet->GetListStyle(index);
    default:
        return sheet->GetBoxStyle(index);
    }
}

// The kind counts from 1 here: 1 paragraph, 2 character, 3 list, 4 box, each one more than
// GetStyleByKind takes. Only the definition's own name changes; text and styles that refer to the
// old name are not updated.
int RenameStylesByKind(wxRichTextStyleSheet* sheet, int kind, const wxString& oldName,
                       const wxString& newName)
{
    if (kind < 1 || kind > 4)
        return 0;
    int renamed = 0;
    for (size_t i = 0; i < GetStyleCountByKind(sheet, kind - 1); ++i) {
        wxRichTextStyleDefinition* def = GetStyleByKind(sheet, kind - 1, i);
        if (def->GetName() == oldName) {
            def->SetName(newName);
            ++renamed;
        }
    }
    return renamed;
}

bool AnyStyleNameHasAccents(const wxRichTextStyleSheet* sheet)
{
    for (int kind = 0; kind < 4; ++kind)
        for (size_t i = 0; i < GetStyleCountByKind(sheet, kind); ++i) {
            const wxString& name = GetStyleByKind(sheet, kind, i)->GetName();
            // A name has accents when stripping them changes it.
            if (StripAccents(name) != name)
                return true;
        }
    return false;
}

// A numbering of its own, with character before paragraph, so the result does not match the kinds
// of GetStyleByKind or RenameStylesByKind. Lower case and unknown letters give 0.
int StyleKindFromLetter(const wxString& letter)
{
    if (letter == "C")
        return 1;
    if (letter == "P")
        return 2;
    if (letter == "L")
        return 3;
    if (letter == "B")
        return 4;
    return 0;
}

bool HasAnyBorderWidth(const wxRichTextAttr& attributes)
{
    const wxTextAttrBorders& borders = attributes.GetTextBoxAttr().GetBorder();
    // One side with a width other than 0 is enough; the border's style and colour play no part.
    for (const wxTextAttrBorder* border :
         {&borders.GetLeft(), &borders.GetRight(), &borders.GetTop(), &borders.GetBottom()})
        if (border->GetWidth().IsValid() && border->GetWidth().GetValue() != 0)
            return true;
    return false;
}

// Widens the margins to make room for the shadow. With offsets of 20 and a spread of 10, right and
// bottom need 30, while left and top come to -10 and stay as they are. An offset of -20 turns this
// round.
void EnsureShadowMargins(wxRichTextAttr& attributes)
{
    wxTextBoxAttr& box = attributes.GetTextBoxAttr();
    const wxTextAttrShadow& shadow = box.GetShadow();
    if (!shadow.IsValid() || !box.GetWidth().IsValid() || !box.GetHeight().IsValid() ||
        box.GetHeight().GetUnits() == wxTEXT_ATTR_UNITS_PERCENTAGE)
        return;
    const int x = TenthsMM(shadow.GetOffsetX());
    const int y = TenthsMM(shadow.GetOffsetY());
    const int spread = TenthsMM(shadow.GetSpread());
    wxTextAttrDimensions& margins = box.GetMargins();
    EnsureMargin(margins.GetLeft(), spread - x);
    EnsureMargin(margins.GetTop(), spread - y);
    EnsureMargin(margins.GetRight(), x + spread);
    EnsureMargin(margins.GetBottom(), y + spread);
}

bool IsXmlText(const wxString& text)
{
    // The declaration has to be at the very start; a blank before it gives false.
    return text.StartsWith("<?xml");
}

bool SubstituteStandardFontName(wxString& faceName)
{
    static const char* const substitutes[][2] = {
        {"Times", "Times New Roman"}, {"Helvetica", "Arial"}, {"Courier", "Courier New"}};
    for (const auto& substitute : substitutes)
        if (faceName == substitute[0]) {
            faceName = substitute[1];
            return true;
        }
    return false;
}

int ReplacePlusWithAnd(wxString& text)
{
    // Replaces every plus sign and returns how many there were: "a+b+c" becomes "aAndbAndc" and
    // gives 2.
    return int(text.Replace("+", "And"));
}

// The numbers come from the build's generator, seeded once per run, so identifiers made in different
// sessions (tag pairs, objects) do not repeat one another, and tests can seed it.
wxString MakeRandomHexId()
{
    std::mt19937& generator = BuildRandomGenerator();
    // Both ends are included, so a group runs from "0000" to "FFFE".
    std::uniform_int_distribution<int> number(0, 65534);
    wxChar digits[12];
    for (int group = 0; group < 3; ++group)
        WordToHex(number(generator), digits + 4 * group);
    // The length is given because the digits have no terminator.
    return wxString(digits, 12);
}

// The caller provides room for two characters, or four for WordToHex, and adds a terminator if one
// is needed.
void ByteToHex(int value, wxChar* out)
{
    ToHex(value, 2, out);
}

void WordToHex(int value, wxChar* out)
{
    ToHex(value, 4, out);
}

int CheckedHexDigitValue(wxChar digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    // Tells a wrong character from the digit 0, which HexDigitValue cannot do.
    return -1;
}

int HexToByte(const wxChar* digits)
{
    // Reads two characters without checking them: "1F" is 1 * 16 + 15 = 31.
    return HexDigitValue(digits[0]) * 16 + HexDigitValue(digits[1]);
}

int HexToWord(const wxChar* digits)
{
    // The high byte comes first, as WordToHex writes it: "01FF" is 1 * 256 + 255 = 511.
    return HexToByte(digits) * 256 + HexToByte(digits + 2);
}
