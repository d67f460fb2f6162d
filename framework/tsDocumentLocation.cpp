/*
 * Sets, copies and compares the fields of a document place one by one, so a field added to the
 * class has to be added to Copy and IsEqual too.
 */
#include "framework/tsDocumentLocation.h"

void tsDocumentLocation::Init()
{
    m_documentId = -1;
    m_partIndex = -1;
    m_caretPosition = -1;
}

void tsDocumentLocation::Copy(const tsDocumentLocation& other)
{
    m_documentId = other.m_documentId;
    m_partIndex = other.m_partIndex;
    m_objectPath = other.m_objectPath;
    m_caretPosition = other.m_caretPosition;
    m_label = other.m_label;
    m_documentTitle = other.m_documentTitle;
}

// The texts count as well: the same document and caret under another label is not equal.
bool tsDocumentLocation::IsEqual(const tsDocumentLocation& other) const
{
    return m_documentId == other.m_documentId && m_partIndex == other.m_partIndex &&
           m_objectPath == other.m_objectPath && m_caretPosition == other.m_caretPosition &&
           m_label == other.m_label && m_documentTitle == other.m_documentTitle;
}
