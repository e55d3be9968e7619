#pragma once
// A list box: rows of text cells under a heading row, cells editable in place.
// The rows live in a plain table of texts, so tens of thousands of them load in
// one step.
#include <QList>
#include <QStringList>
#include <QTreeView>

namespace platform {

class ListBoxModel;

class ListBox : public QTreeView {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);

    void setColumnCount(int columns);
    int columnCount() const;
    void setHeadings(const QStringList& headings);
    QString heading(int column) const;

    int rowCount() const;
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    // The row's cells, missing ones empty.
    QStringList row(int row) const;

    // Puts a row at the index (0 is the top).
    void insertRow(int index, const QStringList& cells);
    // Appends many rows at once.
    void addRows(const QList<QStringList>& rows);
    void deleteAllRows();

    // Opens the cell for editing in place.
    void editCell(int row, int column);

    // The width the column needs to show its heading and its cells whole.
    int neededColumnWidth(int column) const;

signals:
    // A click on a cell, with the point of the click inside the cell.
    void cellClicked(int row, int column, int x, int y);

private:
    ListBoxModel* m_model;
};

} // namespace platform
