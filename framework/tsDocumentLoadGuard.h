#pragma once

// Scopes around work that needs documents' content for a while: a guard that loads one document
// and unloads it again afterwards, a scope that keeps everything loaded through a long operation,
// and the scope that tells document kinds they are writing into a stream compressed already.

class tsDocument;

class tsDocumentLoadGuard
{
public:
    tsDocumentLoadGuard(tsDocument* document, bool keepLoaded = false);
    ~tsDocumentLoadGuard();

    tsDocumentLoadGuard(const tsDocumentLoadGuard&) = delete;
    tsDocumentLoadGuard& operator=(const tsDocumentLoadGuard&) = delete;

    // Only what the guard loaded itself is unloaded, and never what is shown, nor while everything
    // is to stay loaded.
    bool WillUnload() const;

    // While set, no guard unloads what it loaded.
    static bool GetKeepDocumentsLoaded();
    static void SetKeepDocumentsLoaded(bool keep);

private:
    tsDocument* m_document;
    bool m_wasLoaded;
    bool m_keepLoaded;
};

// Nested scopes; only the outermost acts when it begins and ends.
class tsKeepDocumentsLoaded
{
public:
    static void Begin(bool unloadAtEnd);
    static void End();
    // Unloads every loaded, unmodified document without a view in the open projects' trees.
    static void UnloadIdleDocuments();
    // Unloads the idle documents of one tree.
    static void UnloadIdleDocuments(tsDocument* root);
    static int GetNestingCount();
};

// Modes of tsDocumentWriteScope.
enum
{
    tsWRITE_MODE_NONE = 0,
    tsWRITE_MODE_COMPRESSED_CONTAINER = 1
};

class tsDocumentWriteScope
{
public:
    static void Begin(int mode);
    static void End();
    // True while the stream being written is compressed already, so kinds write theirs plain.
    static bool IsCompressedContainer();
    static int GetNestingCount();
    static int GetMode();
};

// Begins a write scope for the life of the object, so that every exit ends it.
class tsDocumentWriteScopeHolder
{
public:
    explicit tsDocumentWriteScopeHolder(int mode) { tsDocumentWriteScope::Begin(mode); }
    ~tsDocumentWriteScopeHolder() { tsDocumentWriteScope::End(); }

    tsDocumentWriteScopeHolder(const tsDocumentWriteScopeHolder&) = delete;
    tsDocumentWriteScopeHolder& operator=(const tsDocumentWriteScopeHolder&) = delete;
};
