// Services of the host application to the drawing database: the working database and file search on
// the support path.
#pragma once

#include <string>
#include <vector>

class AcDbDatabase;

class AcDbHostApplicationServices {
public:
    // The database that commands and modules work on: the current document's, unless code sets
    // another for a while.
    AcDbDatabase* workingDatabase() const { return m_working; }
    void setWorkingDatabase(AcDbDatabase* db) { m_working = db; }
    // Full path of a file found as given (absolute, or relative to the current folder) or in one of
    // the support folders, in the order they were added; empty when not found.
    std::string findFile(const std::string& name) const;
    void addSupportPath(const std::string& dir);
    void removeSupportPath(const std::string& dir);
    const std::vector<std::string>& supportPaths() const { return m_support; }

private:
    AcDbDatabase* m_working = nullptr;
    std::vector<std::string> m_support;
};

AcDbHostApplicationServices* acdbHostApplicationServices();
