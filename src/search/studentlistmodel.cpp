/*
 * Serves search result lines to a list view as one flat column, or a run of empty rows that stand
 * in for them. setResults, clear and showBlankLines each reset the whole model, and each leaves at
 * most one of the results and the blank count non-empty. rowCount therefore takes the larger of
 * the two, and a row's text is fetched from the results only when data asks for it.
 */
#include "studentlistmodel.h"

#include "base/forms.h"

#include <QColor>
#include <QFontMetrics>
#include <QSize>

#include <algorithm>

// Each row is two pixels taller than the font's line: a font 15 pixels high gives 17-pixel rows.
StudentListModel::StudentListModel(QObject *parent)
    : QAbstractListModel(parent), m_font(lineFont()), m_lineHeight(QFontMetrics(m_font).height() + 2)
{
}

QFont StudentListModel::lineFont()
{
    QFont font(QStringLiteral("Courier New"));
    // Where Courier New is missing, any fixed-pitch font keeps the columns.
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(Forms::pixelsForPoints(12));
    return font;
}

void StudentListModel::setResults(SearchResults results)
{
    beginResetModel();
    m_results = std::move(results);
    m_blankLines = 0;
    endResetModel();
}

void StudentListModel::clear()
{
    beginResetModel();
    m_results.clear();
    m_blankLines = 0;
    endResetModel();
}

void StudentListModel::showBlankLines(int lines)
{
    beginResetModel();
    m_results.clear();
    m_blankLines = std::max(0, lines);
    endResetModel();
}

int StudentListModel::rowCount(const QModelIndex &parent) const
{
    // Only the top level has rows. With blank lines shown, the results are empty, so the count is
    // the number of blank lines.
    return parent.isValid() ? 0 : std::max(int(m_results.size()), m_blankLines);
}

QVariant StudentListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // Rows past the results are the blank lines, shown as empty text.
        return index.row() < m_results.size() ? m_results.line(index.row()) : QString();
    case Qt::FontRole:
        return m_font;
    case Qt::ForegroundRole:
        return QColor(Qt::black);
    case Qt::SizeHintRole:
        return QSize(1600, m_lineHeight);
    default:
        return {};
    }
}
