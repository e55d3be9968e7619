/*
 * Keeps a list box's texts in a flat table model and shows them in a tree view set up as a plain
 * list. ListBoxModel owns the column count, headings and rows. ListBox reads those fields directly
 * for its getters, and it makes changes through the model's reset, insert and setData calls so the
 * view hears of each one. Rows may hold fewer cells than there are columns. ListHeader shortens
 * headings to fit their column while they are painted.
 */
#include "platform/ListBox.h"

#include <QAbstractTableModel>
#include <QCursor>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeader>

namespace platform {

class ListBoxModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // A valid parent means an item is asking for children; there are none, so the tree view shows
    // a flat list.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(rows.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : columns;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        // value() rather than at() on the cells, since a row may be shorter than the column count;
        // missing cells read as empty text.
        return rows.at(index.row()).value(index.column());
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!index.isValid() || role != Qt::EditRole)
            return false;
        QStringList& r = rows[index.row()];
        // Pads a short row with empty cells up to the edited column; a row of 1 cell edited at
        // column 3 grows to 4 cells.
        while (r.size() <= index.column())
            r.append(QString());
        r[index.column()] = value.toString();
        emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemNeverHasChildren;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        return headings.value(section);
    }

    void setColumns(int count)
    {
        beginResetModel();
        // A negative count is kept as 0, and the reset makes the view rebuild its columns.
        columns = qMax(0, count);
        endResetModel();
    }

    void setHeadings(const QStringList& texts)
    {
        headings = texts;
        // With no columns there is no section to repaint; headings past the column count are kept
        // but not shown.
        if (columns > 0)
            emit headerDataChanged(Qt::Horizontal, 0, columns - 1);
    }

    void insert(int index, const QList<QStringList>& added)
    {
        if (added.isEmpty())
            return;
        // An out-of-range index is clamped. With 3 rows, index 10 becomes 3 and appends, and -2
        // becomes 0. Inserting 2 rows at 1 announces rows 1 to 2.
        index = qBound(0, index, int(rows.size()));
        beginInsertRows(QModelIndex(), index, index + int(added.size()) - 1);
        if (index == rows.size())
            rows.append(added);
        else
            for (qsizetype i = 0; i < added.size(); ++i)
                rows.insert(index + i, added.at(i));
        endInsertRows();
    }

    void clear()
    {
        beginResetModel();
        rows.clear();
        endResetModel();
    }

    int columns = 0;
    QStringList headings;
    QList<QStringList> rows;
};

namespace {

// The heading row. Qt 6.4's styles draw a heading whole whatever the header's
// elide mode says, so a heading wider than its column was cut mid-letter at the
// column's edge; this header shortens the heading to the room its label has
// before the style draws it.
class ListHeader : public QHeaderView {
public:
    explicit ListHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
    {
        // As the tree view's own header is set up.
        setSectionsMovable(true);
        setStretchLastSection(true);
        setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        // Only a heading being painted is shortened: the width a heading needs
        // is measured on its whole text.
        m_painted = rect;
        QHeaderView::paintSection(painter, rect, logicalIndex);
        m_painted = QRect();
    }

    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override
    {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        if (!m_painted.isValid() || textElideMode() == Qt::ElideNone)
            return;
        QStyleOptionHeader label(*option);
        label.rect = m_painted;
        // The style's label area within the painted section, not the whole section, is the width
        // the text must fit in.
        const int room = style()->subElementRect(QStyle::SE_HeaderLabel, &label, this).width();
        option->text = option->fontMetrics.elidedText(option->text, textElideMode(), room);
    }

private:
    // Mutable because the paint and option methods are const; it holds the rectangle of the
    // section being painted and is invalid at other times.
    mutable QRect m_painted;
};

} // namespace

ListBox::ListBox(QWidget* parent) : QTreeView(parent), m_model(new ListBoxModel(this))
{
    setHeader(new ListHeader(this));
    setModel(m_model);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    // A heading too wide for its column ends in an ellipsis, as a cell does.
    header()->setTextElideMode(Qt::ElideRight);
    // The point is taken from the cursor when the signal is handled and made relative to the
    // cell's top-left corner, both in viewport coordinates.
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        const QPoint at = viewport()->mapFromGlobal(QCursor::pos()) - visualRect(index).topLeft();
        emit cellClicked(index.row(), index.column(), at.x(), at.y());
    });
}

void ListBox::setColumnCount(int columns)
{
    m_model->setColumns(columns);
}

int ListBox::columnCount() const
{
    return m_model->columns;
}

void ListBox::setHeadings(const QStringList& headings)
{
    m_model->setHeadings(headings);
}

QString ListBox::heading(int column) const
{
    return m_model->headings.value(column);
}

int ListBox::rowCount() const
{
    return int(m_model->rows.size());
}

QString ListBox::cell(int row, int column) const
{
    return m_model->rows.value(row).value(column);
}

void ListBox::setCell(int row, int column, const QString& text)
{
    // model->index gives an invalid index outside the current rows and columns, and setData then
    // does nothing, so setCell cannot add rows or columns.
    m_model->setData(m_model->index(row, column), text, Qt::EditRole);
}

QStringList ListBox::row(int row) const
{
    // A row longer than the column count is returned whole; only shorter rows are padded.
    QStringList out = m_model->rows.value(row);
    while (out.size() < m_model->columns)
        out.append(QString());
    return out;
}

void ListBox::insertRow(int index, const QStringList& cells)
{
    m_model->insert(index, {cells});
}

void ListBox::addRows(const QList<QStringList>& rows)
{
    // All rows go in as one insertion, so the view hears of a single change however many rows are
    // added.
    m_model->insert(rowCount(), rows);
}

void ListBox::deleteAllRows()
{
    m_model->clear();
}

void ListBox::editCell(int row, int column)
{
    const QModelIndex index = m_model->index(row, column);
    // Same bounds as setCell: a cell outside the table opens nothing.
    if (!index.isValid())
        return;
    setCurrentIndex(index);
    // edit() needs the ItemIsEditable flag, which the model gives every valid cell.
    edit(index);
}

int ListBox::neededColumnWidth(int column) const
{
    // The wider of the cells' size hint and the header's hint for the heading.
    return qMax(sizeHintForColumn(column), header()->sectionSizeHint(column));
}

} // namespace platform
