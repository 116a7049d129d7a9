// The layers panel: the current drawing's layers with on/off, freeze/thaw, lock/unlock and colour.
// Every change it makes is a -LAYER command, so it is on the command line, undoable and marks the
// drawing changed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QWidget>

class AcDbDatabase;
class QTableWidget;
class QTableWidgetItem;

class OzkLayersPanel : public QWidget {
    Q_OBJECT
public:
    // run: gives the lines of a command as the user's input (the window's menu commands' way); false
    // when a command runs and they were not given.
    using RunLines = std::function<bool(const std::vector<std::string>& lines)>;
    OzkLayersPanel(RunLines run, QWidget* parent = nullptr);

    // Shows the layers of the drawing (null: none), anew when it changed since last shown.
    void showDrawing(AcDbDatabase* db);
    QTableWidget* table() const { return m_table; }

    enum Column { kName, kOn, kFrozen, kLocked, kColor, kColumns };

private:
    void itemChanged(QTableWidgetItem* item);
    void cellDoubleClicked(int row, int column);
    void rebuild();

    RunLines m_run;
    QTableWidget* m_table;
    AcDbDatabase* m_db = nullptr;
    std::uint64_t m_serial = 0, m_changes = ~std::uint64_t{0};
    std::string m_currentLayer;
    bool m_filling = false;
};

// A layer's name as the command line reads it: in double quotes when it holds a blank.
std::string ozkQuotedName(const std::string& name);
