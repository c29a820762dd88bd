#pragma once

#include "search/studentsearch.h"

#include <QAbstractListModel>
#include <QFont>

// The result list behind the list view: the lines of a search in Courier New
// 12, black, each 1600 units wide so long lines scroll sideways. The text of
// a line is made only when the view asks for it.
class StudentListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit StudentListModel(QObject *parent = nullptr);

    void setResults(SearchResults results);
    // Empties the list (results and blank lines).
    void clear();
    // `lines` blank lines in place of any results, for a view to lay out
    // ahead: a list view sizes its own tables for the most lines it has
    // been shown, and keeps them.
    void showBlankLines(int lines);
    const SearchResults &results() const { return m_results; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    static QFont lineFont();

private:
    SearchResults m_results;
    int m_blankLines = 0;
    QFont m_font;
    int m_lineHeight;
};
