// The layers panel.
#include "layers_panel.h"

#include <QHeaderView>
#include <QInputDialog>
#include <QPainter>
#include <QPixmap>
#include <QTableWidget>
#include <QVBoxLayout>

#include "db/database.h"
#include "db/layer_table.h"
#include "ed/editor_session.h"
#include "render/color.h"

// Shows a drawing's layers in a table and turns edits into -LAYER command lines instead of writing
// to the database. showDrawing compares the drawing, its change count and the current layer with
// what was last shown, and refills the table only when something differs. The click handlers find
// the layer by the name in the row and hand the lines to m_run; the result appears with the next
// refill.
std::string ozkQuotedName(const std::string& name)
{
    return name.find_first_of(" \t") == std::string::npos ? name : "\"" + name + "\"";
}

namespace {

QIcon swatch(int index)
{
    const ozk::render::Rgb rgb = ozk::render::aciColor(index);
    QPixmap pixmap(12, 12);
    pixmap.fill(QColor(rgb.r, rgb.g, rgb.b));
    // The temporary painter ends with this statement, so painting is finished before the icon
    // takes the pixmap. The outline runs over pixels 0 to 11, the edge of the 12 by 12 square.
    QPainter(&pixmap).drawRect(0, 0, 11, 11);
    return QIcon(pixmap);
}

QTableWidgetItem* checkItem(bool checked, const QString& tip)
{
    auto* item = new QTableWidgetItem;
    // These flags replace the defaults, so the cell cannot be selected or edited as text; only its
    // check box responds.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    item->setToolTip(tip);
    return item;
}

}  // namespace

OzkLayersPanel::OzkLayersPanel(RunLines run, QWidget* parent) : QWidget(parent), m_run(std::move(run))
{
    m_table = new QTableWidget(0, kColumns, this);
    m_table->setObjectName(QStringLiteral("layersTable"));
    m_table->setHorizontalHeaderLabels({tr("Layer"), tr("On"), tr("Frozen"), tr("Locked"), tr("Colour")});
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(kName, QHeaderView::Stretch);
    for (int c = kOn; c < kColumns; ++c)
        m_table->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setMinimumSectionSize(24);
    m_table->setMinimumWidth(260);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setToolTip(tr("The drawing's layers: a change is a -LAYER command, which U takes back"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
    connect(m_table, &QTableWidget::itemChanged, this, &OzkLayersPanel::itemChanged);
    connect(m_table, &QTableWidget::cellDoubleClicked, this, &OzkLayersPanel::cellDoubleClicked);
}

void OzkLayersPanel::showDrawing(AcDbDatabase* db)
{
    const std::uint64_t serial = db ? db->serial() : 0;
    const std::uint64_t changes = db ? db->changeCount() : 0;
    const std::string current = db ? ozkEditor().currentLayer(db) : std::string();
    // The pointer alone would not do, since a new database can be allocated at the address of a
    // freed one. m_changes starts at the highest value, so the first call rebuilds even for a null
    // drawing, whose count is 0.
    if (db == m_db && serial == m_serial && changes == m_changes && current == m_currentLayer)
        return;
    m_db = db;
    m_serial = serial;
    m_changes = changes;
    m_currentLayer = current;
    rebuild();
}

void OzkLayersPanel::rebuild()
{
    // Setting the cells emits itemChanged. Without this flag each filled cell would be taken for a
    // click and sent back as a command.
    m_filling = true;
    m_table->setRowCount(0);
    AcDbLayerTable* table = nullptr;
    if (m_db && m_db->getLayerTable(table, AcDb::kForRead) == Acad::eOk) {
        for (const AcDbObjectId& id : table->recordIds()) {
            AcDbLayerTableRecord* layer = nullptr;
            // A record that does not open is skipped, so row numbers need not match positions in
            // the layer table.
            if (acdbOpenObject(layer, id, AcDb::kForRead) != Acad::eOk)
                continue;
            const int row = m_table->rowCount();
            m_table->insertRow(row);
            auto* name = new QTableWidgetItem(QString::fromStdString(layer->name()));
            name->setFlags(Qt::ItemIsEnabled);
            if (ozkFoldSymbolName(layer->name()) == ozkFoldSymbolName(m_currentLayer)) {
                QFont bold = name->font();
                bold.setBold(true);
                name->setFont(bold);
                name->setToolTip(tr("The current layer"));
            }
            m_table->setItem(row, kName, name);
            // The On column is the reverse of the stored flag, while Frozen and Locked show theirs
            // directly. The switch in itemChanged must keep the same sense.
            m_table->setItem(row, kOn, checkItem(!layer->isOff(), tr("Shown (on) or not (off)")));
            m_table->setItem(row, kFrozen, checkItem(layer->isFrozen(), tr("Frozen: not shown, not converted")));
            m_table->setItem(row, kLocked, checkItem(layer->isLocked(), tr("Locked")));
            const int color = layer->color().colorIndex();
            auto* colorItem = new QTableWidgetItem(swatch(color), QString::number(color));
            colorItem->setFlags(Qt::ItemIsEnabled);
            colorItem->setToolTip(tr("Double-click to choose the colour number"));
            m_table->setItem(row, kColor, colorItem);
            layer->close();
        }
        table->close();
    }
    m_filling = false;
}

void OzkLayersPanel::itemChanged(QTableWidgetItem* item)
{
    if (m_filling || !item)
        return;
    const std::string name = m_table->item(item->row(), kName)->text().toStdString();
    const bool checked = item->checkState() == Qt::Checked;
    std::string option;
    switch (item->column()) {
    case kOn: option = checked ? "ON" : "OFF"; break;
    case kFrozen: option = checked ? "Freeze" : "Thaw"; break;
    case kLocked: option = checked ? "LOck" : "Unlock"; break;
    default: return;
    }
    // Clearing On for the layer My Walls gives -LAYER OFF "My Walls" and then an empty line, a
    // bare Enter. For the current layer a Y goes between the two.
    std::vector<std::string> lines{"-LAYER " + option + " " + ozkQuotedName(name)};
    // The user asked for it: switching the current layer off needs no second question.
    if (option == "OFF" && ozkFoldSymbolName(name) == ozkFoldSymbolName(m_currentLayer))
        lines.push_back("Y");
    lines.push_back("");
    // The panel shows the drawing as it is: as the command left it, or as it was when none ran.
    m_changes = ~std::uint64_t{0};
    // The box already shows the clicked state, so refused lines need a rebuild to put it back. The
    // rebuild deletes the item passed in, which must not be used afterwards.
    if (!m_run(lines))
        rebuild();
}

void OzkLayersPanel::cellDoubleClicked(int row, int column)
{
    if (column != kColor)
        return;
    const std::string name = m_table->item(row, kName)->text().toStdString();
    bool ok = false;
    const int color = QInputDialog::getInt(this, tr("Layer colour"), tr("Colour number of %1 (1-255):").arg(QString::fromStdString(name)),
                                           m_table->item(row, kColor)->text().toInt(), 1, 255, 1, &ok);
    // The cell keeps its old number here, so there is nothing to restore when the lines are
    // refused.
    if (ok)
        m_run({"-LAYER Color " + std::to_string(color) + " " + ozkQuotedName(name), ""});
}
