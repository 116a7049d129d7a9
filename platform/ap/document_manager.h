// Documents: each open drawing is a document; one is current. Work that creates or switches
// documents runs in the application context, between commands.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/error_status.h"
#include "db/database.h"

namespace AcAp {
enum DocLockMode { kNone = 0, kAutoWrite = 1, kNotLocked = 2, kWrite = 4, kProtectedAutoWrite = 8, kRead = 32, kXWrite = 64 };
}

class AcApDocument {
public:
    AcApDocument(std::unique_ptr<AcDbDatabase> db, std::string fileName);
    ~AcApDocument();
    AcDbDatabase* database() const { return m_db.get(); }
    // The drawing's file name, or a generated "DrawingN.dxf" for a new drawing.
    const std::string& fileName() const { return m_fileName; }
    void setFileName(std::string name) { m_fileName = std::move(name); }
    AcAp::DocLockMode lockMode() const { return m_lockMode; }
    int lockCount() const { return m_lockCount; }

private:
    friend class AcApDocManager;
    std::unique_ptr<AcDbDatabase> m_db;
    std::string m_fileName;
    AcAp::DocLockMode m_lockMode = AcAp::kNone;
    int m_lockCount = 0;
};

using AcApContextCallback = void (*)(void* data);

class AcApDocManager {
public:
    AcApDocument* curDocument() const;
    AcApDocument* mdiActiveDocument() const { return curDocument(); }
    int documentCount() const;
    AcApDocument* documentAt(int index) const;
    std::vector<AcApDocument*> documents() const;
    Acad::ErrorStatus setCurDocument(AcApDocument* doc);

    // True while work runs in the application context (executeInApplicationContext, modeless dialogs).
    bool isApplicationContext() const;
    // Runs the callback in the application context, now (the host is between commands when a LISP
    // function or command calls this, so it runs at once and returns when it is done).
    void executeInApplicationContext(AcApContextCallback callback, void* data);
    // Creates a new drawing from the template (found on the support path, read as DXF; a built-in
    // default drawing when it cannot be found) and makes it current. Only in the application context
    // (eInvalidContext otherwise); eInvalidInput when the template exists but cannot be read.
    Acad::ErrorStatus appContextNewDocument(const char* templateName);
    // Opens a drawing file as a new current document.
    Acad::ErrorStatus appContextOpenDocument(const char* fileName);
    Acad::ErrorStatus closeDocument(AcApDocument* doc);

    Acad::ErrorStatus lockDocument(AcApDocument* doc, AcAp::DocLockMode mode = AcAp::kWrite,
                                   const char* globalCmdName = nullptr, const char* localCmdName = nullptr,
                                   bool prompt = true);
    Acad::ErrorStatus unlockDocument(AcApDocument* doc);
    // Queues a command string to a document; it runs after the current work ends, as if typed
    // (each "\n" ends one input).
    Acad::ErrorStatus sendStringToExecute(AcApDocument* doc, const char* text, bool activate = true,
                                          bool wrapUpInactiveDoc = false, bool echoString = true);

    // Resource handles: the module makes its own current while it creates its dialog.
    void* curResourceHandle() const { return m_resource; }
    void pushResourceHandle(void* handle);
    void popResourceHandle();

    // Host-side operations (not for modules).
    AcApDocument* addDocument(std::unique_ptr<AcDbDatabase> db, std::string fileName);
    std::vector<std::string> takeQueuedInput(AcApDocument* doc);
    bool hasQueuedInput() const;
    void setApplicationContext(bool on) { m_appContext = on; }

    AcApDocManager();
    ~AcApDocManager();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    void* m_resource = nullptr;
    std::vector<void*> m_resourceStack;
    bool m_appContext = false;
};

AcApDocManager* acDocManagerPtr();
#define acDocManager acDocManagerPtr()

// Services of the host application: the working database and file search on the support path.
class AcDbHostApplicationServices {
public:
    AcDbDatabase* workingDatabase() const { return m_working; }
    void setWorkingDatabase(AcDbDatabase* db) { m_working = db; }
    // Full path of a file found on the support path (or as given when it exists); empty when not found.
    std::string findFile(const std::string& name) const;
    void addSupportPath(const std::string& dir);
    const std::vector<std::string>& supportPaths() const { return m_support; }

private:
    AcDbDatabase* m_working = nullptr;
    std::vector<std::string> m_support;
};

AcDbHostApplicationServices* acdbHostApplicationServices();
